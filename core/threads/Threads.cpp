/*
 * Moves work between the message thread, the shared worker pool and callers that must wait.
 * callOnMessageThreadAndBlock shares an atomic state with the posted call so both agree whether f
 * runs. PoolJobMap keeps one cancellable task per owner in a lazily created, atomically published
 * map.
 */
#include "core/threads/Threads.h"

#include "core/Singleton.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace Kelo::Threads
{
bool isMessageThread()
{
    // Without a message manager no thread counts as the message thread, so callers post or give up
    // instead of running inline.
    if (auto* mm = juce::MessageManager::getInstanceWithoutCreating())
        return mm->isThisTheMessageThread();

    return false;
}

void callOnMessageThread (const CallbackFunc& f)
{
    if (isMessageThread())
    {
        f();
        return;
    }

    juce::MessageManager::callAsync ([f] { f(); });
}

bool callOnMessageThreadAndBlock (const CallbackFunc& f, int timeoutMs)
{
    if (isMessageThread())
    {
        f();
        return true;
    }

    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return false;

    // The message thread runs f only if the caller has not given up; once it has started,
    // the caller waits for the end, since f may refer to the caller's data.
    enum State : int { waiting, running, done, abandoned };
    // Shared by the posted call and the caller, so it stays valid for whichever of them finishes
    // last.
    auto state = std::make_shared<std::atomic<int>> (waiting);

    const bool posted = juce::MessageManager::callAsync ([f, state] {
        int expected = waiting;
        // Only a call that still finds waiting may run f; once the caller has marked it abandoned,
        // the call returns without touching f's data.
        if (! state->compare_exchange_strong (expected, running))
            return;
        f();
        state->store (done);
    });

    if (! posted)
        return false;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    for (;;)
    {
        const int s = state->load();

        if (s == done)
            return true;

        // The deadline applies only while f has not started; once it is running, the caller waits
        // however long f takes.
        if (s == waiting && std::chrono::steady_clock::now() >= deadline)
        {
            int expected = waiting;
            if (state->compare_exchange_strong (expected, abandoned))
                return false;
            continue; // it has just started: wait for its end
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}

CallbackFunc getAsyncCallback (const CallbackFunc& f)
{
    return CallbackFunc ([f] { juce::MessageManager::callAsync ([f] { f(); }); });
}

juce::ThreadPool& getPool()
{
    return *Singleton::get<juce::ThreadPool>();
}

void callOnPool (const CallbackFunc& f)
{
    getPool().addJob ([f] { f(); });
}

void callOnPoolThenMessageThread (const CallbackFunc& job, const CallbackFunc& done)
{
    callOnPool (chainFunctions (job, getAsyncCallback (done)));
}

//==============================================================================
void PoolJobTask::run()
{
    const juce::ScopedLock sl (lock);
    func();
}

void PoolJobTask::remove()
{
    const juce::ScopedLock sl (lock); // waits while the job runs
    func = CallbackFunc();
}

namespace
{
std::atomic<PoolJobMap*> publishedMap { nullptr };
std::mutex mapCreationLock;
} // namespace

PoolJobMap* PoolJobMap::getInstance()
{
    return publishedMap.load();
}

PoolJobMap::~PoolJobMap()
{
    auto* self = this;
    // Unpublishes only when this is still the published map, so later calls see null instead of a
    // destroyed map.
    publishedMap.compare_exchange_strong (self, nullptr);
}

void PoolJobMap::add (const void* owner, const CallbackFunc& job, juce::ThreadPool& pool)
{
    auto* map = publishedMap.load();

    if (map == nullptr)
    {
        const std::lock_guard<std::mutex> guard (mapCreationLock);
        // Checked again under the mutex so that threads racing through the first add create only
        // one map.
        map = publishedMap.load();

        if (map == nullptr)
        {
            map = new PoolJobMap();
            publishedMap.exchange (map);
        }
    }

    const juce::ScopedLock sl (map->lock);
    // The owner's earlier job becomes a no-op, or is waited for if it is running, before the new
    // task is recorded.
    map->removeJob (owner);

    auto task = std::make_shared<PoolJobTask> (job);
    map->jobs[owner] = task;
    // The pool job keeps its own reference to the task, so the task outlives its removal from the
    // map until the job has run.
    pool.addJob ([task] { task->run(); });
}

void PoolJobMap::remove (const void* owner)
{
    if (auto* map = publishedMap.load())
    {
        const juce::ScopedLock sl (map->lock);
        map->removeJob (owner);
    }
}

void PoolJobMap::removeJob (const void* owner)
{
    auto it = jobs.find (owner);
    if (it == jobs.end())
        return;

    it->second->remove();
    jobs.erase (it);
}

} // namespace Kelo::Threads
