// JUCE's X declarations (its X window system and the Xlib functions it loaded) come with its
// header only when asked for before the first include.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ui/toolkit/windowing/QueuedInput.h"

namespace Kelo::GUI
{
namespace
{
// As often as the shared poll: a waiting release costs the user no more than a frame.
constexpr int lookEveryMs = 10;

#if JUCE_LINUX
::Display* juceDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}
#endif
} // namespace

QueuedInput::QueuedInput (juce::Component& w) : window (&w)
{
    startTimer (lookEveryMs);
}

QueuedInput::~QueuedInput()
{
    stopTimer();
}

bool QueuedInput::eventsWaiting()
{
#if JUCE_LINUX
    auto* display = juceDisplay();
    if (display == nullptr)
        return false;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    // Only what Xlib holds already: this reads nothing from the socket.
    return juce::X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready) > 0;
#else
    return false;
#endif
}

void QueuedInput::wakeIfWaiting()
{
#if JUCE_LINUX
    auto* display = juceDisplay();
    auto* peer = window != nullptr ? window->getPeer() : nullptr;
    if (display == nullptr || peer == nullptr || ! eventsWaiting())
        return;

    auto& x = *juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;

    // A client message of a type of this class's own, which JUCE's window ignores (atoms it
    // failed to find are None, so no type of JUCE's may be used); the server sends it back on
    // the connection, and JUCE reads the queue up to and past it.
    static const auto wakeType = x.xInternAtom (display, "KELO_QUEUED_INPUT_WAKE", False);
    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = (::Window) peer->getNativeHandle();
    wake.xclient.message_type = wakeType;
    wake.xclient.format = 32;

    x.xSendEvent (display, wake.xclient.window, False, NoEventMask, &wake);
    x.xFlush (display);
#endif
}

void QueuedInput::timerCallback()
{
    wakeIfWaiting();
}
} // namespace Kelo::GUI
