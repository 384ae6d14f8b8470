#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Message thread only.

namespace Kelo::GUI
{
/** Gets input that JUCE has read from the X server but not handed on handled while `component`
    is on the screen. JUCE reads X events only when the host reports data waiting on the X
    connection; a request that waits for the server's answer, made anywhere else (an open menu
    asks for the pointer 20 times a second, a repaint looks for its completion, a menu that
    closes raises its window), also reads every event that came before the answer into Xlib's
    queue, where it then lies until more data arrives: a key or a click lost until the next
    input. When events lie there with nothing to read, this sends the window an empty message,
    whose arrival makes JUCE read them. Does nothing where there is no X display. */
class QueuedInput : private juce::Timer
{
public:
    explicit QueuedInput (juce::Component& component);
    ~QueuedInput() override;

    QueuedInput (const QueuedInput&) = delete;
    QueuedInput& operator= (const QueuedInput&) = delete;

private:
    void timerCallback() override;

    juce::Component& component;
};
} // namespace Kelo::GUI
