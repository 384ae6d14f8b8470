/*
 * Reports changes to a connector's normalised value by comparing it, on each shared-timer tick,
 * with the value last reported.
 */
#include "frame/parameters/ParameterListener.h"

namespace Kelo::Parameters
{
Listener::Listener (const Connector& watched, const CallbackFunc& cb, bool callNow)
    : connector (watched),
      callback (cb),
      timer (Events::SharedTimer::get(), CallbackFunc ([this] { poll(); }), false)
{
    lastValue = connector.getValue();

    if (callNow)
        callback();
}

void Listener::poll()
{
    const float now = connector.getValue();

    // Both comparisons fail for equal values and for NaN, so neither case leads to a call.
    if (! (now < lastValue) && ! (now > lastValue))
        return;

    lastValue = now;
    callback();
}

} // namespace Kelo::Parameters
