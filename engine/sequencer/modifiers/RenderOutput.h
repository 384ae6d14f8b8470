#pragma once

#include "core/ranges/Span.h"
#include "engine/sequencer/NoteEvent.h"
#include "engine/sequencer/PatternData.h"
#include "engine/sequencer/PlayHead.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Kelo::Sequencer::Modifiers
{
/** A stretch of the timeline during which one shared object is driven. */
template <typename Object>
struct SegmentOf
{
    double start = 0.0;
    double length = 0.0;
    std::shared_ptr<Object> object;
    /** The player only uses active segments; every segment a modifier adds is active. */
    bool active = true;
};

/** What one render produces: a timeline in quarter-note beats from 0 to length. Built on the
    message thread; the audio thread reads only copies published through the playback slots. */
struct RenderOutput
{
    /** Drives a play head. */
    using Segment = SegmentOf<PlayHead>;
    /** Carries a switch marker. */
    using NoteSegment = SegmentOf<PatternData>;

    double start = 0.0;
    double length = 0.0;
    std::vector<TimedEvent> events;
    std::vector<Segment> segments;
    std::vector<NoteSegment> noteSegments;

    /** Empties the three lists (releasing the segments' objects) and zeroes start and length. */
    void clear();
    /** Empties the three lists; start and length stay. */
    void clearLists();
};

/** Removes every entry or segment that starts outside [span start, span end), then cuts the
    rest to end by the span's end. Starts are not moved. An empty span leaves the list alone. */
void trimToSpan (std::vector<TimedEvent>& list, const Ranges::Span<double>& span);

template <typename Object>
void trimToSpan (std::vector<SegmentOf<Object>>& list, const Ranges::Span<double>& span)
{
    if (span.isEmpty())
        return;

    const double s = span.start;
    const double e = span.getEnd();

    list.erase (std::remove_if (list.begin(), list.end(),
                                [s, e] (const auto& x) { return ! (s <= x.start && x.start < e); }),
                list.end());

    for (auto& x : list)
        x.length = std::max (std::min (e, x.start + x.length) - x.start, 0.0);
}

/** Appends copies of every entry of source, in order (segments share their objects). */
template <typename T>
void appendAll (std::vector<T>& target, const std::vector<T>& source)
{
    target.reserve (target.size() + source.size());
    target.insert (target.end(), source.begin(), source.end());
}

/** The three lists of source appended to those of target. */
void appendAll (RenderOutput& target, const RenderOutput& source);

/** Trims the three lists to the span. */
void trimAll (RenderOutput& out, const Ranges::Span<double>& span);

/** Adds delta to the start of every entry and every segment of the three lists. */
void shiftAll (RenderOutput& out, double delta);

/** Orders the three lists by start, ascending; equal starts keep their order. */
void sortAll (RenderOutput& out);

/** sortAll, with entries of equal start ordered by end: a note that ends where another
    starts always comes before it, also when it has no length. */
void sortForPlayback (RenderOutput& out);

/** Whether a timeline length can be played: finite and above 0. */
bool isPlayableLength (double length);

} // namespace Kelo::Sequencer::Modifiers
