#include "tests/plugin/support/HostedEditor.h"

#include "tests/support/MessageLoop.h"
#include "ui/toolkit/scheme/AssetScheme.h"

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#undef KeyPress

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iostream>
#include <set>
#include <thread>

namespace Kelo::Test
{
namespace
{
// Clicks closer than twice JUCE's double-click time can still join into one multiple click.
constexpr int clickSeparationMs = 2 * 400 + 150;
// A press held this long, and the pause between the clicks of a double-click: both well inside
// JUCE's limits (300 ms before a press counts as a long one, 400 ms between clicks).
constexpr int holdMs = 30;
constexpr int doubleClickGapMs = 60;
// Between one key's release and the next key's press, as a quick typist leaves it.
constexpr int keyGapMs = 40;

int channelOf (unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;

    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;

    const auto bits = mask >> shift;
    const auto value = (pixel & mask) >> shift;
    return bits == 0 ? 0 : (int) ((value * 255u + bits / 2) / bits);
}

/** Xlib's default handler ends the process on any X error, and neither the host's JUCE nor the
    plug-in's installs one of its own outside a standalone application: a host does. JUCE's
    windows ask for window-manager properties that a bare X server (Xvfb without a window manager)
    does not know, which the server refuses. Such errors are reported, not fatal. Installed once
    for the rest of the process: an error comes in whenever a connection next reads, which may be
    after the editor that caused it has gone. */
int reportXError (::Display* display, XErrorEvent* event)
{
    // Each kind once: JUCE asks for the same unknown property again and again.
    static std::set<std::pair<int, int>> seen;
    if (! seen.insert ({ (int) event->error_code, (int) event->request_code }).second)
        return 0;

    char text[128] {};
    XGetErrorText (display, event->error_code, text, (int) sizeof (text));
    std::cerr << "[ X error    ] " << text << " (request " << (int) event->request_code << "." << (int) event->minor_code
              << ", resource 0x" << std::hex << event->resourceid << std::dec << "; not reported again)" << std::endl;
    return 0;
}
} // namespace

//==============================================================================
/** The test's own connection to the X server, beside the two of the host's and the plug-in's
    JUCE: it sends the pointer input and reads the screen. */
struct HostedEditor::Display
{
    Display() : x (XOpenDisplay (nullptr))
    {
        static const bool reporting = [] {
            XSetErrorHandler (&reportXError);
            return true;
        }();
        juce::ignoreUnused (reporting);

        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        hasXTest = x != nullptr && XTestQueryExtension (x, &eventBase, &errorBase, &major, &minor);
    }

    ~Display()
    {
        if (x != nullptr)
            XCloseDisplay (x);
    }

    ::Window root() const { return DefaultRootWindow (x); }

    ::Display* x;
    bool hasXTest = false;
};

/** The host's window: no title bar or border, the host editor its only content, following the
    editor's size. */
struct HostedEditor::HostWindow : juce::Component
{
    explicit HostWindow (std::unique_ptr<juce::AudioProcessorEditor> e) : content (std::move (e))
    {
        setOpaque (true);
        addAndMakeVisible (*content);
        setSize (content->getWidth(), content->getHeight());
    }

    ~HostWindow() override
    {
        // The plug-in's view is detached while the window still exists, as hosts do.
        content.reset();
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }

    void childBoundsChanged (juce::Component* child) override
    {
        if (child == content.get())
            setSize (content->getWidth(), content->getHeight());
    }

    std::unique_ptr<juce::AudioProcessorEditor> content;
};

//==============================================================================
/** Takes the X input focus back to the host's window whenever it moves into a window inside
    it. Runs on a thread of its own with a connection of its own, as a host in its own process
    would, whatever the test's message loop is doing. */
class HostedEditor::FocusKeeper
{
public:
    explicit FocusKeeper (::Window hostWindow) : x (XOpenDisplay (nullptr)), host (hostWindow)
    {
        if (x == nullptr)
            return;

        XSelectInput (x, host, FocusChangeMask);
        reclaim (true);
        XSync (x, False);
        thread = std::thread ([this] { run(); });
    }

    ~FocusKeeper()
    {
        running = false;
        if (thread.joinable())
            thread.join();
        if (x != nullptr)
            XCloseDisplay (x);
    }

    bool keeping() const { return x != nullptr; }

private:
    void run()
    {
        pollfd connection { ConnectionNumber (x), POLLIN, 0 };
        juce::uint32 due = 0;
        while (running)
        {
            // Woken by the server's events, or now and then to see whether to stop or act.
            if (XPending (x) == 0)
                poll (&connection, 1, due != 0 ? 5 : 20);

            while (XPending (x) > 0)
            {
                XEvent event;
                XNextEvent (x, &event);
                if ((event.type == FocusIn || event.type == FocusOut) && due == 0)
                    due = juce::Time::getMillisecondCounter() + (juce::uint32) reactionMs;
            }

            if (due != 0 && juce::Time::getMillisecondCounter() >= due)
            {
                due = 0;
                reclaim (false);
            }
        }
    }

    // A host answers the focus change on its next pass through its own event loop, after the
    // plug-in has seen the focus arrive.
    static constexpr int reactionMs = 40;

    /** Sets the focus on the host's window when it lies inside it (or anywhere, when `always`). */
    void reclaim (bool always)
    {
        ::Window focused = 0;
        int revert = 0;
        XGetInputFocus (x, &focused, &revert);
        if (focused != host && (always || isInside (focused)))
        {
            XSetInputFocus (x, host, RevertToParent, CurrentTime);
            XFlush (x);
        }
    }

    bool isInside (::Window w) const
    {
        while (w != 0 && w != PointerRoot && w != host)
        {
            ::Window root = 0, parent = 0;
            ::Window* children = nullptr;
            unsigned int count = 0;
            if (XQueryTree (x, w, &root, &parent, &children, &count) == 0)
                return false;
            if (children != nullptr)
                XFree (children);
            if (parent == root)
                return false;
            w = parent;
        }
        return w == host;
    }

    ::Display* x;
    ::Window host;
    std::atomic<bool> running { true };
    std::thread thread;
};

//==============================================================================
HostedEditor::HostedEditor (HostedPlugin& hosted, juce::Point<int> screenTopLeft)
{
    if (! hosted.loaded())
    {
        ADD_FAILURE() << "no plug-in to open an editor for";
        return;
    }

    display = std::make_unique<Display>();
    if (display->x == nullptr || ! display->hasXTest)
    {
        ADD_FAILURE() << (display->x == nullptr ? "no X display (run under xvfb-run)" : "the X server lacks XTest");
        display.reset();
        return;
    }

    std::unique_ptr<juce::AudioProcessorEditor> created (hosted.plugin().createEditorIfNeeded());
    if (created == nullptr)
    {
        ADD_FAILURE() << "the plug-in gives no editor";
        return;
    }

    hostEditor = created.get();
    window = std::make_unique<HostWindow> (std::move (created));
    window->setTopLeftPosition (screenTopLeft);
    window->addToDesktop (0);
    window->setVisible (true);

    if (! waitUntilShown())
        ADD_FAILURE() << "the plug-in's editor was not shown painted at " << screenArea().toString();
}

HostedEditor::~HostedEditor()
{
    focusKeeper.reset();

    if (window != nullptr)
    {
        window->content.reset();
        window.reset();
        // The plug-in closes its window on its side too.
        settle (100);
    }
}

juce::Rectangle<int> HostedEditor::screenArea() const
{
    return hostEditor != nullptr ? hostEditor->getScreenBounds() : juce::Rectangle<int>();
}

unsigned long HostedEditor::pluginWindow() const
{
    if (! opened())
        return 0;

    auto* peer = window->getPeer();
    if (peer == nullptr)
        return 0;

    // The plug-in's window is the innermost one mapped inside the host's: a direct child for
    // VST 2, a child of JUCE's embedding window for VST 3.
    ::Window current = (::Window) peer->getNativeHandle();
    ::Window found = 0;

    for (;;)
    {
        ::Window rootReturn = 0, parentReturn = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;

        if (XQueryTree (display->x, current, &rootReturn, &parentReturn, &children, &count) == 0)
            break;

        ::Window next = 0;
        for (unsigned int i = 0; i < count && next == 0; ++i)
        {
            XWindowAttributes attributes;
            if (XGetWindowAttributes (display->x, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
                next = children[i];
        }

        if (children != nullptr)
            XFree (children);

        if (next == 0)
            break;

        current = next;
        found = next;
    }

    return found;
}

juce::Rectangle<int> HostedEditor::pluginWindowArea() const
{
    const auto w = pluginWindow();
    if (w == 0)
        return {};

    XWindowAttributes attributes;
    if (XGetWindowAttributes (display->x, w, &attributes) == 0)
        return {};

    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates (display->x, w, display->root(), 0, 0, &x, &y, &child);
    return { x, y, attributes.width, attributes.height };
}

juce::Rectangle<int> HostedEditor::screenBounds() const
{
    if (! opened())
        return {};

    XWindowAttributes attributes;
    XGetWindowAttributes (display->x, display->root(), &attributes);
    return { 0, 0, attributes.width, attributes.height };
}

namespace
{
/** The areas of the windows shown at the top of the screen, but `except`. With no window manager
    the top-level windows are the root's own children. */
std::vector<juce::Rectangle<int>> topLevelWindowAreas (::Display* x, ::Window except)
{
    std::vector<juce::Rectangle<int>> areas;
    ::Window rootReturn = 0, parentReturn = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (x, DefaultRootWindow (x), &rootReturn, &parentReturn, &children, &count) == 0)
        return areas;

    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        if (children[i] == except || XGetWindowAttributes (x, children[i], &attributes) == 0
            || attributes.map_state != IsViewable || attributes.c_class != InputOutput)
            continue;

        areas.push_back ({ attributes.x, attributes.y, attributes.width, attributes.height });
    }

    if (children != nullptr)
        XFree (children);
    return areas;
}
} // namespace

namespace
{
/** Where a window lies on the screen; empty for none. */
juce::Rectangle<int> screenAreaOf (::Display* x, ::Window w)
{
    XWindowAttributes attributes;
    if (w == 0 || XGetWindowAttributes (x, w, &attributes) == 0)
        return {};

    int left = 0, top = 0;
    ::Window child = 0;
    XTranslateCoordinates (x, w, DefaultRootWindow (x), 0, 0, &left, &top, &child);
    return { left, top, attributes.width, attributes.height };
}

/** The parent of a window; 0 for the root, or when the window has gone. */
::Window parentOf (::Display* x, ::Window w)
{
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (x, w, &root, &parent, &children, &count) == 0)
        return 0;
    if (children != nullptr)
        XFree (children);
    return parent;
}

/** Whether `w` is `ancestor` or lies inside it. */
bool isWithin (::Display* x, ::Window w, ::Window ancestor)
{
    for (; w != 0; w = parentOf (x, w))
        if (w == ancestor)
            return true;
    return false;
}

/** The window at the top of the screen (a child of the root) that holds `w`; 0 for the root. */
::Window topLevelOf (::Display* x, ::Window w)
{
    const auto root = DefaultRootWindow (x);
    for (auto parent = w != root ? parentOf (x, w) : 0; parent != 0; w = parent, parent = parentOf (x, w))
        if (parent == root)
            return w;
    return 0;
}

/** The innermost window under the pointer; the root when it is over none. */
::Window pointerWindow (::Display* x)
{
    ::Window current = DefaultRootWindow (x);
    for (;;)
    {
        ::Window root = 0, child = 0;
        int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
        unsigned int buttons = 0;
        if (XQueryPointer (x, current, &root, &child, &rootX, &rootY, &windowX, &windowY, &buttons) == False || child == 0)
            return current;
        current = child;
    }
}

/** The window a key struck now goes to, as the X server picks it: the pointer's window when it
    lies inside the focus window or the focus follows the pointer, else the focus window; 0 when
    the focus is on nothing. */
::Window keyTarget (::Display* x)
{
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus (x, &focus, &revert);
    if (focus == None)
        return 0;

    const auto pointer = pointerWindow (x);
    return focus == PointerRoot || isWithin (x, pointer, focus) ? pointer : focus;
}
} // namespace

juce::Rectangle<int> HostedEditor::focusWindowArea() const
{
    if (! opened())
        return {};

    ::Window focus = 0;
    int revert = 0;
    // Read in one go: the windows may change between the server's answers otherwise.
    XGrabServer (display->x);
    XGetInputFocus (display->x, &focus, &revert);
    const auto area = focus == None || focus == PointerRoot ? juce::Rectangle<int>()
                                                            : screenAreaOf (display->x, topLevelOf (display->x, focus));
    XUngrabServer (display->x);
    XFlush (display->x);
    return area;
}

bool HostedEditor::keysReachPluginWindow() const
{
    if (! opened())
        return false;

    XGrabServer (display->x);
    const auto plugin = pluginWindow();
    const bool reached = plugin != 0 && isWithin (display->x, keyTarget (display->x), plugin);
    XUngrabServer (display->x);
    XFlush (display->x);
    return reached;
}

juce::String HostedEditor::describeKeyRouting() const
{
    auto* peer = opened() ? window->getPeer() : nullptr;
    if (peer == nullptr)
        return "no editor";

    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus (display->x, &focus, &revert);
    const auto host = (::Window) peer->getNativeHandle();
    const auto describe = [&] (::Window w) -> juce::String {
        if (w == None)
            return "nothing";
        if (w == PointerRoot)
            return "the pointer's window";
        if (w == display->root())
            return "the root window";
        const auto plugin = pluginWindow();
        const auto area = screenAreaOf (display->x, w).toString();
        if (plugin != 0 && isWithin (display->x, w, plugin))
            return "the plug-in's window at " + area;
        if (isWithin (display->x, w, host))
            return "the host's window at " + area;
        return "a window of its own at " + area + " (in one at " + screenAreaOf (display->x, topLevelOf (display->x, w)).toString() + ")";
    };
    return "the input focus is on " + describe (focus) + ", the pointer over " + describe (pointerWindow (display->x))
           + ": keys go to " + describe (keyTarget (display->x));
}

std::vector<juce::Rectangle<int>> HostedEditor::otherWindowAreas() const
{
    auto* peer = opened() ? window->getPeer() : nullptr;
    if (peer == nullptr)
        return {};

    return topLevelWindowAreas (display->x, (::Window) peer->getNativeHandle());
}

std::vector<juce::Rectangle<int>> shownWindowAreas()
{
    const HostedEditor::Display connection;
    return connection.x != nullptr ? topLevelWindowAreas (connection.x, 0) : std::vector<juce::Rectangle<int>>();
}

juce::Point<int> HostedEditor::screenPoint (juce::Point<double> fraction) const
{
    const auto area = screenArea().toDouble();
    // The last pixel of the area, not the one past it, for a fraction of 1; beyond the area
    // (a menu the editor opened outside it) as asked.
    const auto along = [] (double f, double extent) { return f <= 1.0 ? std::min (f * extent, extent - 1.0) : f * extent; };
    return { (int) std::floor (area.getX() + along (fraction.x, area.getWidth())),
             (int) std::floor (area.getY() + along (fraction.y, area.getHeight())) };
}

bool HostedEditor::waitUntilShown (int timeoutMs)
{
    if (! opened())
        return false;

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    const auto remaining = [deadline] { return (int) std::max<juce::int64> (0, (juce::int64) deadline - (juce::int64) juce::Time::getMillisecondCounter()); };

    if (! runMessageLoopUntil ([this] {
            const auto area = screenArea();
            return ! area.isEmpty() && pluginWindowArea() == area;
        }, remaining()))
        return false;

    // Painted: more than a single colour shows (the host's and the frame's fills are plain).
    // Looked at every 50 ms: a look costs a few milliseconds, the loop runs far more often.
    juce::uint32 lastLook = 0;
    if (! runMessageLoopUntil ([&] {
            if (juce::Time::getMillisecondCounter() - lastLook < 50)
                return false;
            lastLook = juce::Time::getMillisecondCounter();
            return pixelVariance (screenshot()) > 10.0;
        }, remaining()))
        return false;

    // Then settled, when two looks a little apart agree; an editor that keeps moving something
    // (a meter, a play position) is taken as it is after a while.
    const auto settleDeadline = juce::Time::getMillisecondCounter() + (juce::uint32) std::min (remaining(), 2000);
    auto last = screenshot();
    while (juce::Time::getMillisecondCounter() < settleDeadline)
    {
        runMessageLoopFor (150);
        auto now = screenshot();
        if (differingPixels (now, last) == 0.0)
            break;
        last = now;
    }

    return true;
}

bool HostedEditor::resize (int width, int height, int timeoutMs)
{
    if (! opened())
        return false;

    hostEditor->setSize (width, height);

    const juce::Rectangle<int> wanted (screenArea().getX(), screenArea().getY(), width, height);
    const bool followed = runMessageLoopUntil ([&] { return pluginWindowArea() == screenArea(); }, timeoutMs);

    waitUntilShown (timeoutMs);
    return followed && screenArea() == wanted && pluginWindowArea() == wanted;
}

void HostedEditor::keepFocusInHost()
{
    auto* peer = opened() ? window->getPeer() : nullptr;
    if (peer == nullptr)
        return;

    focusKeeper = std::make_unique<FocusKeeper> ((::Window) peer->getNativeHandle());
    if (! focusKeeper->keeping())
        ADD_FAILURE() << "no X connection for the host's focus";
    settle (100);
}

//==============================================================================
void HostedEditor::settle (int milliseconds)
{
    runMessageLoopFor (milliseconds);
}

void HostedEditor::pointerTo (juce::Point<int> p)
{
    XTestFakeMotionEvent (display->x, -1, p.x, p.y, CurrentTime);
    XFlush (display->x);
}

void HostedEditor::press (int button, int delayMs)
{
    XTestFakeButtonEvent (display->x, (unsigned int) button, True, (unsigned long) delayMs);
    lastPressMs = juce::Time::getMillisecondCounter();
}

void HostedEditor::release (int button, int delayMs)
{
    XTestFakeButtonEvent (display->x, (unsigned int) button, False, (unsigned long) delayMs);
}

void HostedEditor::keepApartFromLastClick()
{
    if (lastPressMs == 0)
        return;

    const auto since = (int) (juce::Time::getMillisecondCounter() - lastPressMs);
    if (since < clickSeparationMs)
        settle (clickSeparationMs - since);
}

void HostedEditor::moveMouse (juce::Point<double> fraction)
{
    if (! opened())
        return;

    pointerTo (screenPoint (fraction));
    settle (60);
}

void HostedEditor::click (juce::Point<double> fraction, int button)
{
    if (! opened())
        return;

    keepApartFromLastClick();
    moveMouse (fraction);

    // The server plays the clicks with these delays between them and stamps each with its own
    // time, which JUCE reads: how busy this process is does not change their timing.
    press (button, 0);
    release (button, holdMs);
    XFlush (display->x);
    settle (holdMs + 150);
}

void HostedEditor::doubleClick (juce::Point<double> fraction)
{
    if (! opened())
        return;

    keepApartFromLastClick();
    moveMouse (fraction);

    press (1, 0);
    release (1, holdMs);
    press (1, doubleClickGapMs);
    release (1, holdMs);
    XFlush (display->x);
    settle (2 * holdMs + doubleClickGapMs + 150);
}

void HostedEditor::drag (juce::Point<double> from, juce::Point<double> to, int steps)
{
    if (! opened())
        return;

    keepApartFromLastClick();
    moveMouse (from);
    press (1, 0);
    XFlush (display->x);
    settle (30);

    const auto a = screenPoint (from), b = screenPoint (to);
    steps = std::max (1, steps);
    for (int i = 1; i <= steps; ++i)
    {
        const auto t = (double) i / steps;
        pointerTo ({ juce::roundToInt (a.x + (b.x - a.x) * t), juce::roundToInt (a.y + (b.y - a.y) * t) });
        settle (20);
    }

    release (1, 0);
    XFlush (display->x);
    settle();
}

void HostedEditor::clickAtPace (juce::Point<double> fraction)
{
    if (! opened())
        return;

    // JUCE's double-click time and the reach within which two presses count as one spot, with
    // room to spare.
    constexpr int joinMs = 400 + 150;
    constexpr int joinReach = 16;

    const auto at = screenPoint (fraction);
    if (lastPressMs != pacedPressMs)
        keepApartFromLastClick(); // another kind of press came last: its own separation holds
    else if (pacedPressMs != 0 && at.getDistanceFrom (pacedPressAt) < joinReach)
    {
        const auto since = (int) (juce::Time::getMillisecondCounter() - pacedPressMs);
        if (since < joinMs)
            settle (joinMs - since);
    }

    moveMouse (fraction);
    press (1, 0);
    release (1, holdMs);
    XFlush (display->x);
    pacedPressAt = at;
    pacedPressMs = lastPressMs;
    settle (holdMs + 10);
}

void HostedEditor::playWhileHostBusy (std::initializer_list<Step> steps)
{
    if (! opened())
        return;

    int playMs = 0;
    for (const auto& step : steps)
    {
        if (step.key.isNotEmpty())
        {
            const auto keysym = XStringToKeysym (step.key.toRawUTF8());
            if (keysym == NoSymbol || ! strike (keysym))
            {
                ADD_FAILURE() << "no key for the keysym " << step.key;
                return;
            }
        }
        else
        {
            const auto at = screenPoint (step.click);
            XTestFakeMotionEvent (display->x, -1, at.x, at.y, keyGapMs);
            press (1, keyGapMs);
            release (1, holdMs);
        }
        // The most either kind of step takes the server to play (a shifted key).
        playMs += 2 * keyGapMs + 2 * holdMs;
    }
    XFlush (display->x);

    // The host at work: its thread runs no loop meanwhile, so this is the busy time itself.
    std::this_thread::sleep_for (std::chrono::milliseconds (playMs + 100));
}

//==============================================================================
bool HostedEditor::strike (unsigned long keysym)
{
    const auto keycode = XKeysymToKeycode (display->x, (KeySym) keysym);
    if (keycode == 0)
        return false;

    // A keysym on the key's second level (an upper-case letter, "!") needs Shift held.
    const bool shifted = XkbKeycodeToKeysym (display->x, keycode, 0, 0) != (KeySym) keysym
                         && XkbKeycodeToKeysym (display->x, keycode, 0, 1) == (KeySym) keysym;
    const auto shift = XKeysymToKeycode (display->x, XK_Shift_L);

    if (shifted)
        XTestFakeKeyEvent (display->x, shift, True, keyGapMs);
    XTestFakeKeyEvent (display->x, keycode, True, keyGapMs);
    XTestFakeKeyEvent (display->x, keycode, False, holdMs);
    if (shifted)
        XTestFakeKeyEvent (display->x, shift, False, keyGapMs);
    return true;
}

void HostedEditor::pressKey (const juce::String& name)
{
    if (! opened())
        return;

    const auto keysym = XStringToKeysym (name.toRawUTF8());
    if (keysym == NoSymbol || ! strike (keysym))
    {
        ADD_FAILURE() << "no key for the keysym " << name;
        return;
    }

    XFlush (display->x);
    settle (keyGapMs + holdMs + 150);
}

void HostedEditor::typeText (const juce::String& text)
{
    if (! opened())
        return;

    // Latin-1 characters are their own keysyms.
    for (const auto c : text)
    {
        if (c < 0x20 || c > 0xff || ! strike ((unsigned long) c))
        {
            ADD_FAILURE() << "no key for the character " << (int) c << " of \"" << text << "\"";
            return;
        }
    }

    XFlush (display->x);
    settle (text.length() * (keyGapMs + holdMs) + 150);
}

//==============================================================================
juce::Image HostedEditor::screenshot (juce::Rectangle<int> wanted) const
{
    if (! opened())
        return {};

    XWindowAttributes rootAttributes;
    XGetWindowAttributes (display->x, display->root(), &rootAttributes);
    const auto area = (wanted.isEmpty() ? screenArea() : wanted).getIntersection ({ 0, 0, rootAttributes.width, rootAttributes.height });
    if (area.isEmpty())
        return {};

    // Everything drawn is on the screen by now: the test's connection sees the server's state.
    XSync (display->x, False);
    auto* image = XGetImage (display->x, display->root(), area.getX(), area.getY(), (unsigned int) area.getWidth(),
                             (unsigned int) area.getHeight(), AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};

    juce::Image result (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    {
        juce::Image::BitmapData pixels (result, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < area.getHeight(); ++y)
        {
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto pixel = XGetPixel (image, x, y);
                pixels.setPixelColour (x, y, juce::Colour ((juce::uint8) channelOf (pixel, image->red_mask),
                                                           (juce::uint8) channelOf (pixel, image->green_mask),
                                                           (juce::uint8) channelOf (pixel, image->blue_mask)));
            }
        }
    }

    XDestroyImage (image);
    return result;
}

bool HostedEditor::saveScreenshot (const juce::File& file, juce::Rectangle<int> area) const
{
    const auto image = screenshot (area);
    if (! image.isValid())
        return false;

    file.getParentDirectory().createDirectory();
    file.deleteFile();

    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    const bool written = out.openedOk() && png.writeImageToStream (image, out);
    out.flush();

    std::cout << "[ screenshot ] " << file.getFullPathName() << std::endl;
    return written;
}

//==============================================================================
double pixelVariance (const juce::Image& image)
{
    if (! image.isValid())
        return 0.0;

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    double sum[3] {}, squares[3] {};
    const double count = (double) image.getWidth() * image.getHeight();

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            const double v[3] { (double) c.getRed(), (double) c.getGreen(), (double) c.getBlue() };
            for (int i = 0; i < 3; ++i)
            {
                sum[i] += v[i];
                squares[i] += v[i] * v[i];
            }
        }
    }

    double variance = 0.0;
    for (int i = 0; i < 3; ++i)
        variance += squares[i] / count - (sum[i] / count) * (sum[i] / count);
    return variance / 3.0;
}

double differingPixels (const juce::Image& a, const juce::Image& b, int tolerance)
{
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
        return 1.0;

    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
    int differing = 0;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto ca = pa.getPixelColour (x, y), cb = pb.getPixelColour (x, y);
            if (std::abs (ca.getRed() - cb.getRed()) > tolerance || std::abs (ca.getGreen() - cb.getGreen()) > tolerance
                || std::abs (ca.getBlue() - cb.getBlue()) > tolerance)
                ++differing;
        }
    }

    return (double) differing / ((double) a.getWidth() * a.getHeight());
}

//==============================================================================
struct ProductLayout::Tables
{
    GUI::AssetScheme::Base scheme;
};

ProductLayout::ProductLayout() : tables (std::make_unique<Tables>())
{
    // The files the product editor reads, in its order.
    for (auto* file : { "ArpParamModule.json", "BrushModule.json", "ArpHeader.json", "Main.json", "Popups.json", "SoundModule.json" })
        tables->scheme.dims.addFile (file);
}

ProductLayout::~ProductLayout() = default;

juce::Rectangle<double> ProductLayout::area (std::initializer_list<std::string> nesting) const
{
    juce::Rectangle<double> result (0.0, 0.0, 1.0, 1.0);
    const auto& table = tables->scheme.dims.table;

    for (const auto& name : nesting)
    {
        const auto found = table.find (name);
        if (found == table.end())
        {
            ADD_FAILURE() << "no layout entry " << name;
            return {};
        }

        const auto& entry = found->second;
        result = { result.getX() + result.getWidth() * entry.relX.getFraction(),
                   result.getY() + result.getHeight() * entry.relY.getFraction(),
                   result.getWidth() * entry.relWidth.getFraction(),
                   result.getHeight() * entry.relHeight.getFraction() };
    }

    return result;
}

juce::Point<double> ProductLayout::point (std::initializer_list<std::string> nesting, double fx, double fy) const
{
    const auto a = area (nesting);
    return { a.getX() + a.getWidth() * fx, a.getY() + a.getHeight() * fy };
}

} // namespace Kelo::Test
