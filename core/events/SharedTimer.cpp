/*
 * The shared timer notifies its broadcaster every 10 ms, and each registered Listener's callback
 * runs on that tick. AtomicFlagListener hooks its poll into that broadcaster through a member
 * Listener. TimerCallback is a separate timer that its owner starts with its own period.
 */
#include "core/events/SharedTimer.h"

#include "core/Singleton.h"

namespace Kelo::Events
{
SharedTimer::SharedTimer()
{
    startTimer (10);
}

SharedTimer::~SharedTimer()
{
    stopTimer();
}

SharedTimer& SharedTimer::get()
{
    return *Singleton::get<SharedTimer>();
}

void SharedTimer::timerCallback()
{
    broadcaster.notify();
}

Listener::Listener (SharedTimer& timer, const CallbackFunc& cb, bool callNow) : callback (cb)
{
    // Registration comes before the optional first call, so the listener is already on the timer
    // when the callback first runs.
    timer.broadcaster.add (*this);

    if (callNow)
        callback();
}

TimerCallback::TimerCallback (const CallbackFunc& cb, bool callNow) : callback (cb)
{
    if (callNow)
        callback();
}

TimerCallback::~TimerCallback()
{
    stopTimer();
}

void TimerCallback::timerCallback()
{
    callback();
}

AtomicFlagListener::AtomicFlagListener (const std::atomic<int32_t>* watched, const CallbackFunc& cb)
    : flag (watched), callback (cb), timer (SharedTimer::get(), CallbackFunc ([this] { poll(); }), false)
{
}

void AtomicFlagListener::poll()
{
    const auto now = flag->load (std::memory_order_relaxed);
    // Only a difference from the last seen value is reported, so a flag that goes 1, 0, 1 between
    // two ticks triggers no callback.
    if (now == last)
        return;
    last = now;
    callback();
}

} // namespace Kelo::Events
