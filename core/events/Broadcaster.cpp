#include "core/events/Broadcaster.h"

#include <juce_events/juce_events.h>

#include <algorithm>

namespace Kelo::Events
{
namespace
{
void doNothing() {}

// Constant-initialised: reading it on any thread never allocates.
thread_local int privateConstructions = 0;
} // namespace

bool Broadcaster::mayNotifyHere() noexcept
{
    return privateConstructions > 0 || juce::MessageManager::existsAndIsLockedByCurrentThread();
}

Broadcaster::PrivateConstruction::PrivateConstruction() noexcept { ++privateConstructions; }
Broadcaster::PrivateConstruction::~PrivateConstruction() { --privateConstructions; }

void clearListener (Listener*& entry)
{
    if (entry != nullptr)
    {
        entry->detach = CallbackFunc (doNothing);
        entry->callback = CallbackFunc (doNothing);
        entry->owner = nullptr;
    }
    entry = nullptr;
}

Listener::~Listener()
{
    // Leave the broadcaster first: its lock waits out a notify running on another thread (a
    // host may delete a plug-in off the message thread), so nothing touches this listener
    // after. Detach runs from a local copy, as it resets this listener's own detach member.
    CallbackFunc d;
    d.func.swap (detach.func);
    d();

    if (destroyedWhileRunning != nullptr)
        *destroyedWhileRunning = true;

    callback = CallbackFunc (doNothing);
}

Broadcaster::~Broadcaster()
{
    const juce::ScopedLock sl (lock);

    for (auto* l : listeners)
        clearListener (l);

    for (auto* l : pending)
        clearListener (l);

    listeners.clear();
    pending.clear();
}

void Broadcaster::add (Listener& listener)
{
    // A listener follows its newest broadcaster. The old one is left before our lock is taken,
    // so add itself holds one broadcaster's lock at a time; a notify's lock may still be held
    // around it when a callback adds (see the class comment).
    if (listener.owner != nullptr && listener.owner != this)
        listener.owner->remove (listener);

    const juce::ScopedLock sl (lock);
    listener.owner = this;
    listener.detach = CallbackFunc ([this, &listener] {
        const juce::ScopedLock inner (lock);

        for (auto& entry : listeners)
            if (entry == &listener)
                clearListener (entry);

        pending.erase (std::remove (pending.begin(), pending.end(), &listener), pending.end());
        listener.owner = nullptr;
    });
    pending.push_back (&listener);
}

void Broadcaster::remove (Listener& listener)
{
    const juce::ScopedLock sl (lock);

    for (auto& entry : listeners)
        if (entry == &listener)
            entry = nullptr;

    pending.erase (std::remove (pending.begin(), pending.end(), &listener), pending.end());
    listener.owner = nullptr;
    listener.detach = CallbackFunc (doNothing);
}

void Broadcaster::applyPending()
{
    const juce::ScopedLock sl (lock);

    // Entries only move while no pass is walking the list; during a pass, new listeners
    // are appended, which keeps every index of the running passes valid.
    if (passDepth == 0)
        listeners.erase (std::remove (listeners.begin(), listeners.end(), nullptr), listeners.end());

    for (auto* p : pending)
        if (std::find (listeners.begin(), listeners.end(), p) == listeners.end())
            listeners.push_back (p);

    pending.clear();
}

void Broadcaster::notify()
{
    {
        const juce::ScopedLock sl (lock);
        if (listeners.empty() && pending.empty())
            return;
    }

    // Callbacks run under this lock and may take other broadcasters' locks. With all such
    // notifies on the message thread, no two threads take two broadcasters' locks in
    // opposite orders.
    jassert (mayNotifyHere());

    const juce::ScopedLock sl (lock);
    applyPending();

    struct PassScope
    {
        explicit PassScope (Broadcaster& b) : owner (b) { ++owner.passDepth; }
        ~PassScope()
        {
            --owner.passDepth;
            owner.applyPending();
        }
        Broadcaster& owner;
    } pass (*this);

    const size_t end = listeners.size();

    for (size_t i = 0; i < end; ++i)
    {
        auto* l = listeners[i];
        if (l == nullptr)
            continue;

        // The callback runs from a local so that a listener may destroy itself (or be
        // given a new callback) while it runs. It is put back unless the listener died or
        // got a new callback meanwhile; a listener that moved to another broadcaster from
        // inside its callback keeps it, so the new broadcaster calls it.
        struct Running
        {
            explicit Running (Listener* li) : listener (li), outer (li->destroyedWhileRunning)
            {
                listener->destroyedWhileRunning = &destroyed;
                func.swap (listener->callback.func);
            }
            ~Running()
            {
                if (destroyed)
                {
                    if (outer != nullptr)
                        *outer = true;
                    return;
                }

                listener->destroyedWhileRunning = outer;
                if (! listener->callback.func)
                    listener->callback.func.swap (func);
            }
            Listener* listener;
            bool* outer;
            bool destroyed = false;
            std::function<void()> func;
        } running (l);

        if (running.func)
            running.func();
    }
}

size_t Broadcaster::getNumEntries() const
{
    const juce::ScopedLock sl (lock);
    return listeners.size();
}

} // namespace Kelo::Events
