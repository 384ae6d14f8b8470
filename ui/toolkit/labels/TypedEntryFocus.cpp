#include "ui/toolkit/labels/TypedEntryFocus.h"

#include "ui/toolkit/keyboard/WindowFocus.h"
#include "ui/toolkit/labels/Labels.h"

namespace Kelo::GUI
{
TypedEntryFocus::TypedEntryFocus (juce::TextEditor& e, std::function<void()> c)
    : editor (&e), window (e.getTopLevelComponent()), commit (std::move (c))
{
    if (window != nullptr)
        window->addKeyListener (this);
    juce::Desktop::getInstance().addGlobalMouseListener (this);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

TypedEntryFocus::~TypedEntryFocus()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    if (window != nullptr)
        window->removeKeyListener (this);
}

bool TypedEntryFocus::lossCounts() const
{
    if (editor == nullptr)
        return true;

    // Moved to another component of this plug-in (a click elsewhere), or back already.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        return focused != editor.getComponent();

    // The window lost it: to the host's window around it (keys still come), or elsewhere.
    return ! WindowFocus::isHeldAroundWindowOf (*editor);
}

bool TypedEntryFocus::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // With the focus the editor has had the key first.
    if (editor == nullptr || editor->hasKeyboardFocus (false))
        return false;

    return editor->keyPressed (key);
}

void TypedEntryFocus::mouseDown (const juce::MouseEvent& event)
{
    if (editor == nullptr || editor->hasKeyboardFocus (false))
        return; // a click elsewhere takes the editor's focus, and the loss applies the entry

    auto* clicked = event.eventComponent;
    if (clicked == editor.getComponent() || editor->isParentOf (clicked))
        return;

    // After the click has been handled: the entry may go with the component that holds it.
    juce::MessageManager::callAsync ([safe = editor, apply = commit] {
        if (safe != nullptr)
            apply();
    });
}

void TypedEntryFocus::globalFocusChanged (juce::Component* focused)
{
    // The window got the focus back and JUCE gave it to the component it remembered, without
    // telling the editor, which still counts itself focused: the editor takes it again.
    auto* own = dynamic_cast<StringEditor*> (editor.getComponent());
    if (own != nullptr && own->toldFocused() && focused != nullptr && focused != own && own->isShowing()
        && ! own->hasKeyboardFocus (false))
        own->grabKeyboardFocus();
}
} // namespace Kelo::GUI
