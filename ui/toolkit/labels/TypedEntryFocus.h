#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Message thread only.

namespace Kelo::GUI
{
/** Keeps an open typed entry working inside a host that keeps the windowing system's keyboard
    focus on its own window around the plug-in's, passing on only the keys typed over it. JUCE
    takes its focus away from the text editor whenever the host takes the window's focus back,
    sends the keys to the window's top component meanwhile, and when the window gets the focus
    again gives it back to whatever it remembered, silently. While alive:
    - keys that reach the editor's window while the editor lacks the focus go to the editor;
    - a click anywhere else in the plug-in's windows applies the entry, as focus loss would;
    - the focus JUCE moved away from the editor without telling it comes back to the editor;
    - lossCounts() tells a loss of focus the user caused (a click elsewhere, another application)
      from one the host caused. */
class TypedEntryFocus : private juce::KeyListener, private juce::MouseListener, private juce::FocusChangeListener
{
public:
    /** `commit` applies and closes the entry; it may delete this object. */
    TypedEntryFocus (juce::TextEditor& editor, std::function<void()> commit);
    ~TypedEntryFocus() override;

    TypedEntryFocus (const TypedEntryFocus&) = delete;
    TypedEntryFocus& operator= (const TypedEntryFocus&) = delete;

    /** Whether a loss of the editor's focus just reported came from the user rather than from the
        host taking its window's focus: the keys typed over the editor still reach it then. */
    bool lossCounts() const;

private:
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void globalFocusChanged (juce::Component* focused) override;

    juce::Component::SafePointer<juce::TextEditor> editor;
    juce::Component::SafePointer<juce::Component> window;
    std::function<void()> commit;
};
} // namespace Kelo::GUI
