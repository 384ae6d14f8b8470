#pragma once

#include "core/CallbackFunc.h"
#include "core/events/Broadcaster.h"

#include <juce_core/juce_core.h>

#include <map>

namespace Kelo::Audio::Plugin
{
/** Hands the tree load of a host-state restore to the message thread: one waiting task per
    owner (a processor), run at once when posted on the message thread, else on the next tick
    of the shared 10 ms timer.

    A newer task of an owner replaces its waiting one; the waiting task of another owner is
    never touched, so instances restored together each get their own state. Tasks run with
    the lock held, so cancel (and a post from another thread) waits for a running task to
    end: an owner that cancels in its destructor is never used by its task afterwards.

    Process-wide, created on first use and deleted at shutdown. Any thread but the audio
    thread; tasks run on the message thread. */
class PresetTask
{
public:
    PresetTask();
    ~PresetTask();

    PresetTask (const PresetTask&) = delete;
    PresetTask& operator= (const PresetTask&) = delete;

    static PresetTask& get();
    /** The instance, or null when nothing was ever posted. */
    static PresetTask* getIfExists();

    /** Replaces the owner's waiting task; on the message thread runs it at once. */
    void post (const void* owner, const CallbackFunc& task);
    /** Message thread: runs the owner's waiting task, if any. */
    void run (const void* owner);
    /** Message thread: runs every waiting task (the timer tick). */
    void runAll();
    /** Drops the owner's waiting task; waits while a task runs on another thread. */
    void cancel (const void* owner);

    bool isPending (const void* owner) const;

private:
    juce::CriticalSection lock;
    std::map<const void*, CallbackFunc> pending;
    Events::Listener tick;
};

} // namespace Kelo::Audio::Plugin
