/*
 * Checks the pure note-move helpers without any editor: move shifts a note by fractions of the
 * width and height, and resizeEnd and resizeStart drag one edge while the other stays put. Each
 * test feeds a table of cases built with the local at helper through one helper, and compares
 * start, length or row. With snap, starts and ends land on multiples of 1/N, where N is the step
 * count; without it, spans are clamped to the pattern and to a length of at least 0.01.
 */
#include "ui/editor/pianoroll/PianoRoll.h"

#include <gtest/gtest.h>

using namespace Kelo;
namespace Moves = GUI::Plugins::OrvexArp::NoteMoves;

namespace
{
// Builds a bare note spanning start to start + length on the given row; 64 sits in the middle of
// the 59 to 69 range the row cases use.
Sequencer::TimedEvent at (double start, double length, int row = 64)
{
    Sequencer::TimedEvent e;
    e.time = { start, length };
    e.event.noteNum = row;
    return e;
}

// One row of a span table: the note before, the drag, the snap setting and step count, and the
// expected span.
struct SpanCase
{
    const char* what;
    double start, length; // before
    double u;             // horizontal offset, fraction of the width
    bool snap;
    int steps;
    double expectedStart, expectedLength;
};

// The 1e-12 tolerance allows only floating-point rounding, since every expected value is worked
// exactly by hand.
void expectSpan (const Sequencer::TimedEvent& e, const SpanCase& c)
{
    EXPECT_NEAR (e.time.start, c.expectedStart, 1e-12) << c.what;
    EXPECT_NEAR (e.time.length, c.expectedLength, 1e-12) << c.what;
}
} // namespace

TEST (NoteMoves, MoveSnapsHalvesAwayFromZeroAndKeepsNotesInsideThePattern)
{
    // Worked by hand: s = start + u; with snap round (s x N) / N, halves away from zero.
    const SpanCase cases[] = {
        { "free move", 0.25, 0.25, 0.1, false, 4, 0.35, 0.25 },
        { "snap: 1.5 steps rounds up to 2", 0.25, 0.25, 0.125, true, 4, 0.5, 0.25 },
        { "snap: 1.4 steps rounds down to 1", 0.25, 0.25, 0.1, true, 4, 0.25, 0.25 },
        { "snap: -0.5 steps rounds away from zero, stops at 0 with its length", 0.25, 0.25, -0.375, true, 4, 0.0, 0.25 },
        { "snap: far left stops at 0 with its length", 0.1, 0.3, -0.9, true, 4, 0.0, 0.3 },
        { "snap: past the end stays on the last step", 0.5, 0.25, 0.5, true, 4, 0.75, 0.25 },
        { "free: left of the start is cut off", 0.1, 0.3, -0.2, false, 4, 0.0, 0.2 },
        { "free: cut to at least 0.01", 0.1, 0.3, -0.9, false, 4, 0.0, 0.01 },
        { "free: 0.3 long at 0.8 is cut to 0.2", 0.2, 0.3, 0.6, false, 4, 0.8, 0.2 },
        { "free: a start of 1 or more becomes 0.99 long 0.01", 0.2, 0.3, 0.9, false, 4, 0.99, 0.01 },
        { "snap: a note ending on the end keeps its length", 0.0, 0.25, 0.74, true, 4, 0.75, 0.25 },
    };

    // Vertical offset 0 keeps each case on the time axis. As an example, "snap: -0.5 steps" gives
    // s = 0.25 - 0.375 = -0.125; -0.125 × 4 = -0.5 rounds away from zero to -1, giving -0.25,
    // which is clamped to 0 with the 0.25 length kept.
    for (const auto& c : cases)
        expectSpan (Moves::move (at (c.start, c.length), c.u, 0.0, c.snap, c.steps), c);
}

TEST (NoteMoves, RowsFollowTenthsOfTheHeightAndStayInsideTheRange)
{
    struct Case
    {
        // The expected rows match w × 10 rounded down and then held inside 59 to 69: 0.09 gives
        // 0.9, which is row 64 again; -0.001 gives -0.01, which is one row down.
        int row;
        double w;
        int expected;
    } const cases[] = {
        { 59, 0.0, 59 }, { 60, 0.0, 60 }, { 61, 0.0, 61 }, { 62, 0.0, 62 }, { 63, 0.0, 63 }, { 64, 0.0, 64 },
        { 65, 0.0, 65 }, { 66, 0.0, 66 }, { 67, 0.0, 67 }, { 68, 0.0, 68 }, { 69, 0.0, 69 },
        { 64, -0.001, 63 }, // the slightest drag down is a row down
        { 64, 0.09, 64 },   // up only after a tenth
        { 64, 0.1, 65 },
        { 64, 1.0, 69 },
        { 69, 0.5, 69 },
        { 64, -1.0, 59 },
        { 59, -0.01, 59 },
    };

    // Horizontal offset 0 and snap off, so only the row can change; 64 + 1.0 × 10 = 74 is held at
    // 69.
    for (const auto& c : cases)
        EXPECT_EQ (Moves::move (at (0.25, 0.25, c.row), 0.0, c.w, false, 4).event.noteNum, c.expected)
            << "row " << c.row << " w " << c.w;
}

TEST (NoteMoves, RightEdgeKeepsTheStartAndSnapsTheEndAtLeastAStepAfterTheStart)
{
    const SpanCase cases[] = {
        { "free grow", 0.25, 0.25, 0.1, false, 16, 0.25, 0.35 },
        { "free: below 0.01 gives 0.01", 0.25, 0.25, -0.3, false, 16, 0.25, 0.01 },
        { "free: the end stops at the pattern end", 0.25, 0.25, 0.7, false, 16, 0.25, 0.75 },
        { "snap: 8.48 steps ends on step 8", 0.25, 0.25, 0.03, true, 16, 0.25, 0.25 },
        { "snap: 8.5 steps ends on step 9", 0.25, 0.25, 0.03125, true, 16, 0.25, 0.3125 },
        { "snap: never shorter than a step", 0.25, 0.25, -0.25, true, 16, 0.25, 0.0625 },
    };

    // With 16 steps, 0.5 + 0.03125 = 0.53125 is 8.5 steps, which rounds to 9 and gives an end of
    // 0.5625 and a length of 0.3125. An end dragged back to 0.25 is raised to start + 1/16, so the
    // length becomes 0.0625.
    for (const auto& c : cases)
        expectSpan (Moves::resizeEnd (at (c.start, c.length), c.u, c.snap, c.steps), c);
}

TEST (NoteMoves, LeftEdgeKeepsTheEndAndSnapsTheStart)
{
    const SpanCase cases[] = {
        { "free shrink", 0.25, 0.25, 0.1, false, 4, 0.35, 0.15 },
        { "free: at least 0.01 before the end", 0.25, 0.25, 0.3, false, 4, 0.49, 0.01 },
        { "free: stops at the pattern start", 0.25, 0.25, -0.5, false, 4, 0.0, 0.5 },
        { "snap: start on the nearest step", 0.25, 0.25, -0.2, true, 4, 0.0, 0.5 },
        { "snap: at least one step before the end", 0.25, 0.25, 0.3, true, 4, 0.25, 0.25 },
    };

    // In "snap: at least one step before the end", 0.25 + 0.3 = 0.55 is 2.2 steps, which rounds to
    // 2 and gives 0.5, the end itself. The start is then pulled back one step to 0.25.
    for (const auto& c : cases)
        expectSpan (Moves::resizeStart (at (c.start, c.length), c.u, c.snap, c.steps), c);
}
