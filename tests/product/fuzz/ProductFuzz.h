#pragma once

// What the fuzz targets of the product's stored forms share: a product processor as the
// host holds it, and the invariants a state keeps whatever was loaded into it.

#include "frame/processor/Processor.h"
#include "product/State.h"
#include "tests/support/fuzz/Fuzz.h"

namespace Kelo::Test
{
/** The product state inside the plug-in frame: the host state's reader and writer, without the
    engine and synthesizer that do not take part in them. */
struct ProductProcessor : Audio::Plugin::Processor<Audio::Plugins::OrvexArp::State>
{
    ~ProductProcessor() override { cancelPendingRestore(); }
};

/** What any load leaves true: patterns to play, one slot each, the player's notes MIDI notes. */
inline void checkState (Audio::Plugins::OrvexArp::State& state)
{
    const auto& live = state.livePatterns;
    if (live.patterns.empty() || live.live.slots.size() != live.patterns.size())
        Fuzz::fail ("a load left no patterns, or slots that do not match them");

    for (const auto& e : state.midiPlayer.slot.cache.events)
        if (e.event.noteNum < 0 || e.event.noteNum > 127)
            Fuzz::fail ("the player plays a note outside 0 to 127");
}

} // namespace Kelo::Test
