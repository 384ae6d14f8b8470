#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Message thread only.

namespace Kelo::GUI
{
/** Keeps the windowing system's input from waiting unread while a window of the plug-in is open.
    JUCE reads X events when its connection's socket has data. Code that reads from that
    connection between two such reads (a repaint looking for its completion events, a request
    waiting for its reply) moves what has arrived meanwhile into Xlib's queue, where JUCE does
    not look until more data comes: a mouse release after a press that repainted can wait there
    until the user next moves the mouse, the press's gesture left open. While alive, a timer on
    the message thread looks into that queue and, when events wait in it, has the server send
    `window`'s window an event of no meaning, whose arrival makes JUCE read all of them. Linux
    with an X display only; does nothing elsewhere. */
class QueuedInput : private juce::Timer
{
public:
    explicit QueuedInput (juce::Component& window);
    ~QueuedInput() override;

    QueuedInput (const QueuedInput&) = delete;
    QueuedInput& operator= (const QueuedInput&) = delete;

    /** Whether events wait unread in the queue of JUCE's X connection now. */
    static bool eventsWaiting();

    /** Looks into the queue now, as the timer does. */
    void wakeIfWaiting();

private:
    void timerCallback() override;

    juce::Component::SafePointer<juce::Component> window;
};
} // namespace Kelo::GUI
