#pragma once

#include "core/events/SharedTimer.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace Kelo::Events
{
struct RefCountBase
{
    virtual ~RefCountBase() = default;
    virtual int32_t useCount() const = 0;
};

template <typename T>
struct RefCountedHolder final : RefCountBase
{
    explicit RefCountedHolder (std::shared_ptr<T> o) : object (std::move (o)) {}
    int32_t useCount() const override { return object ? (int32_t) object.use_count() : 0; }

    std::shared_ptr<T> object;
};

/** Keeps one reference to shared data that the audio thread may still hold, and drops it on
    the message thread (sweep every 1000 ms) once nobody else refers to it, so the audio
    thread never frees. */
class GarbageCollector
{
public:
    GarbageCollector();
    ~GarbageCollector();

    static GarbageCollector& get();

    template <typename T>
    void add (const std::shared_ptr<T>& object)
    {
        auto holder = std::make_unique<RefCountedHolder<T>> (object);
        const juce::ScopedLock sl (lock);
        holders.push_back (std::move (holder));
    }

    /** Frees what only the collector still holds. Message thread. */
    void collect();

    size_t getNumHolders() const;

private:
    juce::CriticalSection lock;
    std::vector<std::unique_ptr<RefCountBase>> holders;
    TimerCallback thread;
};

} // namespace Kelo::Events
