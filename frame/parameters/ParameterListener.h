#pragma once

#include "core/events/SharedTimer.h"
#include "frame/parameters/Connector.h"

namespace Kelo::Parameters
{
/** Polls a parameter on the shared 10 ms timer and calls back when its normalised value
    has changed since the last report (several changes between two ticks make one call; a
    NaN value never does). Message thread. */
class Listener
{
public:
    Listener (const Connector& watched, const CallbackFunc& cb, bool callNow);

    Listener (const Listener&) = delete;
    Listener& operator= (const Listener&) = delete;

private:
    void poll();

    Connector connector;
    CallbackFunc callback;
    float lastValue = 0.0f;
    // Last, so that it is unregistered before the callback and the connector go.
    Events::Listener timer;
};

} // namespace Kelo::Parameters
