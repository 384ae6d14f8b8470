/*
 * Tests the Broadcaster and Listener pair: call order and duplicates, and listeners added,
 * destroyed, moved or given a new callback during a notify. It also covers nested notifies, either
 * side dying first and exceptions from callbacks. Finally it checks chainFunctions and the threads
 * on which mayNotifyHere allows notifying.
 */
#include "core/events/Broadcaster.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using Kelo::CallbackFunc;
using Kelo::Events::Broadcaster;
using Kelo::Events::Listener;

namespace
{
/** A listener that appends its tag to a shared log when called. */
struct Tagged
{
    Tagged (std::vector<std::string>& log, std::string tag)
    {
        // The tag is captured by value and the log by reference, so the log must outlive the
        // listener.
        listener.callback = CallbackFunc ([&log, tag] { log.push_back (tag); });
    }
    Listener listener;
};
} // namespace

TEST (Broadcaster, CallsListenersInRegistrationOrderAlsoAfterRemovals)
{
    std::vector<std::string> log;
    Broadcaster b;
    auto a = std::make_unique<Tagged> (log, "a");
    Tagged bb (log, "b");
    b.add (a->listener);
    b.add (bb.listener);
    b.notify();
    // Destroying a registered listener drops it; c, added later, is called after b.
    a.reset();
    Tagged c (log, "c");
    b.add (c.listener);
    b.notify();
    EXPECT_EQ (log, (std::vector<std::string> { "a", "b", "b", "c" }));
}

TEST (Broadcaster, NotifyWithNothingRegisteredDoesNothing)
{
    Broadcaster b;
    b.notify();
    EXPECT_EQ (b.getNumEntries(), 0u);
}

TEST (Broadcaster, ListenerAddedTwiceIsCalledOncePerNotify)
{
    std::vector<std::string> log;
    Broadcaster b;
    Tagged a (log, "a");
    b.add (a.listener);
    b.add (a.listener);
    b.notify();
    // Re-adding to the broadcaster it is already on keeps a single registration.
    b.add (a.listener); // again while active
    b.notify();
    EXPECT_EQ (log, (std::vector<std::string> { "a", "a" }));
}

TEST (Broadcaster, ListenerAddedInsideCallbackIsFirstCalledByTheNextNotify)
{
    std::vector<std::string> log;
    Broadcaster b;
    Tagged late (log, "late");
    Listener first;
    // Registers late while the pass is still running.
    first.callback = CallbackFunc ([&] {
        log.push_back ("first");
        b.add (late.listener);
    });
    b.add (first);
    b.notify();
    EXPECT_EQ (log, (std::vector<std::string> { "first" }));
    b.notify();
    // The second pass calls late after first, since it was added behind it.
    EXPECT_EQ (log, (std::vector<std::string> { "first", "first", "late" }));
}

TEST (Broadcaster, ListenerDestroyedByAnEarlierCallbackIsSkippedAndCompactedAfter)
{
    std::vector<std::string> log;
    Broadcaster b;
    auto victim = std::make_unique<Tagged> (log, "victim");
    Listener killer;
    killer.callback = CallbackFunc ([&] {
        log.push_back ("killer");
        victim.reset();
    });
    Tagged after (log, "after");
    b.add (killer);
    b.add (victim->listener);
    b.add (after.listener);
    b.notify();
    // victim was destroyed before its turn, so it is skipped; only killer and after remain
    // registered.
    EXPECT_EQ (log, (std::vector<std::string> { "killer", "after" }));
    EXPECT_EQ (b.getNumEntries(), 2u);
}

TEST (Broadcaster, ListenerMayDestroyItselfInItsOwnCallback)
{
    std::vector<std::string> log;
    Broadcaster b;
    auto self = std::make_unique<Listener>();
    self->callback = CallbackFunc ([&] {
        log.push_back ("self");
        self.reset();
    });
    Tagged next (log, "next");
    b.add (*self);
    b.add (next.listener);
    // Destroying itself mid-callback does not stop next being reached in the same pass.
    b.notify();
    b.notify();
    EXPECT_EQ (log, (std::vector<std::string> { "self", "next", "next" }));
}

TEST (Broadcaster, CallbackReplacedWhileRunningKeepsTheNewOne)
{
    std::vector<std::string> log;
    Broadcaster b;
    Listener l;
    l.callback = CallbackFunc ([&] {
        log.push_back ("old");
        l.callback = CallbackFunc ([&] { log.push_back ("new"); });
    });
    b.add (l);
    b.notify();
    b.notify();
    // The second notify runs the callback assigned during the first.
    EXPECT_EQ (log, (std::vector<std::string> { "old", "new" }));
}

TEST (Broadcaster, NestedNotifyCallsEachListenerOncePerPass)
{
    std::vector<std::string> log;
    Broadcaster b;
    bool nested = false;
    Listener outer;
    outer.callback = CallbackFunc ([&] {
        log.push_back ("outer");
        if (! nested)
        {
            nested = true;
            b.notify();
        }
    });
    auto removed = std::make_unique<Tagged> (log, "removed");
    Listener remover;
    remover.callback = CallbackFunc ([&] {
        log.push_back ("remover");
        removed.reset();
    });
    Tagged tail (log, "tail");
    b.add (outer);
    b.add (remover);
    b.add (removed->listener);
    b.add (tail.listener);
    b.notify();

    // The inner pass runs outer (whose own callback is busy, so it is not re-entered),
    // remover and tail; the outer pass then goes on with remover and tail, skipping the
    // destroyed listener in both.
    EXPECT_EQ (log, (std::vector<std::string> { "outer", "remover", "tail", "remover", "tail" }));
    // removed is compacted away, leaving outer, remover and tail.
    EXPECT_EQ (b.getNumEntries(), 3u);
}

TEST (Broadcaster, ListenerFollowsItsNewestBroadcaster)
{
    std::vector<std::string> log;
    Broadcaster first, second;
    Tagged l (log, "l");
    first.add (l.listener);
    second.add (l.listener);
    first.notify();
    // Adding l to second takes it off first, so first.notify logs nothing and second.notify logs
    // the single "l".
    second.notify();
    EXPECT_EQ (log, (std::vector<std::string> { "l" }));
}

TEST (Broadcaster, EitherSideMayDieFirst)
{
    std::vector<std::string> log;
    {
        auto b = std::make_unique<Broadcaster>();
        Tagged l (log, "l");
        b->add (l.listener);
        b.reset(); // the listener's destructor must not reach the dead broadcaster
    }
    {
        Broadcaster b;
        auto l = std::make_unique<Tagged> (log, "l");
        b.add (l->listener);
        l.reset();
        b.notify();
    }
    {
        Broadcaster b;
        auto l = std::make_unique<Tagged> (log, "never");
        b.add (l->listener); // pending only
        l.reset();
        b.notify();
        // A listener destroyed while only pending leaves no entry after the notify.
        EXPECT_EQ (b.getNumEntries(), 0u);
    }
    EXPECT_TRUE (log.empty());
}

TEST (Broadcaster, CallbackThatThrowsLeavesTheBroadcasterUsable)
{
    std::vector<std::string> log;
    Broadcaster b;
    Listener thrower;
    thrower.callback = CallbackFunc ([&] {
        log.push_back ("throw");
        throw std::runtime_error ("boom");
    });
    b.add (thrower);
    EXPECT_THROW (b.notify(), std::runtime_error);
    Tagged later (log, "later");
    b.add (later.listener);
    // The thrower is still first, so the second notify throws before later is reached, and later
    // never logs.
    EXPECT_THROW (b.notify(), std::runtime_error);
    EXPECT_EQ (log, (std::vector<std::string> { "throw", "throw" }));
}

TEST (ChainFunctions, RunsFirstThenSecondOnce)
{
    std::string order;
    auto chained = Kelo::chainFunctions (CallbackFunc ([&] { order += "a"; }), CallbackFunc ([&] { order += "b"; }));
    chained();
    // The first function runs before the second, each exactly once.
    EXPECT_EQ (order, "ab");
}

TEST (Broadcaster, ListenerThatMovesToAnotherBroadcasterInItsCallbackIsCalledThere)
{
    std::vector<std::string> log;
    Broadcaster first, second;
    Listener mover;
    mover.callback = CallbackFunc ([&] {
        log.push_back ("moved");
        second.add (mover);
    });
    Tagged after (log, "after");
    first.add (mover);
    first.add (after.listener);

    first.notify();
    second.notify();
    // After moving, mover is only on second, while first's notifies still reach after.
    first.notify(); // the old broadcaster no longer calls it

    EXPECT_EQ (log, (std::vector<std::string> { "moved", "after", "moved", "after" }));
}

TEST (Broadcaster, ListenerThatMovesAndDiesInItsCallbackIsNotTouchedAgain)
{
    std::vector<std::string> log;
    Broadcaster first, second;
    auto mover = std::make_unique<Listener>();
    mover->callback = CallbackFunc ([&] {
        log.push_back ("mover");
        second.add (*mover);
        mover.reset();
    });
    first.add (*mover);
    first.notify();
    second.notify();
    EXPECT_EQ (log, (std::vector<std::string> { "mover" }));
    // The mover, destroyed inside its own callback, is dropped from second without being called.
    EXPECT_EQ (second.getNumEntries(), 0u);
}

TEST (Broadcaster, NotifiesThatRunCallbacksBelongToTheMessageThreadOrAPrivateConstruction)
{
    // The test's main thread is the message thread.
    EXPECT_TRUE (Broadcaster::mayNotifyHere());

    struct Seen
    {
        bool plain = true, building = false, afterBuilding = true, lockingMessageManager = false;
    } seen;
    // Set last by the other thread, so the loop below knows all its checks are recorded.
    std::atomic<bool> done { false };

    std::thread other ([&] {
        seen.plain = Broadcaster::mayNotifyHere();
        {
            // Notifying is allowed off the message thread only while a PrivateConstruction exists.
            const Broadcaster::PrivateConstruction building;
            seen.building = Broadcaster::mayNotifyHere();
        }
        seen.afterBuilding = Broadcaster::mayNotifyHere();
        {
            // The message thread waits while this thread holds its lock.
            const juce::MessageManagerLock locked;
            // Holding the message manager lock allows notifying from this thread.
            seen.lockingMessageManager = Broadcaster::mayNotifyHere();
        }
        done.store (true);
    });

    // The main thread runs the message loop so that the other thread's MessageManagerLock can be
    // granted; the wait ends when done is set.
    EXPECT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return done.load(); }, 10000));
    other.join();

    EXPECT_FALSE (seen.plain);
    EXPECT_TRUE (seen.building);
    EXPECT_FALSE (seen.afterBuilding);
    EXPECT_TRUE (seen.lockingMessageManager);
}
