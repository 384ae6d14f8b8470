/*
 * Repeats each timed-steps list end to end until it fills the loop, and keeps the lists'
 * sequencers in step with the loop's bars. The constructors bind the loop time's bar callback to
 * this object, so a copy rebuilds itself and not the original. render picks the soloed lists. fill
 * appends shifted copies of a single render of one list, gives list i's events channel i (list 0
 * keeps its own), and keeps only entries that start inside the loop. rebuildBar finds each list's
 * sequencers that start inside the edited bar and resizes them to one per beat.
 */
#include "engine/sequencer/modifiers/EventsContainer.h"

#include <algorithm>

namespace Kelo::Sequencer::Modifiers
{
EventsContainer::EventsContainer()
{
    bindLoopTime();
}

EventsContainer::EventsContainer (const EventsContainer& other)
    : Cloneable<Base, EventsContainer> (other),
      loopTime (other.loopTime)
{
    sequences.reserve (other.sequences.size());

    for (const auto& s : other.sequences)
        sequences.push_back (s != nullptr ? std::make_unique<TimedSteps> (*s) : nullptr);

    // Binds again after copying loopTime, whose copied onBarChange still points at other.
    bindLoopTime();
}

void EventsContainer::bindLoopTime()
{
    loopTime.onBarChange = [this] (int32_t index, Bar previous, Bar next) { rebuildBar (index, previous, next); };
}

void EventsContainer::fill (const TimedSteps& steps, double loopLength, size_t index, RenderOutput& out) const
{
    // Written as a negated test so that a NaN length is rejected too.
    if (! (loopLength > 0.0))
        return;

    // Every pass renders the same list, so one render is repeated.
    RenderOutput pass;
    steps.render (pass);

    if (index > 0)
        for (auto& e : pass.events)
            e.event.channel = (int32_t) index;

    const double passLength = pass.length;
    const size_t passEntries = pass.events.size() + pass.segments.size() + pass.noteSegments.size();
    double sum = 0.0;
    size_t appended = 0;

    // Takes each entry by value, so the pass stays intact for later repeats. startOf returns a
    // reference to the start field, which is read and then rewritten.
    auto appendStarting = [loopLength] (auto& target, const auto& source, double offset, auto startOf) {
        for (auto x : source)
        {
            const double s = startOf (x) + offset;
            if (0.0 <= s && s < loopLength)
            {
                startOf (x) = s;
                target.push_back (std::move (x));
            }
        }
    };

    for (int passes = 0; passes < maxFillPasses; ++passes)
    {
        appendStarting (out.events, pass.events, sum, [] (auto& e) -> auto& { return e.time.start; });
        appendStarting (out.segments, pass.segments, sum, [] (auto& s) -> auto& { return s.start; });
        appendStarting (out.noteSegments, pass.noteSegments, sum, [] (auto& s) -> auto& { return s.start; });

        appended += passEntries;
        // Example: with loopLength 4 and passLength 1.5, passes start at 0, 1.5 and 3. Entries of
        // the third pass starting at 1 or later land at 4 or beyond and are dropped. sum reaches
        // 4.5, which ends the loop.
        sum += passLength;

        // A list of no length can never fill the loop: it plays once.
        if (! isPlayableLength (passLength) || sum >= loopLength || appended >= maxFillEntries)
            break;
    }
}

void EventsContainer::render (RenderOutput& out) const
{
    const double L = loopTime.getLength();

    const bool anySolo = std::any_of (sequences.begin(), sequences.end(),
                                      [] (const auto& s) { return s != nullptr && s->solo; });

    for (size_t i = 0; i < sequences.size(); ++i)
    {
        const auto& steps = sequences[i];
        if (steps != nullptr && (! anySolo || steps->solo))
            fill (*steps, L, i, out);
    }

    out.start = 0.0;
    out.length = L;
}

void EventsContainer::reflectFields (Reflector& r)
{
    ChildContainerSerializer<OwnedVector<TimedSteps>> list (sequences, "Sequence");
    r.addChild ("Sequences", list);
    r.addChild ("LoopTime", loopTime);

    if (r.isLoading())
        broadcaster.notify();
}

void EventsContainer::rebuildBar (int32_t index, Bar previous, Bar next)
{
    if (! next.isValid() || next.num > maxRebuiltBeats)
        return;

    const int32_t previousBeats = std::clamp (previous.num, 0, maxRebuiltBeats);
    const double barStart = loopTime.getLengthBefore (index);
    const double barEnd = std::max (barStart + previous.getLength(), barStart);

    for (auto& steps : sequences)
    {
        if (steps == nullptr)
            continue;

        auto& list = steps->sequences;
        const auto count = (int32_t) list.size();

        // The sequencers of the changed bar are those whose start lies inside it.
        int32_t first = -1;
        int32_t last = -1;
        double t = 0.0;

        // t is where sequencer i starts; a null entry takes no time.
        for (int32_t i = 0; i < count; ++i)
        {
            if (barStart <= t && t < barEnd)
            {
                if (first < 0)
                    first = i;
                last = i;
            }

            if (list[(size_t) i] != nullptr)
                t += list[(size_t) i]->getLength();
        }

        // When no sequencer starts inside the bar, the rebuild works at the end of the list.
        if (first < 0)
            first = last = count;

        // Example: going from 4/4 to 3/4 with the bar's sequencers at 4 to 7 erases index 7 (from
        // 4+3 up to 4+4).
        if (next.num < previousBeats)
        {
            // Also for the bar at the end of the list: never past the sequencers there are.
            const auto from = std::min (first + next.num, count);
            const auto to = std::min (first + previousBeats, count);
            list.erase (list.begin() + from, list.begin() + to);
        }
        else if (next.num > previousBeats)
        {
            // New sequencers go after the bar's last one, or at the end of the list when the bar
            // had none.
            const auto at = std::min (last + 1, (int32_t) list.size());
            for (int32_t k = 0; k < next.num - previousBeats; ++k)
                list.insert (list.begin() + at, std::make_unique<StepPulseSequencer>());
        }

        // Pads when the list still ends short of the bar, for example when a bar at the end has
        // fewer sequencers than beats.
        while ((int32_t) list.size() < first + next.num)
            list.push_back (std::make_unique<StepPulseSequencer>());

        for (int32_t i = first; i < first + next.num; ++i)
        {
            auto& sequencer = list[(size_t) i];
            if (sequencer == nullptr)
                sequencer = std::make_unique<StepPulseSequencer>();

            // A beat of a /8 bar is 4/8 = 0.5 quarter-note beats. Mode 1 makes that duration the
            // sequencer's length.
            sequencer->duration.duration = 4.0 / (double) next.denum;
            sequencer->duration.mode = 1;
        }

        // Each list is notified once, after its whole rebuild.
        steps->broadcaster.notify();
    }
}

} // namespace Kelo::Sequencer::Modifiers
