/*
 * Runs the sweep on a timer every 1000 ms; each sweep erases, under the same lock as add, every
 * holder whose object nobody else still refers to.
 */
#include "core/realtime/GarbageCollector.h"

#include "core/Singleton.h"

#include <algorithm>

namespace Kelo::Events
{
GarbageCollector::GarbageCollector() : thread (CallbackFunc ([this] { collect(); }))
{
    thread.startTimer (1000);
}

GarbageCollector::~GarbageCollector()
{
    thread.stopTimer();
    const juce::ScopedLock sl (lock);
    holders.clear();
}

GarbageCollector& GarbageCollector::get()
{
    return *Singleton::get<GarbageCollector>();
}

void GarbageCollector::collect()
{
    const juce::ScopedLock sl (lock);
    // A count below 2 means only the holder's own reference is left, or it holds nothing, so
    // erasing the holder frees the object here.
    holders.erase (std::remove_if (holders.begin(), holders.end(),
                                   [] (const auto& h) { return h->useCount() < 2; }),
                   holders.end());
}

size_t GarbageCollector::getNumHolders() const
{
    const juce::ScopedLock sl (lock);
    return holders.size();
}

} // namespace Kelo::Events
