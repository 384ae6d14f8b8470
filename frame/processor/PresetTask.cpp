/*
 * Keeps at most one waiting callback per owner in a map guarded by a reentrant critical section.
 * post stores or replaces it, run takes it out and calls it, cancel drops it, and the shared
 * timer's listener empties the map through runAll. The lock stays held while a task runs, so run,
 * cancel and post on other threads queue behind it.
 */
#include "frame/processor/PresetTask.h"

#include "core/Singleton.h"
#include "core/events/SharedTimer.h"
#include "core/threads/Threads.h"

namespace Kelo::Audio::Plugin
{
PresetTask::PresetTask() : tick (Events::SharedTimer::get(), CallbackFunc ([this] { runAll(); }), false) {}

PresetTask::~PresetTask() = default;

PresetTask& PresetTask::get()
{
    return *Singleton::get<PresetTask>();
}

PresetTask* PresetTask::getIfExists()
{
    return Singleton::getIfExists<PresetTask>();
}

void PresetTask::post (const void* owner, const CallbackFunc& task)
{
    const juce::ScopedLock sl (lock);
    // Assignment overwrites: two posts for one owner before a tick leave only the newer task.
    pending[owner] = task;

    if (Threads::isMessageThread())
        run (owner);
}

void PresetTask::run (const void* owner)
{
    const juce::ScopedLock sl (lock);

    auto it = pending.find (owner);
    if (it == pending.end())
        return;

    // Taken out before it runs: a task that posts again for its owner is not erased by it.
    auto task = std::move (it->second);
    pending.erase (it);
    task();
}

void PresetTask::runAll()
{
    const juce::ScopedLock sl (lock);

    while (! pending.empty())
        run (pending.begin()->first);
}

void PresetTask::cancel (const void* owner)
{
    const juce::ScopedLock sl (lock);
    pending.erase (owner);
}

bool PresetTask::isPending (const void* owner) const
{
    const juce::ScopedLock sl (lock);
    return pending.find (owner) != pending.end();
}

} // namespace Kelo::Audio::Plugin
