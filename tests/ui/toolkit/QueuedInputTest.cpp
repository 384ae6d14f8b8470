// Input that waits in Xlib's queue of JUCE's X connection, where JUCE does not look until more
// data comes to the socket: a window of its own on the X display (Xvfb), its events sent by the
// server and then read into the queue by a request that waits for its reply, as a repaint's
// look for its completion events does between two reads of JUCE's.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

// Before Xlib's macros (None), which clash with Google Test's names.
#include <gtest/gtest.h>

#include "tests/support/MessageLoop.h"
#include "ui/toolkit/windowing/QueuedInput.h"

namespace
{
using Kelo::GUI::QueuedInput;
using Kelo::Test::runMessageLoopUntil;

struct Pad : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::darkgrey);
        ++paints;
    }
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    void mouseUp (const juce::MouseEvent&) override { ++releases; }

    int paints = 0, presses = 0, releases = 0;
};

class QueuedInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* windowSystem = juce::XWindowSystem::getInstance();
        display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
        if (display == nullptr)
            GTEST_SKIP() << "no X display (run under xvfb-run)";

        // JUCE's window asks for window-manager properties that a bare X server does not know;
        // Xlib's own handler would end the process on the refusal.
        previousHandler = juce::X11Symbols::getInstance()->xSetErrorHandler ([] (::Display*, XErrorEvent*) { return 0; });

        pad.setBounds (60, 60, 200, 120);
        pad.addToDesktop (0);
        pad.setVisible (true);
        ASSERT_TRUE (runMessageLoopUntil ([this] { return isViewable() && pad.paints > 0; }, 10000)) << "the window never showed";
        // Nothing left to draw: no drawing's completion comes later and makes JUCE read.
        pad.getPeer()->performAnyPendingRepaintsNow();
    }

    void TearDown() override
    {
        pad.removeFromDesktop();
        if (display != nullptr)
            juce::X11Symbols::getInstance()->xSetErrorHandler (previousHandler);
    }

    bool isViewable()
    {
        auto* peer = pad.getPeer();
        if (peer == nullptr)
            return false;
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XWindowAttributes attributes;
        return juce::X11Symbols::getInstance()->xGetWindowAttributes (display, (::Window) peer->getNativeHandle(), &attributes) != 0
               && attributes.map_state == IsViewable;
    }

    /** A left click in the middle of the pad, sent to its window by the server, then read into
        the queue: the socket holds nothing more afterwards. */
    void clickIntoTheQueue()
    {
        auto& x = *juce::X11Symbols::getInstance();
        juce::XWindowSystemUtilities::ScopedXLock lock;
        const auto window = (::Window) pad.getPeer()->getNativeHandle();

        for (const bool down : { true, false })
        {
            XEvent event {};
            auto& button = event.xbutton;
            button.type = down ? ButtonPress : ButtonRelease;
            button.window = window;
            button.root = DefaultRootWindow (display);
            button.x = pad.getWidth() / 2;
            button.y = pad.getHeight() / 2;
            button.x_root = pad.getScreenX() + button.x;
            button.y_root = pad.getScreenY() + button.y;
            button.button = Button1;
            button.state = down ? 0 : Button1Mask;
            button.same_screen = True;
            x.xSendEvent (display, window, False, NoEventMask, &event);
        }

        // Waits for the reply: whatever came before it, both button events included, is read.
        x.xSync (display, False);
    }

    ::Display* display = nullptr;
    XErrorHandler previousHandler = nullptr;
    Pad pad;
};

TEST_F (QueuedInputTest, EventsLeftInXlibsQueueAreReadAndAClickThereReachesTheWindow)
{
    const QueuedInput queued (pad);
    // JUCE's own drawing reads from the connection between its reads of events: what came
    // meanwhile waits in the queue.
    ASSERT_TRUE (runMessageLoopUntil ([] { return ! QueuedInput::eventsWaiting(); }, 10000))
        << "events left in the queue by drawing the window were never read";

    clickIntoTheQueue();
    ASSERT_TRUE (QueuedInput::eventsWaiting()) << "the click did not wait in the queue, so this shows nothing";

    EXPECT_TRUE (runMessageLoopUntil ([this] { return pad.releases == 1; }, 10000))
        << pad.presses << " presses and " << pad.releases << " releases reached the window";
    EXPECT_EQ (pad.presses, 1);
}
} // namespace
