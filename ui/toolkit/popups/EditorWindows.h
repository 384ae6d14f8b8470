#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Message thread only.

namespace Kelo::GUI::Helpers
{
/** Shows `window` as a window of its own on the desktop, always on top and holding the focus,
    for the editor `over` lies in (its popup container, else its top-level component). As under
    a modal box, that editor takes no input while the window shows: a press there, or the
    keyboard focus arriving there, brings the window forward instead. The editor owns the
    window: it is deleted when the editor goes (closeWindowsOver) or when it closes itself
    (closeWindow). With no `over` the window belongs to no editor and goes when any editor does.

    Not a JUCE modal component: JUCE's VST 2 wrapper, finding one when the host closes the
    editor, keeps the editor with no message loop, so the window stays on the screen, and later
    deletes the editor while the plug-in's message thread starts again, which can crash the host.
    Returns the window. */
juce::Component& showWindowOver (std::unique_ptr<juce::Component> window, juce::Component* over);

/** Hides a window shown by showWindowOver at once and gives its editor the input back; the
    window is deleted from the message loop, as this may run inside its own button's click.
    Nothing for any other component. */
void closeWindow (juce::Component& window);

/** Deletes at once every window shown over `editor`, and every window of no editor. Called as
    the editor begins to go, before its components do. */
void closeWindowsOver (juce::Component& editor);

/** The windows shown by showWindowOver that are open (not closed nor deleted). */
int numOpenWindows();
} // namespace Kelo::GUI::Helpers
