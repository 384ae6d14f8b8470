// JUCE's X declarations (its X window system and the Xlib functions it loaded) come with its
// header only when asked for before the first include.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ui/toolkit/keyboard/WindowFocus.h"

namespace Kelo::GUI::WindowFocus
{
bool isHeldAroundWindowOf (const juce::Component& component)
{
#if JUCE_LINUX
    auto* peer = component.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (peer == nullptr || display == nullptr)
        return false;

    auto& x = *juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;

    ::Window focused = 0;
    int revert = 0;
    x.xGetInputFocus (display, &focused, &revert);
    if (focused == None || focused == PointerRoot)
        return false;

    // Up from the component's window to the screen's root, looking for the focus window. The
    // bound only guards against a tree changing under the walk.
    auto window = (::Window) peer->getNativeHandle();
    for (int depth = 0; depth < 64; ++depth)
    {
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (x.xQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            x.xFree (children);

        if (parent == focused)
            return true;
        if (parent == 0 || parent == root)
            return false;
        window = parent;
    }
#else
    juce::ignoreUnused (component);
#endif
    return false;
}
} // namespace Kelo::GUI::WindowFocus
