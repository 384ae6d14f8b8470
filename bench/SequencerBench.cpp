/*
 * Times rendering a long step pattern by itself and through a PlaybackSlot with swing applied.
 * fillPattern lays n enabled steps evenly over 64 beats on a grid of n, rows 59 to 69;
 * renderLongPattern renders into a fresh RenderOutput each iteration, while renderSwingWarpedSlot
 * re-renders the slot's cache through a ModRef to the pattern, which must outlive the slot.
 */
#include "engine/sequencer/PlaybackSlot.h"
#include "engine/sequencer/modifiers/ModRef.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace Kelo::Sequencer;

/** A pattern of n enabled steps over eleven rows, 16 bars long. */
void fillPattern (Modifiers::StepPulseSequencer& pattern, int n)
{
    pattern.duration.duration = 64.0;
    pattern.duration.mode = 1;
    pattern.grid = n;
    pattern.steps.resize ((size_t) n);
    pattern.length = 0.5;
    pattern.layoutEvenly();

    for (int i = 0; i < n; ++i)
    {
        pattern.steps[(size_t) i].enabled = true;
        pattern.steps[(size_t) i].event.noteNum = 59 + i % 11;
    }
}

void renderLongPattern (benchmark::State& state)
{
    Modifiers::StepPulseSequencer pattern;
    fillPattern (pattern, (int) state.range (0));

    for (auto _ : state)
    {
        Modifiers::RenderOutput out;
        pattern.render (out);
        benchmark::DoNotOptimize (out.events.data());
    }
}
BENCHMARK (renderLongPattern)->Arg (1000);

void renderSwingWarpedSlot (benchmark::State& state)
{
    Modifiers::StepPulseSequencer pattern;
    fillPattern (pattern, (int) state.range (0));

    PlaybackSlot slot;
    slot.clip.mod = std::make_unique<Modifiers::ModRef> (&pattern);
    // Warp from swing amount 0.75 and period index 0.
    const SwingWarp warp { SwingWarp::amountFor (0.75f), SwingWarp::periodFor (0) };

    for (auto _ : state)
    {
        slot.render (warp);
        benchmark::DoNotOptimize (slot.cache.events.data());
    }
}
BENCHMARK (renderSwingWarpedSlot)->Arg (1000);

} // namespace
