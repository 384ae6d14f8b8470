#pragma once

#include <functional>

namespace Kelo::Test
{
/** Runs the message loop on the calling (message) thread until condition holds or timeoutMs
    has passed. Returns whether the condition held. */
bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs = 10000);

/** Runs the message loop for the given time. */
void runMessageLoopFor (int milliseconds);

/** Dispatches every message posted before the call, in order (the queue is first in, first
    out: a marker posted now runs after all of them). False if they took over timeoutMs. */
bool dispatchPendingMessages (int timeoutMs = 10000);

/** Runs the shared 10 ms poll of every value listener once, as its timer would, between two
    dispatches of the pending messages: what changed before the call has reached the
    listeners, and what they posted has run. No waiting on the clock. */
void pollListenersNow();

} // namespace Kelo::Test
