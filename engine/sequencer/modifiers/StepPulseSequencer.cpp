/*
 * Implements the arpeggiator's step list. Step times are stored as fractions of the sequencer's
 * length in beats, and render scales them by that length. layoutEvenly spreads the steps over
 * those fractions. reflectFields reads and writes the fields, falling back to an older duration
 * format when loading. eraseOverlapping removes steps of one row within a span. Edits that change
 * the steps notify the broadcaster.
 */
#include "engine/sequencer/modifiers/StepPulseSequencer.h"

#include <cmath>

namespace Kelo::Sequencer::Modifiers
{
StepPulseSequencer::StepPulseSequencer()
{
    // Mode 1 with a duration of 1 gives the one-beat default length.
    duration.duration = 1.0;
    duration.mode = 1;

    PlayHead::make (playHead);
    steps.resize (1);
    layoutEvenly();
    broadcaster.notify();
}

StepPulseSequencer::StepPulseSequencer (const StepPulseSequencer& other)
    : Base (other),
      duration (other.duration),
      length (other.length),
      grid (other.grid),
      steps (other.steps)
{
    // A fresh play head, so the copy and the original never drive the same head.
    PlayHead::make (playHead);
}

OwningPointer<Base> StepPulseSequencer::clone() const
{
    return std::make_unique<StepPulseSequencer> (*this);
}

void StepPulseSequencer::layoutEvenly()
{
    const auto n = steps.size();
    if (n == 0)
        return;

    // The start uses the full share 1/n, while the length uses the gate. With 4 steps and gate
    // 0.98, starts are 0, 0.25, 0.5, 0.75, each of length 0.245.
    const double share = 1.0 / (double) n;
    double start = 0.0;

    for (auto& step : steps)
    {
        step.time.start = start;
        step.time.length = length / (double) n;
        start += share;
    }
}

void StepPulseSequencer::render (RenderOutput& out) const
{
    const double L = getLength();
    out.start = 0.0;

    // Leaves out's lists untouched and reports length 0, so a parent that adds lengths gains
    // nothing from this sequencer.
    if (! isPlayableLength (L))
    {
        out.length = 0.0;
        return;
    }

    out.length = L;
    out.events.reserve (out.events.size() + steps.size());

    for (const auto& step : steps)
    {
        if (! step.enabled)
            continue;

        auto entry = step;
        // With L = 2 beats, a step at 0.25 of length 0.245 renders at 0.5 beats, lasting 0.49.
        entry.time.start = step.time.start * L;
        entry.time.length = step.time.length * L;

        // Drops a step whose stored fraction scales to a value that is not finite.
        if (std::isfinite (entry.time.start) && std::isfinite (entry.time.length))
            out.events.push_back (entry);
    }

    // An empty step list adds no play-head segment but still reports its length.
    if (! steps.empty())
        out.segments.push_back ({ 0.0, L, playHead, true });
}

void reflectDuration (Reflector& r, Duration& duration)
{
    if (r.isLoading())
    {
        // -1 stands for no older value: only a stored value of 0 or above takes the older path and
        // skips the "Duration" child.
        double older = -1.0;
        r.addProperty ("duration", older);

        if (older >= 0.0)
        {
            duration.duration = older;
            duration.mode = 1;
            return;
        }
    }

    r.addChild ("Duration", duration);
}

void StepPulseSequencer::reflectFields (Reflector& r)
{
    reflectDuration (r, duration);
    r.addProperty ("length", length);

    ChildContainerSerializer<TimedEvents> stepList (steps, "Step");
    r.addChild ("Steps", stepList);

    // A grid below one division has no meaning: such a stored value is refused.
    int storedGrid = grid;
    r.addProperty ("grid", storedGrid);
    if (storedGrid >= 1)
        grid = storedGrid;

    // After a load, listeners learn that the steps and fields were replaced.
    if (r.isLoading())
        broadcaster.notify();
}

bool StepPulseSequencer::eraseOverlapping (const Ranges::Span<double>& span, int32_t noteNum)
{
    const auto before = steps.size();
    const double spanEnd = span.getEnd();

    steps.erase (std::remove_if (steps.begin(), steps.end(),
                                 [&] (const TimedEvent& e) {
                                     // Both bounds are strict: a step that ends exactly where the
                                     // span starts, or starts where it ends, is kept.
                                     return e.event.noteNum == noteNum
                                         && e.time.start < spanEnd
                                         && span.start < e.time.getEnd();
                                 }),
                 steps.end());

    if (steps.size() == before)
        return false;

    broadcaster.notify();
    return true;
}

} // namespace Kelo::Sequencer::Modifiers
