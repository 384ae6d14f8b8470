#pragma once

#include "core/CallbackFunc.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <map>
#include <memory>

namespace Kelo::Threads
{
/** True on the message thread of an existing message manager. */
bool isMessageThread();

/** Runs at once on the message thread, else posts a copy there. */
void callOnMessageThread (const CallbackFunc& f);

/** Runs f on the message thread and returns once it has run. On the message thread it runs
    at once. Returns false, without ever running f, when there is no message manager or the
    message thread did not take the call within timeoutMs (no message loop running). */
bool callOnMessageThreadAndBlock (const CallbackFunc& f, int timeoutMs = 10000);

/** A callback that posts a copy of f to the message thread each time it is called. */
CallbackFunc getAsyncCallback (const CallbackFunc& f);

/** The worker pool: threads named "Pool", one per logical processor. */
juce::ThreadPool& getPool();

void callOnPool (const CallbackFunc& f);

/** Runs job on the pool and, once it has returned, posts done to the message thread. */
void callOnPoolThenMessageThread (const CallbackFunc& job, const CallbackFunc& done);

/** One pool job: its function runs under its lock and can be swapped for a no-op. */
struct PoolJobTask
{
    explicit PoolJobTask (const CallbackFunc& f) : func (f) {}

    void run();
    void remove();

    juce::CriticalSection lock;
    CallbackFunc func;
};

/** At most one pool job per owner. A new job for the owner turns the queued one into a
    no-op; remove cancels a queued job and waits for a running one. Lock order: the map's
    lock, then a task's; so a job must not call add or remove. */
class PoolJobMap final : public juce::DeletedAtShutdown
{
public:
    ~PoolJobMap() override;

    static void add (const void* owner, const CallbackFunc& job, juce::ThreadPool& pool);

    /** Owners call this from their destructors. Does nothing when no map exists. */
    static void remove (const void* owner);

    /** The published map, or null. */
    static PoolJobMap* getInstance();

private:
    PoolJobMap() = default;
    void removeJob (const void* owner);

    juce::CriticalSection lock;
    std::map<const void*, std::shared_ptr<PoolJobTask>> jobs;
};

} // namespace Kelo::Threads
