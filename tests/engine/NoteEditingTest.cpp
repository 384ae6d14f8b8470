/*
 * Tests for note editing on TimedEvents: resolving overlaps between notes on one row, snapping a
 * span to a grid, and erasing the notes a span touches in a StepPulseSequencer. Table-driven cases
 * run each input through the function and compare the resulting spans in list order.
 */
#include "RenderExpect.h"
#include "engine/sequencer/GridSnap.h"
#include "engine/sequencer/NoteEvent.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Kelo;
using namespace Kelo::Sequencer;

namespace
{
/** A note on row 64 unless another is given. */
TimedEvent noteOnRow (double start, double length, int noteNum = 64)
{
    return Check::entry (start, length, noteNum);
}

using Spans = std::vector<Ranges::Span<double>>;

// Spans are collected in list order, so the comparisons also check that the functions keep the
// order of the survivors.
Spans spansOf (const TimedEvents& events)
{
    Spans s;
    for (const auto& e : events)
        s.push_back (e.time);
    return s;
}
} // namespace

TEST (ResolveOverlaps, NoteThatStartsFirstKeepsItsPlace)
{
    struct Case
    {
        const char* what;
        TimedEvents before;
        Spans after;
    };

    // The later-starting note on a row is moved to the earlier one's end, keeping its own end,
    // e.g. 0.25 + 0.5 becomes 0.5 + 0.25; a note that would end up with nothing left is removed,
    // and a note of length 0.0005 is removed even with nothing to overlap.
    const Case cases[] = {
        { "later note is cut behind the first", { noteOnRow (0.0, 0.5), noteOnRow (0.25, 0.5) }, { { 0.0, 0.5 }, { 0.5, 0.25 } } },
        { "order in the list does not matter", { noteOnRow (0.25, 0.5), noteOnRow (0.0, 0.5) }, { { 0.5, 0.25 }, { 0.0, 0.5 } } },
        { "a note inside another vanishes", { noteOnRow (0.0, 1.0), noteOnRow (0.25, 0.25) }, { { 0.0, 1.0 } } },
        { "same start: the earlier in the list stays", { noteOnRow (0.0, 0.5), noteOnRow (0.0, 0.75) }, { { 0.0, 0.5 }, { 0.5, 0.25 } } },
        { "touching notes are left alone", { noteOnRow (0.5, 0.5), noteOnRow (0.0, 0.5) }, { { 0.5, 0.5 }, { 0.0, 0.5 } } },
        { "different rows never meet", { noteOnRow (0.0, 1.0, 64), noteOnRow (0.25, 0.25, 63) }, { { 0.0, 1.0 }, { 0.25, 0.25 } } },
        { "tiny notes go even alone", { noteOnRow (0.0, 0.0005), noteOnRow (0.5, 0.001) }, { { 0.5, 0.001 } } },
        { "three in a chain", { noteOnRow (0.0, 0.5), noteOnRow (0.25, 0.5), noteOnRow (0.5, 0.5) },
          { { 0.0, 0.5 }, { 0.5, 0.25 }, { 0.75, 0.25 } } },
    };

    for (const auto& c : cases)
    {
        auto events = c.before;
        events.resolveOverlaps();
        EXPECT_EQ (spansOf (events), c.after) << c.what;
    }
}

TEST (SnapToGrid, StartAndEndGoToTheNearestDivision)
{
    struct Case
    {
        int divisions;
        Ranges::Span<double> before;
        bool snapStart;
        bool snapEnd;
        Ranges::Span<double> after;
    };

    // With 4 divisions the grid step is 0.25: {0.3, 0.2} snaps start to 0.25 and end 0.5 stays; a
    // span whose snapped end would meet its start keeps one step; with 8 divisions 0.3125 × 8 =
    // 2.5 rounds up to 3, giving 0.375; with snapEnd off the start snaps and the length is kept;
    // zero or negative divisions leave the span unchanged.
    const Case cases[] = {
        { 4, { 0.3, 0.2 }, true, true, { 0.25, 0.25 } },
        { 4, { 0.9, 0.3 }, true, true, { 0.75, 0.5 } },   // a note never starts at the end
        { 4, { 0.3, 0.05 }, true, true, { 0.25, 0.25 } }, // keeps one division
        { 4, { 0.3, 0.3 }, false, true, { 0.3, 0.2 } },
        { 4, { 0.3, 0.01 }, false, true, { 0.3, 0.2 } },  // end at the snapped start + one division
        { 8, { 0.3125, 0.1 }, true, true, { 0.375, 0.125 } }, // halves away from zero
        { 4, { 0.3, 0.3 }, true, false, { 0.25, 0.3 } },
        { 4, { 0.3, 0.3 }, false, false, { 0.25, 0.3 } },
        { 4, { -0.4, 0.2 }, true, true, { 0.0, 0.25 } },
        { 0, { 0.3, 0.2 }, true, true, { 0.3, 0.2 } },    // no grid: left as it is
        { -2, { 0.3, 0.2 }, true, true, { 0.3, 0.2 } },
    };

    for (const auto& c : cases)
    {
        auto span = c.before;
        snapToGrid (c.divisions, span, c.snapStart, c.snapEnd);
        // A tolerance is used because grid multiples such as 0.3 are not exact in binary floating
        // point.
        EXPECT_NEAR (span.start, c.after.start, 1e-12) << c.divisions << " " << c.before.start << " " << c.before.length;
        EXPECT_NEAR (span.length, c.after.length, 1e-12) << c.divisions << " " << c.before.start << " " << c.before.length;
    }
}

TEST (EraseOverlapping, RemovesOverlappingNotesOfOneRowAndNotifiesOnce)
{
    Modifiers::StepPulseSequencer s;
    s.steps = { noteOnRow (0.25, 0.5, 64), noteOnRow (0.0, 0.5, 64), noteOnRow (0.5, 0.1, 63), noteOnRow (0.7, 0.2, 64) };

    int notified = 0;
    Events::Listener listener;
    listener.callback = [&notified] { ++notified; };
    s.broadcaster.add (listener);

    // On row 64 the span [0.5, 0.501) lies inside only the note at 0.25; the note at 0.0 ends at
    // 0.5 and just touches it, the row 63 note is skipped, and one removal notifies once.
    EXPECT_TRUE (s.eraseOverlapping ({ 0.5, 0.001 }, 64));
    EXPECT_EQ (notified, 1);
    EXPECT_EQ (spansOf (s.steps), (Spans { { 0.0, 0.5 }, { 0.5, 0.1 }, { 0.7, 0.2 } }));

    // Nothing on row 64 reaches 0.95 and no note sits on row 60, so both calls return false and do
    // not notify.
    EXPECT_FALSE (s.eraseOverlapping ({ 0.95, 0.01 }, 64));
    EXPECT_FALSE (s.eraseOverlapping ({ 0.5, 0.3 }, 60));
    EXPECT_EQ (notified, 1);

    // A span of no length still erases the note it falls inside.
    EXPECT_TRUE (s.eraseOverlapping ({ 0.8, 0.0 }, 64));
    // The point 0.8 lies inside the note from 0.7 to 0.9, which is removed, leaving two notes.
    EXPECT_EQ (s.steps.size(), 2u);
}
