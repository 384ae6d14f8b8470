// JUCE's X declarations (its X window system and the Xlib functions it loaded) come with its
// header only when asked for before the first include.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ui/toolkit/keyboard/WindowFocus.h"

#include <utility>

namespace Kelo::GUI::WindowFocus
{
#if JUCE_LINUX
namespace
{
/** JUCE's connection and the X window of `component`; a null display when either is missing. */
std::pair<::Display*, ::Window> windowOf (const juce::Component& component)
{
    auto* peer = component.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (peer == nullptr || display == nullptr)
        return { nullptr, 0 };
    return { display, (::Window) peer->getNativeHandle() };
}

/** The window holding the X input focus; 0 when none does or it follows the pointer. */
::Window focusWindow (::Display* display)
{
    ::Window focused = 0;
    int revert = 0;
    juce::X11Symbols::getInstance()->xGetInputFocus (display, &focused, &revert);
    return focused == None || focused == PointerRoot ? 0 : focused;
}

/** Calls `visit` with each window from `window`'s parent up to the child of the screen's root,
    until it returns true; true when it did. The bound only guards against a tree changing
    under the walk. */
template <typename Visit>
bool anyAbove (::Display* display, ::Window window, Visit&& visit)
{
    auto& x = *juce::X11Symbols::getInstance();
    for (int depth = 0; depth < 64; ++depth)
    {
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (x.xQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            x.xFree (children);

        if (parent == 0 || parent == root)
            return false;
        if (visit (parent))
            return true;
        window = parent;
    }
    return false;
}

/** The window right under the screen's root that holds `window` (`window` itself when it lies
    there). */
::Window topLevelOf (::Display* display, ::Window window)
{
    auto top = window;
    anyAbove (display, window, [&] (::Window w) {
        top = w;
        return false;
    });
    return top;
}

/** Calls `test` with JUCE's connection, the window of `component` and the focus window, under
    JUCE's X lock; false without either window. */
template <typename Test>
bool testFocus (const juce::Component& component, Test&& test)
{
    const auto [display, window] = windowOf (component);
    if (display == nullptr)
        return false;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto focused = focusWindow (display);
    return focused != 0 && test (display, window, focused);
}
} // namespace
#endif

bool isHeldAroundWindowOf (const juce::Component& component)
{
#if JUCE_LINUX
    return testFocus (component, [] (::Display* display, ::Window window, ::Window focused) {
        return anyAbove (display, window, [&] (::Window w) { return w == focused; });
    });
#else
    juce::ignoreUnused (component);
    return false;
#endif
}

bool isHeldInTopLevelWindowOf (const juce::Component& component)
{
#if JUCE_LINUX
    return testFocus (component, [] (::Display* display, ::Window window, ::Window focused) {
        // Not the window itself, nor one inside it.
        if (focused == window || anyAbove (display, focused, [&] (::Window w) { return w == window; }))
            return false;
        return topLevelOf (display, focused) == topLevelOf (display, window);
    });
#else
    juce::ignoreUnused (component);
    return false;
#endif
}

void countAsActive (const juce::Component& component)
{
#if JUCE_LINUX
    const auto [display, window] = windowOf (component);
    if (display == nullptr)
        return;

    auto& x = *juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;

    // XEmbed's message type (JUCE's windows answer to it) and its focus-in message, for the
    // window's current focus.
    constexpr long embedFocusIn = 4, focusCurrent = 0;
    XEvent message {};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = x.xInternAtom (display, "_XEMBED", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = CurrentTime;
    message.xclient.data.l[1] = embedFocusIn;
    message.xclient.data.l[2] = focusCurrent;

    // To the window's own client, JUCE: the server sends it back on JUCE's connection, and the
    // round trip leaves it in Xlib's queue, which JUCE reads to the end before it runs anything
    // else.
    x.xSendEvent (display, window, False, NoEventMask, &message);
    x.xSync (display, False);
#else
    juce::ignoreUnused (component);
#endif
}
} // namespace Kelo::GUI::WindowFocus
