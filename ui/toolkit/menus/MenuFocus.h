#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Message thread only.

namespace Kelo::GUI
{
/** Keeps an open menu open inside a host that keeps the windowing system's keyboard focus on a
    window of its own: its window around the plug-in's, or a key window beside it. Such a host takes the focus back moments after each click
    has moved it into the plug-in's window; JUCE then counts its process in the background and
    its menu, looking 20 times a second, closes itself. While alive, this invisible child of the
    menu's container:
    - holds JUCE's keyboard focus (JUCE gives the window's focus back to it too), so the host
      taking the window's focus reaches it at once, as a loss, before the menu looks again;
    - undoes such a loss when the focus went to another window inside the host's top-level
      window: the focus comes back to it and JUCE counts the window active;
    - from then on closes the menu when the focus goes to another application, as JUCE did. */
class MenuFocus : public juce::Component, private juce::Timer
{
public:
    /** Takes the focus inside `container`, where the menu shows. */
    explicit MenuFocus (juce::Component& container);
    /** Gives the focus back to the component that held it before, while the window holds the
        windowing system's focus; else lets it go, as JUCE does when the window loses it. */
    ~MenuFocus() override;

    MenuFocus (const MenuFocus&) = delete;
    MenuFocus& operator= (const MenuFocus&) = delete;

private:
    void focusLost (FocusChangeType cause) override;
    void timerCallback() override;

    juce::Component::SafePointer<juce::Component> previous;
    // Set while this object moves the focus itself: those losses are its own.
    bool handing = false;
};
} // namespace Kelo::GUI
