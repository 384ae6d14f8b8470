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
    during a notify are skipped. Notifies may nest. */
class Broadcaster
{
public:
    Broadcaster() = default;
    ~Broadcaster();

    Broadcaster (const Broadcaster&) = delete;
    Broadcaster& operator= (const Broadcaster&) = delete;

    void add (Listener& listener);
    void notify();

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
