/*
 * Holds the list operations that renderers combine on a RenderOutput: clear, trim to a span,
 * append, shift, sort and a playable-length test. Sorting always goes through one ordering that
 * puts starts which are not numbers last, and it is stable.
 */
#include "engine/sequencer/modifiers/RenderOutput.h"

#include <cmath>

namespace Kelo::Sequencer::Modifiers
{
void RenderOutput::clear()
{
    start = 0.0;
    length = 0.0;
    clearLists();
}

void RenderOutput::clearLists()
{
    events.clear();
    segments.clear();
    noteSegments.clear();
}

void trimToSpan (std::vector<TimedEvent>& list, const Ranges::Span<double>& span)
{
    if (span.isEmpty())
        return;

    const double s = span.start;
    const double e = span.getEnd();

    // Keeps only entries whose start lies in [s, e), so an entry starting exactly at the span's
    // end is dropped.
    list.erase (std::remove_if (list.begin(), list.end(),
                                [s, e] (const TimedEvent& x) { return ! (s <= x.time.start && x.time.start < e); }),
                list.end());

    // Cuts lengths to the span's end and floors them at 0. With span {0, 4}, an entry at 3 of
    // length 2 becomes length 1, and a negative length becomes 0.
    for (auto& x : list)
        x.time.length = std::max (std::min (e, x.time.start + x.time.length) - x.time.start, 0.0);
}

void appendAll (RenderOutput& target, const RenderOutput& source)
{
    appendAll (target.events, source.events);
    appendAll (target.segments, source.segments);
    appendAll (target.noteSegments, source.noteSegments);
}

void trimAll (RenderOutput& out, const Ranges::Span<double>& span)
{
    trimToSpan (out.events, span);
    trimToSpan (out.segments, span);
    trimToSpan (out.noteSegments, span);
}

namespace
{
template <typename Segments>
void shiftSegments (Segments& list, double delta)
{
    for (auto& s : list)
        s.start += delta;
}

/** Ascending, with starts that are not numbers last, so the order stays strict and weak
    whatever a stored file held. */
bool startsBefore (double a, double b)
{
    // A start that is not a number never comes before anything, so two such starts count as equal.
    if (std::isnan (a))
        return false;

    return std::isnan (b) || a < b;
}

template <typename List, typename StartOf>
void sortByStart (List& list, StartOf startOf)
{
    // Stable, so entries with equal starts keep the order in which renderers appended them.
    std::stable_sort (list.begin(), list.end(),
                      [&startOf] (const auto& a, const auto& b) { return startsBefore (startOf (a), startOf (b)); });
}
} // namespace

void shiftAll (RenderOutput& out, double delta)
{
    for (auto& e : out.events)
        e.time.start += delta;

    shiftSegments (out.segments, delta);
    shiftSegments (out.noteSegments, delta);
}

namespace
{
void sortSegmentsByStart (RenderOutput& out)
{
    sortByStart (out.segments, [] (const RenderOutput::Segment& s) { return s.start; });
    sortByStart (out.noteSegments, [] (const RenderOutput::NoteSegment& s) { return s.start; });
}
} // namespace

void sortAll (RenderOutput& out)
{
    sortByStart (out.events, [] (const TimedEvent& e) { return e.time.start; });
    sortSegmentsByStart (out);
}

void sortForPlayback (RenderOutput& out)
{
    std::stable_sort (out.events.begin(), out.events.end(), [] (const TimedEvent& a, const TimedEvent& b) {
        if (startsBefore (a.time.start, b.time.start))
            return true;
        if (startsBefore (b.time.start, a.time.start))
            return false;
        // Breaks ties by end. Two notes at 2 with lengths 0 and 1 end at 2 and 3, so the
        // zero-length note goes first.
        return startsBefore (a.time.getEnd(), b.time.getEnd());
    });
    sortSegmentsByStart (out);
}

bool isPlayableLength (double length)
{
    // Rejects 0, negative values, infinities and values that are not numbers.
    return std::isfinite (length) && length > 0.0;
}

} // namespace Kelo::Sequencer::Modifiers
