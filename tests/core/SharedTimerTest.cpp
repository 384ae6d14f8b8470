/*
 * Checks the polled listeners and the timer callback against a message loop the tests pump
 * themselves. A value listener keeps the value it last saw and calls back when a later poll finds
 * a different one. pollListenersNow forces a poll at once, while runMessageLoopUntil waits for the
 * shared timer's own ticks. Most tests do both: a tick shows that a change is reported, and a
 * forced poll afterwards, with the count unchanged, shows it is not reported twice. The cases
 * cover the first call, comparison of text and of NaN, counting flags, and a listener destroyed in
 * the middle of a tick.
 */
#include "core/events/SharedTimer.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using Kelo::CallbackFunc;
using namespace Kelo::Events;
using Kelo::Test::pollListenersNow;
using Kelo::Test::runMessageLoopFor;
using Kelo::Test::runMessageLoopUntil;

namespace
{
// A few ticks of a 10 ms timer: a timer of its own started by mistake fires in that time.
constexpr int settleMs = 60;
} // namespace

TEST (SharedTimer, ValueListenerCallsOnceAtCreationThenOnlyOnChanges)
{
    int watched = 1, calls = 0;
    auto l = createValueListener (watched, CallbackFunc ([&] { ++calls; }));
    EXPECT_EQ (calls, 1);
    // A poll while the value is still 1 must leave the count at its creation call.
    pollListenersNow();
    EXPECT_EQ (calls, 1);
    watched = 2;
    // The change is picked up by the timer's own tick, not by a forced poll; runMessageLoopUntil
    // gives false if the count never reaches 2.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return calls == 2; }));
    // Polling again with the value still 2 must not report the same change a second time.
    pollListenersNow();
    EXPECT_EQ (calls, 2);
}

TEST (SharedTimer, ValueListenerOnStringComparesText)
{
    juce::String watched ("abc");
    int calls = 0;
    auto l = createValueListener (watched, CallbackFunc ([&] { ++calls; }));
    // Concatenation gives equal text in new storage, so the comparison must look at the text and
    // not at where it is stored.
    watched = juce::String ("ab") + "c"; // same text, new storage
    pollListenersNow();
    EXPECT_EQ (calls, 1);
    watched = "abd";
    EXPECT_TRUE (runMessageLoopUntil ([&] { return calls == 2; }));
}

TEST (SharedTimer, ValueThatChangesAndChangesBackBetweenTicksReportsNothing)
{
    int watched = 0, calls = 0;
    auto l = createValueListener (watched, CallbackFunc ([&] { ++calls; }));
    // Only the value seen at each poll counts: going from 0 to 5 and back to 0 before any poll
    // looks like no change.
    watched = 5;
    watched = 0;
    pollListenersNow();
    EXPECT_EQ (calls, 1);
}

TEST (SharedTimer, AtomicListenerCallNowOnlyControlsTheFirstCall)
{
    Kelo::Atomic<int> value { 3 };
    int quiet = 0, eager = 0;
    // The last argument decides only whether the callback runs during construction; both listeners
    // hear later changes.
    AtomicListener<int> a (value, CallbackFunc ([&] { ++quiet; }), false);
    AtomicListener<int> b (value, CallbackFunc ([&] { ++eager; }), true);
    EXPECT_EQ (quiet, 0);
    EXPECT_EQ (eager, 1);
    pollListenersNow();
    EXPECT_EQ (quiet, 0);
    value = 4;
    // The single change from 3 to 4 is the first call for quiet and the second for eager.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return quiet == 1 && eager == 2; }));
}

TEST (SharedTimer, AtomicListenerOverDoubleTreatsNaNAsUnchanged)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Kelo::Atomic<double> value { 1.0 };
    int calls = 0;
    AtomicListener<double> l (value, CallbackFunc ([&] { ++calls; }), false);
    // NaN compares unequal to every value, yet a change to NaN is treated as no change.
    value = nan;
    pollListenersNow();
    EXPECT_EQ (calls, 0);
    value = 2.0;
    EXPECT_TRUE (runMessageLoopUntil ([&] { return calls == 1; }));

    // Holding NaN from the start, it never reports.
    Kelo::Atomic<double> bornNaN { nan };
    int never = 0;
    // The stored starting value is NaN here, and even the move to 5.0 below is not reported.
    AtomicListener<double> m (bornNaN, CallbackFunc ([&] { ++never; }), false);
    bornNaN = 5.0;
    pollListenersNow();
    EXPECT_EQ (never, 0);
}

TEST (SharedTimer, AtomicFlagListenerReportsAFlagAlreadySetAtTheFirstTick)
{
    std::atomic<int32_t> flag { 3 };
    int calls = 0;
    // The flag is already non-zero, yet construction makes no call; the first tick reports it.
    AtomicFlagListener l (&flag, CallbackFunc ([&] { ++calls; }));
    EXPECT_EQ (calls, 0);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return calls == 1; }));
    pollListenersNow();
    EXPECT_EQ (calls, 1);
    flag = 4;
    EXPECT_TRUE (runMessageLoopUntil ([&] { return calls == 2; }));
}

TEST (SharedTimer, PolledListenerDestroyedByAnotherInTheSameTickIsNotCalled)
{
    int watchedA = 0, watchedB = 0, callsB = 0;
    std::unique_ptr<ValueListenerDetails::Base> b;
    // Resetting b from inside a's callback destroys a listener that the same tick may still be
    // about to visit.
    auto a = createValueListener (watchedA, CallbackFunc ([&] { b.reset(); }));
    b = createValueListener (watchedB, CallbackFunc ([&] { ++callsB; }));
    ASSERT_EQ (callsB, 1);
    // Both change before the same tick; a runs first and destroys b.
    watchedA = 1;
    watchedB = 1;
    EXPECT_TRUE (runMessageLoopUntil ([&] { return b == nullptr; }));
    pollListenersNow();
    // b's only call is still the one at creation, so its pending change went away with it.
    EXPECT_EQ (callsB, 1);
}

TEST (TimerCallback, CallNowRunsOnceWithoutStartingTheTimer)
{
    int calls = 0;
    // true makes the constructor run the callback once, and the timer is not started by it.
    TimerCallback t (CallbackFunc ([&] { ++calls; }), true);
    EXPECT_EQ (calls, 1);
    // settleMs covers several 10 ms ticks, so a timer started here would have called again.
    runMessageLoopFor (settleMs);
    EXPECT_EQ (calls, 1);
    // The timer runs only after this explicit start, and reaching 3 needs at least two timer
    // calls.
    t.startTimer (5);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return calls >= 3; }));
}
