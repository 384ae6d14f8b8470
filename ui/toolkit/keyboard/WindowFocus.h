#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Message thread only.

namespace Kelo::GUI::WindowFocus
{
/** Whether the windowing system's keyboard focus lies on a window that holds the window of
    `component` (a host's window around a plug-in's). Keys typed over the component then still
    reach it: X sends a key to the window under the pointer when that lies inside the focus
    window. Linux with an X display only; false everywhere else, and with no window. */
bool isHeldAroundWindowOf (const juce::Component& component);

/** Whether the windowing system's keyboard focus lies on another window inside the same
    top-level window as the window of `component`: a host's window around a plug-in's, or a
    window of the host's beside it (an embedder's key window). The host then keeps the focus
    for itself while the user works in the plug-in. Linux with an X display only; false
    everywhere else, and with no window. */
bool isHeldInTopLevelWindowOf (const juce::Component& component);

/** Has JUCE count the window of `component` as active while the host holds the focus
    (isHeldInTopLevelWindowOf). JUCE counts its process in the foreground only from the moment one of
    its own windows gets the focus until that window loses it, and closes its menus while not in
    the foreground. Sends the window XEmbed's focus-in message, by which an embedder that keeps
    the focus on its own window tells the window inside that it has it, and waits until the
    message is queued: sent while JUCE handles the loss, it is handled next, before any timer of
    JUCE's runs. Linux with an X display only; does nothing elsewhere. */
void countAsActive (const juce::Component& component);
} // namespace Kelo::GUI::WindowFocus
