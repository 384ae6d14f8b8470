/*
 * Tests the long-press gesture on a child control. The fixture is both the control's parent
 * component and the LongPress::Container that returns its manager, so the static Manager calls
 * made on events for the control can reach that manager. The manager's input hooks read the
 * fixture's touch flag, finger count and clock instead of the real ones. A test drives a press
 * with down, moveTo and up, sets those fields, and calls holdFor to move the clock and run the
 * timer's poll directly.
 */
#include "ToolkitTestSupport.h"

#include "ui/toolkit/gestures/LongPress.h"

#include <gtest/gtest.h>

using namespace Kelo;
using namespace Kelo::GUI;

namespace
{
/** A control under a container whose manager reads a fake clock and fake fingers. */
class LongPressTest : public testing::Test, public juce::Component, public LongPress::Container
{
protected:
    LongPressTest()
    {
        setSize (100, 100);
        addAndMakeVisible (control);
        control.setBounds (0, 0, 50, 50);
        // The hooks capture this and read the fields on each call, so a test changes what the
        // manager sees just by assigning touch, fingers or now.
        manager.input.isTouch = [this] (const juce::MouseEvent&) { return touch; };
        manager.input.numPressedSources = [this] { return fingers; };
        manager.input.nowMs = [this] { return now; };
    }

    LongPress::Manager& getLongPressManager() override { return manager; }

    void down (juce::Point<float> at = { 10.0f, 10.0f })
    {
        pressAt = at;
        fingers = 1;
        // Each firing increments fired, so the tests can tell one firing from a repeat.
        LongPress::Manager::mouseDown (TK::makeMouseEvent (control, at), [this] { ++fired; });
    }
    void moveTo (juce::Point<float> at)
    {
        // The event's press position is pressAt, so the manager can measure the drag's distance
        // from where the press began.
        LongPress::Manager::mouseDrag (TK::makeMouseEvent (control, at, juce::ModifierKeys::leftButtonModifier, pressAt));
    }
    void up()
    {
        // Fingers drop to 0 before the release is delivered, matching a real lift.
        fingers = 0;
        LongPress::Manager::mouseUp (TK::makeMouseEvent (control, pressAt));
    }
    /** Lets the clock reach ms after the press, then makes the poll the running timer would
        make: at once, so a slow machine cannot skip it. */
    void holdFor (juce::int64 ms)
    {
        // The clock starts at 1000, so holdFor (500) sets now to 1500: 500 ms after a press made
        // at the initial clock.
        now = 1000 + ms;
        // Once the press has fired or been cancelled nothing is pending and no poll is made.
        if (manager.isPending())
            manager.timer->callback();
    }

    juce::Component control;
    LongPress::Manager manager;
    bool touch = true;
    int fingers = 0;
    juce::int64 now = 1000;
    juce::Point<float> pressAt;
    int fired = 0;
};
} // namespace

TEST_F (LongPressTest, FiresOnceAfterHalfASecondOfHolding)
{
    down();
    ASSERT_TRUE (manager.isPending());
    EXPECT_EQ (manager.timer->getTimerInterval(), LongPress::Manager::pollIntervalMs);
    holdFor (490);
    EXPECT_EQ (fired, 0);
    // 500 ms is the first held time that fires; the later poll at 2000 ms finds nothing pending,
    // so the press fires once.
    holdFor (500);
    EXPECT_EQ (fired, 1);
    holdFor (2000);
    EXPECT_EQ (fired, 1);
    EXPECT_FALSE (manager.isPending());
}

TEST_F (LongPressTest, ReleasingEarlyCancels)
{
    down();
    holdFor (490);
    up();
    holdFor (600);
    EXPECT_EQ (fired, 0);
}

TEST_F (LongPressTest, MovingSixPixelsCancelsFiveDoNot)
{
    struct Case
    {
        const char* name;
        juce::Point<float> to;
        int expected;
    };
    const Case cases[] = {
        { "5 pixels", { 15.0f, 10.0f }, 1 },
        { "5.4 pixels rounds to 5", { 10.0f, 15.4f }, 1 },
        { "5.5 pixels rounds to 6", { 15.5f, 10.0f }, 0 },
        { "6 pixels diagonally", { 13.6f, 14.8f }, 0 }, // sqrt (3.6^2 + 4.8^2) = 6
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case resets the count and the clock so its press starts afresh at 1000.
        fired = 0;
        now = 1000;
        down();
        moveTo (c.to);
        holdFor (500);
        EXPECT_EQ (fired, c.expected);
        up();
    }
}

TEST_F (LongPressTest, ASecondFingerCancelsAtTheNextPoll)
{
    down();
    // The poll at 100 ms sees two fingers and cancels; going back to one finger at 600 ms does not
    // restart the press.
    fingers = 2;
    holdFor (100);
    fingers = 1;
    holdFor (600);
    EXPECT_EQ (fired, 0);

    // A press while two fingers are down starts nothing.
    fingers = 2;
    LongPress::Manager::mouseDown (TK::makeMouseEvent (control, { 1.0f, 1.0f }), [this] { ++fired; });
    EXPECT_FALSE (manager.isPending());
}

TEST_F (LongPressTest, MousePressesNeverStartALongPress)
{
    // The isTouch hook now reports a mouse, so down starts no pending press.
    touch = false;
    down();
    EXPECT_FALSE (manager.isPending());
    holdFor (1000);
    EXPECT_EQ (fired, 0);
}
