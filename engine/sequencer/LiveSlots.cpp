/*
 * Creates the shared switching record so the garbage collector holds it, and stores or loads its
 * enable switch and quantize grid.
 */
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

void LiveSlots::reflect (Reflector& r)
{
    // The atomics are copied into plain values for the reflector and written back only when
    // loading.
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
