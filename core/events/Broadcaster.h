#pragma once

#include "core/CallbackFunc.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace Kelo::Events
{
class Broadcaster;
class Listener;
class SharedTimer;

/** Used from inside a broadcaster: silences the listener and nulls its list entry. */
void clearListener (Listener*& entry);

/** A registration with one broadcaster; destroying it unregisters. Owners set callback,
    then register with Broadcaster::add. Belongs to at most one broadcaster at a time:
    adding it to a second one removes it from the first. */
class Listener
{
public:
    Listener() = default;

    /** Registers on the shared 10 ms timer; calls the callback once now when callNow. */
    Listener (SharedTimer& timer, const CallbackFunc& cb, bool callNow);

    ~Listener();

    Listener (const Listener&) = delete;
    Listener& operator= (const Listener&) = delete;

    CallbackFunc detach;
    CallbackFunc callback;

private:
    friend class Broadcaster;
    friend void clearListener (Listener*& entry);
    Broadcaster* owner = nullptr;
    /** Set while a broadcaster runs this listener's callback: the destructor marks it, so
        the broadcaster knows whether the listener still exists when the callback returns. */
    bool* destroyedWhileRunning = nullptr;
};

/** Runs its listeners' callbacks in registration order, at once on the calling thread.
    Listeners added during a notify are first called by the next notify; listeners removed
    during a notify are skipped. Notifies may nest.

    Locks. Each broadcaster has its own; a notify holds it while the callbacks run, so a
    callback that registers with or leaves another broadcaster takes that one's lock inside
    this one's. Two threads doing so in opposite orders could deadlock; none does, since every
    notify that runs callbacks comes from the message thread (see mayNotifyHere), which debug
    builds check. add and a listener's destructor take one lock at a time from any thread. */
class Broadcaster
{
public:
    Broadcaster() = default;
    ~Broadcaster();

    Broadcaster (const Broadcaster&) = delete;
    Broadcaster& operator= (const Broadcaster&) = delete;

    void add (Listener& listener);

    /** Message thread, whenever a listener is registered (checked in debug builds). */
    void notify();

    /** Whether the calling thread may run a notify's callbacks: the message thread, a thread
        holding the message manager's lock (the message thread waits meanwhile), or a thread
        inside a PrivateConstruction. */
    static bool mayNotifyHere() noexcept;

    /** On the thread that creates it, for its lifetime: the objects this thread builds are
        reached by no other thread yet, so their notifies may come from here. JUCE's VST 3
        wrapper on Linux builds the plug-in on the host's thread rather than the message
        thread. */
    class PrivateConstruction
    {
    public:
        PrivateConstruction() noexcept;
        ~PrivateConstruction();

        PrivateConstruction (const PrivateConstruction&) = delete;
        PrivateConstruction& operator= (const PrivateConstruction&) = delete;
    };

    /** For tests: entries of the active list, including nulls not yet compacted. */
    size_t getNumEntries() const;

private:
    void remove (Listener& listener);
    void applyPending();

    juce::CriticalSection lock;
    std::vector<Listener*> listeners;
    std::vector<Listener*> pending;
    int passDepth = 0;
};

/** Base of watched objects. */
struct HasBroadcaster
{
    Broadcaster broadcaster;
};

} // namespace Kelo::Events
