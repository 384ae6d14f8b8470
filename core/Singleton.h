#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Kelo::Singleton
{
struct DeleterObjectBase
{
    virtual ~DeleterObjectBase() = default;
};

/** Deletes one singleton and nulls its process-wide pointer. */
template <typename T>
struct DeleterObject final : DeleterObjectBase
{
    explicit DeleterObject (std::atomic<T*>* p) : instance (p) {}
    ~DeleterObject() override { delete instance->exchange (nullptr); }

    std::atomic<T*>* instance;
};

/** Owns the deleter records and releases them in registration order when JUCE shuts down. */
class ShutdownDeleter final : public juce::DeletedAtShutdown
{
public:
    ~ShutdownDeleter() override;

    static void add (const std::shared_ptr<DeleterObjectBase>& record);

    /** The published instance, or null. */
    static ShutdownDeleter* getInstance();

private:
    ShutdownDeleter() = default;
    void releaseAll();

    juce::CriticalSection lock;
    std::vector<std::shared_ptr<DeleterObjectBase>> deleters;
};

namespace Detail
{
/** Spin flag: taken by exchanging true until the previous value was false. Held only
    around short work, never on the audio thread. */
struct SpinGuard
{
    explicit SpinGuard (std::atomic<bool>& f) : flag (f)
    {
        while (flag.exchange (true, std::memory_order_acquire)) {}
    }
    ~SpinGuard() { flag.store (false, std::memory_order_release); }
    std::atomic<bool>& flag;
};

template <typename T>
struct Slot
{
    static inline std::atomic<T*> instance { nullptr };
    static inline std::atomic<bool> busy { false };
    static inline std::atomic<bool> exitHookRegistered { false };

    // Covers a module unload without JUCE shutdown: whatever is still alive dies here.
    static void atExit() { delete instance.exchange (nullptr); }
};
} // namespace Detail

/** The one process-wide instance of T, created on first use. T's constructor must not ask
    for its own type. Not for the audio thread. */
template <typename T>
T* get()
{
    using S = Detail::Slot<T>;

    if (! S::exitHookRegistered.exchange (true))
        std::atexit (&S::atExit);

    Detail::SpinGuard guard (S::busy);

    if (auto* existing = S::instance.load())
        return existing;

    auto* created = new T();
    S::instance.store (created);
    ShutdownDeleter::add (std::make_shared<DeleterObject<T>> (&S::instance));
    return created;
}

/** The instance if it exists, without creating it. */
template <typename T>
T* getIfExists()
{
    return Detail::Slot<T>::instance.load();
}

} // namespace Kelo::Singleton
