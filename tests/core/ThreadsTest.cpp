/*
 * Tests the Threads helpers that move work between the message thread, plain std::threads and a
 * juce::ThreadPool. The thread running the tests is the message thread, and posted calls run only
 * while the test pumps its queue with runMessageLoopUntil. Most tests therefore start work on
 * another thread and then pump until an atomic flag shows the work ran. A call made on the message
 * thread runs at once, a call from elsewhere is posted, and the blocking form gives up after a
 * timeout. PoolJobMap keeps a job per owner pointer, which the last three tests check for
 * replacement and removal on a pool with a single thread.
 */
#include "core/threads/Threads.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using Kelo::CallbackFunc;
using namespace Kelo::Threads;
using Kelo::Test::runMessageLoopUntil;

TEST (Threads, CallOnMessageThreadRunsAtOnceThereAndPostsFromElsewhere)
{
    ASSERT_TRUE (isMessageThread());
    bool ran = false;
    // On the message thread the call runs inline, so ran is already true when callOnMessageThread
    // returns.
    callOnMessageThread (CallbackFunc ([&] { ran = true; }));
    EXPECT_TRUE (ran);

    std::atomic<bool> ranLater { false }, returnedFirst { false }, ranOnMessageThread { false };
    // Nothing pumps the loop until after the join, so a posted call cannot run before the worker's
    // next line.
    std::thread worker ([&] {
        callOnMessageThread (CallbackFunc ([&] {
            ranOnMessageThread = isMessageThread();
            ranLater = true;
        }));
        // Records whether callOnMessageThread returned before the posted call ran.
        returnedFirst = ! ranLater.load();
    });
    worker.join();
    EXPECT_TRUE (returnedFirst);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return ranLater.load(); }));
    EXPECT_TRUE (ranOnMessageThread);
}

TEST (Threads, WorkerThreadIsNotTheMessageThread)
{
    std::atomic<bool> answer { true };
    std::thread ([&] { answer = isMessageThread(); }).join();
    EXPECT_FALSE (answer);
}

TEST (Threads, CallAndBlockWaitsForTheMessageThread)
{
    std::atomic<bool> ok { false }, done { false };
    int value = 0;
    std::thread worker ([&] {
        // The worker blocks here until the message thread runs the call, which only happens while
        // the loop below is being pumped.
        ok = callOnMessageThreadAndBlock (CallbackFunc ([&] { value = 42; }));
        done = true;
    });
    // Allows up to 5000 ms for the worker's blocking call to come back.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return done.load(); }, 5000));
    worker.join();
    EXPECT_TRUE (ok);
    EXPECT_EQ (value, 42);
}

TEST (Threads, CallAndBlockWithoutARunningLoopGivesUpAndNeverRunsTheCall)
{
    std::atomic<bool> ok { true }, ran { false };
    // 50 ms timeout; with no one pumping the loop, the worker gives up and gets false.
    std::thread worker ([&] { ok = callOnMessageThreadAndBlock (CallbackFunc ([&] { ran = true; }), 50); });
    worker.join(); // the message loop is not pumped meanwhile
    EXPECT_FALSE (ok);
    // The abandoned call's post is in the queue: once everything posted so far has been
    // dispatched, it has had its turn and must not have run the call.
    ASSERT_TRUE (Kelo::Test::dispatchPendingMessages());
    EXPECT_FALSE (ran);
}

TEST (Threads, AsyncCallbackAlwaysPosts)
{
    int calls = 0;
    // Calling cb never runs the callback inline, not even on the message thread; each call posts
    // it once.
    auto cb = getAsyncCallback (CallbackFunc ([&] { ++calls; }));
    cb();
    cb();
    EXPECT_EQ (calls, 0);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return calls == 2; }));
}

TEST (Threads, PoolThenMessageThreadRunsDoneAfterTheJob)
{
    std::atomic<bool> jobDone { false };
    bool doneSawJob = false, doneOnMessageThread = false, finished = false;
    callOnPoolThenMessageThread (CallbackFunc ([&] {
                                     // Had done not waited for the job, it would run during this
                                     // 20 ms sleep and read jobDone as false.
                                     std::this_thread::sleep_for (std::chrono::milliseconds (20));
                                     jobDone = true;
                                 }),
                                 CallbackFunc ([&] {
                                     // jobDone is atomic because it is written on a pool thread
                                     // and read on the message thread.
                                     doneSawJob = jobDone.load();
                                     doneOnMessageThread = isMessageThread();
                                     finished = true;
                                 }));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return finished; }));
    EXPECT_TRUE (doneSawJob);
    EXPECT_TRUE (doneOnMessageThread);
}

TEST (Threads, PoolThreadsAreNamedPoolOnePerProcessor)
{
    // The pool has one thread per CPU, as juce::SystemStats counts them.
    EXPECT_EQ (getPool().getNumThreads(), juce::SystemStats::getNumCpus());
    std::atomic<bool> finished { false };
    juce::String name;
    callOnPool (CallbackFunc ([&] {
        name = juce::Thread::getCurrentThread()->getThreadName();
        finished = true;
    }));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return finished.load(); }));
    EXPECT_EQ (name, "Pool");
}

TEST (PoolJobMap, SecondJobForTheSameOwnerReplacesAQueuedOne)
{
    // One thread, so each job after the first waits in the queue behind the one that is running.
    juce::ThreadPool pool (1);
    std::atomic<bool> release { false };
    std::atomic<int> firstRuns { 0 }, secondRuns { 0 };
    int blockerOwner = 0, owner = 0;

    // Occupy the single thread so the owner's first job stays queued.
    PoolJobMap::add (&blockerOwner, CallbackFunc ([&] { while (! release) std::this_thread::yield(); }), pool);
    PoolJobMap::add (&owner, CallbackFunc ([&] { ++firstRuns; }), pool);
    // A second add for the same owner takes the place of the first job while that one is still
    // queued.
    PoolJobMap::add (&owner, CallbackFunc ([&] { ++secondRuns; }), pool);
    release = true;
    // Waits for the pool to empty as well, so a late run of the first job would still be counted.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return secondRuns == 1 && pool.getNumJobs() == 0; }));
    EXPECT_EQ (firstRuns.load(), 0);
    EXPECT_EQ (secondRuns.load(), 1);
}

TEST (PoolJobMap, RemoveWaitsForARunningJobAndCancelsAQueuedOne)
{
    juce::ThreadPool pool (1);
    std::atomic<bool> started { false }, finished { false }, queuedRan { false };
    int running = 0, queued = 0;

    // This job has started and is sleeping 50 ms when both removes are called.
    PoolJobMap::add (&running, CallbackFunc ([&] {
                         started = true;
                         std::this_thread::sleep_for (std::chrono::milliseconds (50));
                         finished = true;
                     }),
                     pool);
    PoolJobMap::add (&queued, CallbackFunc ([&] { queuedRan = true; }), pool);
    // Spins until the pool thread has taken this job, so it counts as running and not as queued.
    while (! started)
        std::this_thread::yield();

    // The queued job is cancelled before it ever runs.
    PoolJobMap::remove (&queued);
    PoolJobMap::remove (&running);
    EXPECT_TRUE (finished); // remove returned only after the running job ended

    // Lets the pool drain, so a late run of the cancelled job would show in queuedRan.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return pool.getNumJobs() == 0; }));
    EXPECT_FALSE (queuedRan);
}

TEST (PoolJobMap, RemoveOfAnUnknownOwnerDoesNothing)
{
    juce::ThreadPool pool (1);
    std::atomic<bool> release { false };
    std::atomic<int> runs { 0 };
    int blockerOwner = 0, owner = 0, stranger = 0;

    // The owner's job waits behind a blocker, so a removal that hit it would find it queued
    // and turn it into a no-op.
    PoolJobMap::add (&blockerOwner, CallbackFunc ([&] { while (! release) std::this_thread::yield(); }), pool);
    PoolJobMap::add (&owner, CallbackFunc ([&] { ++runs; }), pool);
    // stranger has no job, so the owner's queued job stays and runs once.
    PoolJobMap::remove (&stranger);

    release = true;
    EXPECT_TRUE (runMessageLoopUntil ([&] { return pool.getNumJobs() == 0; }));
    EXPECT_EQ (runs.load(), 1);
}
