#include "tests/support/MessageLoop.h"

#include "core/events/SharedTimer.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace juce
{
// JUCE's own dispatch step (defined in its Linux message loop); tests drive the loop with it
// because the product is built without modal loops.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace Kelo::Test
{
bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    for (;;)
    {
        if (condition())
            return true;

        if (std::chrono::steady_clock::now() >= deadline)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}

void runMessageLoopFor (int milliseconds)
{
    runMessageLoopUntil ([] { return false; }, milliseconds);
}

bool dispatchPendingMessages (int timeoutMs)
{
    // Shared: the marker may run after this call gave up.
    auto reached = std::make_shared<std::atomic<bool>> (false);
    if (! juce::MessageManager::callAsync ([reached] { reached->store (true); }))
        return false;

    return runMessageLoopUntil ([&reached] { return reached->load(); }, timeoutMs);
}

void pollListenersNow()
{
    dispatchPendingMessages();
    Events::SharedTimer::get().broadcaster.notify();
    dispatchPendingMessages();
}

} // namespace Kelo::Test
