// JUCE's X window system declarations come with its header only when asked for before the first
// include.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ui/toolkit/windowing/QueuedInput.h"

#if JUCE_LINUX
 #include <poll.h>
#endif

namespace Kelo::GUI
{
namespace
{
// How long input may lie unread at most; a look costs no request to the server.
constexpr int lookEveryMs = 10;
} // namespace

QueuedInput::QueuedInput (juce::Component& c) : component (c)
{
#if JUCE_LINUX
    startTimer (lookEveryMs);
#endif
}

QueuedInput::~QueuedInput()
{
    stopTimer();
}

void QueuedInput::timerCallback()
{
#if JUCE_LINUX
    auto* peer = component.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (peer == nullptr || display == nullptr)
        return;

    auto& x = *juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;

    if (x.xEventsQueued (display, QueuedAlready) == 0)
        return;

    // With data waiting the host calls JUCE's reader anyway, which empties the queue too.
    pollfd connection { x.xConnectionNumber (display), POLLIN, 0 };
    if (poll (&connection, 1, 0) > 0)
        return;

    // A client message of no type: JUCE's windows ignore it, but its arrival is data to read.
    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.display = display;
    wake.xclient.window = (::Window) peer->getNativeHandle();
    wake.xclient.format = 32;
    x.xSendEvent (display, wake.xclient.window, False, NoEventMask, &wake);
    x.xFlush (display);
#endif
}
} // namespace Kelo::GUI
