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
} // namespace Kelo::GUI::WindowFocus
