#pragma once

#include "core/Atomic.h"
#include "core/events/Broadcaster.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace Kelo::Events
{
/** The process-wide 10 ms message-thread timer that polls every value listener. */
class SharedTimer final : private juce::Timer
{
public:
    SharedTimer();
    ~SharedTimer() override;

    static SharedTimer& get();

    Broadcaster broadcaster;

private:
    void timerCallback() override;
};

/** A timer of its own period; the owner starts it. */
class TimerCallback final : public juce::Timer
{
public:
    explicit TimerCallback (const CallbackFunc& cb, bool callNow = false);
    ~TimerCallback() override;

    CallbackFunc callback;

private:
    void timerCallback() override;
};

/** Polls a 32-bit flag written by another thread; calls back when it differs from the last
    value seen (which starts at 0, so a flag already set reports at the first tick). */
class AtomicFlagListener
{
public:
    AtomicFlagListener (const std::atomic<int32_t>* watched, const CallbackFunc& cb);

private:
    void poll();

    const std::atomic<int32_t>* flag;
    int32_t last = 0;
    CallbackFunc callback;
    Listener timer;
};

namespace Detail
{
template <typename T>
bool sameValue (const T& a, const T& b)
{
    if constexpr (std::is_floating_point_v<T>)
        return ! (a < b) && ! (a > b); // NaN on either side counts as unchanged
    else
        return a == b;
}
} // namespace Detail

/** Calls back on the message thread when a watched atomic changes. */
template <typename T>
class AtomicListener
{
public:
    template <typename AtomicType>
    AtomicListener (const AtomicType& watched, const CallbackFunc& cb, bool callNow)
        : callback (cb),
          listener (SharedTimer::get(), CallbackFunc ([this] { check(); }), false)
    {
        cached = watched.load();

        if (callNow)
            callback();

        const auto* source = &watched;
        check = CallbackFunc ([this, source] {
            const T now = source->load();
            if (Detail::sameValue (now, cached))
                return;
            cached = now;
            callback();
        });
    }

    AtomicListener (const AtomicListener&) = delete;
    AtomicListener& operator= (const AtomicListener&) = delete;

private:
    CallbackFunc callback;
    CallbackFunc check;
    T cached {};
    Listener listener;
};

namespace ValueListenerDetails
{
struct Base
{
    virtual ~Base() = default;
};

/** Polls a plain field written on the message thread. */
template <typename T>
class Listener final : public Base
{
public:
    Listener (const T& value, const CallbackFunc& cb) : watched (&value), callback (cb)
    {
        timer.callback = CallbackFunc ([this] { poll(); });
        SharedTimer::get().broadcaster.add (timer);
        cached = *watched;
    }

private:
    void poll()
    {
        if (*watched == cached)
            return;
        cached = *watched;
        callback();
    }

    const T* watched;
    CallbackFunc callback;
    T cached {};
    Events::Listener timer;
};
} // namespace ValueListenerDetails

/** A polled listener on a plain field; the callback runs once now, then on every change. */
template <typename T>
std::unique_ptr<ValueListenerDetails::Base> createValueListener (const T& value, const CallbackFunc& cb)
{
    auto l = std::make_unique<ValueListenerDetails::Listener<T>> (value, cb);
    cb();
    return l;
}

} // namespace Kelo::Events

namespace Kelo
{
using Events::AtomicListener;
}
