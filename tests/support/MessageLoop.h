#pragma once

#include <functional>

namespace Kelo::Test
{
/** Runs the message loop on the calling (message) thread until condition holds or timeoutMs
    has passed. Returns whether the condition held. */
bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs = 2000);

/** Runs the message loop for the given time. */
void runMessageLoopFor (int milliseconds);

} // namespace Kelo::Test
