#include "ui/toolkit/labels/Labels.h"

#include "core/Singleton.h"
#include "ui/toolkit/fonts/StaticFontMap.h"
#include "ui/toolkit/labels/TypedEntryFocus.h"
#include "ui/toolkit/widgets/Widget.h"

#include <cmath>

namespace Kelo::GUI
{
void drawRelativeText (juce::Graphics& g, const juce::String& text, const juce::Component& component,
                       juce::Justification justification, float relativeHeight)
{
    const float reference = (float) Utils::getReferenceBounds (component).getHeight();
    float height = reference * relativeHeight;
    if (! std::isfinite (height) || height < 0.0f)
        height = 0.0f;

    const auto font = g.getCurrentFont().withHeight (height);
    g.setFont (font);
    const float width = (float) component.getWidth();
    const float top = ((float) component.getHeight() - height) * 0.5f;

    // The whole line, justified in the box and clipped at the component's sides: JUCE's
    // drawText would drop the glyphs that do not fit and centre what is left.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), 0.0f, top, width, height, justification);

    const juce::Graphics::ScopedSaveState state (g);
    const float clipTop = juce::jmin (0.0f, top);
    const float clipBottom = juce::jmax ((float) component.getHeight(), top + height);
    g.reduceClipRegion (juce::Rectangle<float> (0.0f, clipTop, width, clipBottom - clipTop).getSmallestIntegerContainer());
    glyphs.draw (g);
}

//==============================================================================
CustomLabel::CustomLabel (const juce::String& t) : text (t)
{
    displayText = textFunc (text);
    setPaintingIsUnclipped (true);
    repaint();
}

CustomLabel::TextFunc CustomLabel::getDefaultTextFunc()
{
    return [] (const juce::String& s) { return s; };
}

void CustomLabel::setText (const juce::String& newText)
{
    text = newText;
    displayText = textFunc (text);
    repaint();
}

void CustomLabel::paint (juce::Graphics& g)
{
    g.setColour (colour);
    g.setFont (font);
    drawRelativeText (g, displayText, *this, justification, relativeHeight);
}

//==============================================================================
DynamicLabel::DynamicLabel (const juce::String& w) : watched (&w)
{
    textListener = Events::createValueListener (*watched, CallbackFunc ([this] { setText (*watched); }));
}

//==============================================================================
LnFController::LnFController (juce::Component& guarded) : component (&guarded)
{
    component->addComponentListener (this);
}

LnFController::~LnFController()
{
    release();
}

void LnFController::componentBeingDeleted (juce::Component&)
{
    release();
}

void LnFController::release()
{
    if (component == nullptr)
        return;

    component->setLookAndFeel (nullptr);
    component->removeComponentListener (this);
    component = nullptr;
}

//==============================================================================
juce::CaretComponent* StringEditorLnF::createCaretComponent (juce::Component* keyFocusOwner)
{
    auto* caret = LookAndFeel_V4::createCaretComponent (keyFocusOwner);
    caret->setColour (juce::CaretComponent::caretColourId, juce::Colours::white);
    return caret;
}

StringEditorLnF& StringEditorLnF::get()
{
    return *Singleton::get<StringEditorLnF>();
}

//==============================================================================
StringEditor::StringEditor (const juce::Font& labelFont) : juce::TextEditor (juce::String())
{
    setLookAndFeel (&StringEditorLnF::get());
    setJustification (juce::Justification::centred);
    // While empty, so that all text put in later takes it.
    setFont (labelFont);
}

void StringEditor::focusGained (FocusChangeType cause)
{
    told = true;
    juce::TextEditor::focusGained (cause);
}

void StringEditor::focusLost (FocusChangeType cause)
{
    told = false;
    juce::TextEditor::focusLost (cause);
}

void StringEditor::visibilityChanged()
{
    juce::TextEditor::visibilityChanged();
    applyColourToAllText (getTextColour(), true);
    setColour (juce::TextEditor::textColourId, getTextColour());
}

//==============================================================================
namespace Labels
{
ParamValue::ParamValue (const Parameters::Connector& c) : CustomLabel (juce::String()), connector (c)
{
    createEditorFunc = [this] { return std::make_unique<StringEditor> (font); };
    getTextFunc = [this] (float) { return connector.getCurrentText(); };

    editorHolder.setPaintingIsUnclipped (true);
    addAndMakeVisible (editorHolder);

    listener = std::make_unique<Parameters::Listener> (connector, CallbackFunc ([this] {
        setText (getTextFunc (connector.getValue()));
    }), true);

    setInterceptsMouseClicks (false, false);
    font = Binaries::StaticFontMap::getTypeface ("Montserrat-Regular.ttf", "BinaryData");
    relativeHeight = 0.019f;
    colour = juce::Colour (215, 219, 246);
}

ParamValue::~ParamValue()
{
    listener.reset();
}

void ParamValue::paint (juce::Graphics& g)
{
    if (! isEditorOpen())
        CustomLabel::paint (g);
}

void ParamValue::resized()
{
    fillArea (editorHolder, getLocalBounds().toFloat());
}

void ParamValue::showTextEditor()
{
    setInterceptsMouseClicks (false, true);

    auto editor = createEditorFunc();
    if (editor == nullptr)
        return;

    auto* raw = editor.get();
    // Return, Escape and a click elsewhere (focus loss) alike apply what was typed.
    const auto commitThis = [safe = juce::Component::SafePointer<ParamValue> (this), raw] {
        if (safe != nullptr)
            safe->commit (raw);
    };
    editor->onReturnKey = commitThis;
    editor->onEscapeKey = commitThis;
    // Not when the host took the window's focus: the keys typed over the entry still reach it.
    editor->onFocusLost = [safe = juce::Component::SafePointer<ParamValue> (this), commitThis] {
        if (safe != nullptr && safe->entryFocus != nullptr && ! safe->entryFocus->lossCounts())
            return;
        commitThis();
    };

    editor->setText (getTextFunc (connector.getValue()), true);
    editor->selectAll();

    editorHolder.setComp (std::move (editor));
    repaint();
    raw->grabKeyboardFocus();
    entryFocus = std::make_unique<TypedEntryFocus> (*raw, commitThis);
    onEditorShown();
}

void ParamValue::commit (juce::TextEditor* editor)
{
    // Only the open editor commits, once: taking it out below makes it lose focus too.
    if (editor == nullptr || editorHolder.comp.get() != editor)
        return;

    const auto typed = editor->getText();
    entryFocus.reset();

    // The editor is running this from its own callback, and the value change may delete this
    // label: take the editor out now and delete it once the callback returned.
    std::shared_ptr<juce::Component> retired (editorHolder.comp.release());
    editorHolder.removeChildComponent (retired.get());
    juce::MessageManager::callAsync ([retired] {});

    juce::Component::SafePointer<ParamValue> safe (this);
    connector.setFromText (typed);

    if (safe == nullptr)
        return; // the value change rebuilt the panel that held this label

    editorHolder.compChanged();
    repaint();
    setInterceptsMouseClicks (false, false);
    onEditorClosed();
}
} // namespace Labels

} // namespace Kelo::GUI
