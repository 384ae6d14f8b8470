#include "engine/sequencer/LiveSlots.h"

#include "core/realtime/GarbageCollector.h"
#include "engine/sequencer/modifiers/RenderOutput.h"

namespace Kelo::Sequencer
{
std::shared_ptr<LiveSlots> LiveSlots::create()
{
    auto live = std::make_shared<LiveSlots>();
    Events::GarbageCollector::get().add (live);
    return live;
}

bool LiveSlots::post (const juce::MidiMessage& message)
{
    // Only short messages: the audio thread copies them, which must never reach the heap.
    if (message.getRawDataSize() > 3)
        return false;

    while (queueLock.exchange (true, std::memory_order_acquire)) {}

    const bool accepted = queueCount < queueCapacity;
    if (accepted)
        queue[(size_t) queueCount++] = message;

    queueLock.store (false, std::memory_order_release);
    return accepted;
}

void LiveSlots::reflect (Reflector& r)
{
    bool on = enable.load();
    double grid = quantize.load();
    r.addProperty ("enable", on);
    r.addProperty ("quantize", grid);

    if (r.isLoading())
    {
        enable.store (on);
        if (Modifiers::isPlayableLength (grid))
            quantize.store (grid);
    }
}

} // namespace Kelo::Sequencer
