/*
 * Drives mouse gestures on the piano roll through the fixture's press, drag, release and
 * double-click helpers, and checks the selection, the notes and the undo history. Positions come
 * from the roll's size through at, atNote and offset, so every expected value is a fraction worked
 * from the step count and tenths of the height. The tests cover click and Shift-click selection,
 * group and free moves, edge resizes, Alt copies, velocity drags, the lasso, pencil strokes,
 * double-clicks and a pattern switch during a drag. Each tool writes a whole gesture as one step
 * named "Piano Roll", while a press that changes nothing stores none.
 */
#include "tests/ui/editor/pianoroll/EditorTestSupport.h"

using namespace Kelo;
using namespace Kelo::Test;

using PianoRollGestures = EditorFixture;

namespace
{
// Modifier sets for the helpers; the helpers also set the left-button flag and the global current
// modifiers.
const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
const juce::ModifierKeys alt { juce::ModifierKeys::altModifier };
const juce::ModifierKeys ctrl { juce::ModifierKeys::ctrlModifier };
} // namespace

// Notes are left in load order, not time order, so index 2 at 0.25 sits between the other two on
// screen.
TEST_F (PianoRollGestures, ClickSelectsShiftClickTogglesAndAClickOnTheSelectionKeepsIt)
{
    setNotes ({ step (0.0, 0.25, 64), step (0.5, 0.25, 66), step (0.25, 0.25, 60) });

    gesture (atNote (0), atNote (0));
    EXPECT_EQ (controller().selection, (std::vector<int> { 0 }));

    // Shift-click adds an unselected note to the selection.
    gesture (atNote (1), atNote (1), shift);
    EXPECT_EQ (controller().selection, (std::vector<int> { 0, 1 }));

    gesture (atNote (2), atNote (2), shift);
    // A second Shift-click on note 1 removes it; the selection stays ordered, giving 0 and 2.
    gesture (atNote (1), atNote (1), shift);
    EXPECT_EQ (controller().selection, (std::vector<int> { 0, 2 }));

    // A plain click on a selected note keeps the group, so it can be dragged together.
    gesture (atNote (2), atNote (2));
    EXPECT_EQ (controller().selection, (std::vector<int> { 0, 2 }));

    // A click on empty space empties it.
    gesture (at (0.9, 69), at (0.9, 69));
    EXPECT_TRUE (controller().selection.empty());
}

// Note 2 stays unselected on row 69, so the test also shows that unselected notes stay put.
TEST_F (PianoRollGestures, GroupDragMovesEverySelectedNoteAsOneUndoStep)
{
    setNotes ({ step (0.0, 0.25, 64), step (0.25, 0.25, 62), step (0.75, 0.25, 69) });
    // The setup undo step lets undo below return to these exact notes.
    storeSetup();
    controller().selection = { 0, 1 };
    // Counts notifications on the pattern list, which the check below reads as the audio side
    // seeing the edit.
    NotifyCounter renders (state.livePatterns.broadcaster);
    const int before = undoSteps().size();

    // Snap on (N = 4): a third of the width rounds to one step; a quarter of the height up
    // adds two tenths, so two rows.
    gesture (atNote (1), offset (atNote (1), 1.0 / 3.0, 0.25));

    // Note 1 moves from 0.25 by 1/3 to about 0.583, which is 2.33 steps and snaps to 2 = 0.5. That
    // is one step, so note 0 goes from 0 to 0.25; 0.25 of the height is 2.5 tenths, so both rise
    // two rows.
    EXPECT_DOUBLE_EQ (steps()[0].time.start, 0.25);
    EXPECT_EQ (steps()[0].event.noteNum, 66);
    EXPECT_DOUBLE_EQ (steps()[1].time.start, 0.5);
    EXPECT_EQ (steps()[1].event.noteNum, 64);
    EXPECT_DOUBLE_EQ (steps()[2].time.start, 0.75); // not selected
    EXPECT_EQ (undoSteps().size(), before + 1);
    EXPECT_EQ (undoSteps()[undoSteps().size() - 1], "Piano Roll");
    EXPECT_GT (renders.count, 0); // the audio side gets the edit

    // A single undo restores both notes, which shows that the group drag was stored as one step.
    frame->manager.undo();
    EXPECT_DOUBLE_EQ (state.livePatterns[0].sequencer.steps[0].time.start, 0.0);
    EXPECT_EQ (state.livePatterns[0].sequencer.steps[1].event.noteNum, 62);
}

TEST_F (PianoRollGestures, CtrlMovesFreelyWithSnapOnAndSnapOffMovesFreely)
{
    struct Case
    {
        const char* what;
        bool snapSetting;
        juce::ModifierKeys mods;
        bool snapped;
    } const cases[] = {
        { "snap on", true, {}, true },
        { "snap on, Ctrl held", true, ctrl, false },
        { "snap off", false, {}, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from a fresh single note with an empty selection, so no earlier case's
        // move carries over.
        state.ui.snap = c.snapSetting;
        setNotes ({ step (0.25, 0.25, 64) });
        controller().selection.clear();

        gesture (atNote (0), offset (atNote (0), 0.1, 0.0), c.mods);

        const double start = steps()[0].time.start;
        // With snap on, 0.25 + 0.1 = 0.35 is 1.4 of 4 steps and rounds back to 0.25; Ctrl or snap
        // off keeps 0.35, within one pixel of width.
        if (c.snapped)
        {
            EXPECT_DOUBLE_EQ (start, 0.25);
        }
        else
        {
            EXPECT_NEAR (start, 0.35, 1.0 / width());
        }
    }
}

TEST_F (PianoRollGestures, EdgesResizeFromEitherEnd)
{
    // Grid 16 with snap on, one note from 0.25 to 0.5.
    setNotes ({ step (0.25, 0.25, 64) }, 16);
    const double onePixel = 1.0 / width();

    // The right handle: the start stays, the end lands on a step (snap on, N = 16).
    const auto right = at (0.5, 64) + juce::Point<float> (-3.0f, 0.0f);
    gesture (right, offset (right, 0.1, 0.0));
    EXPECT_DOUBLE_EQ (steps()[0].time.start, 0.25);
    // The end moves from 0.5 to 0.6, which is 9.6 steps and rounds to 10 = 0.625, so the length
    // becomes 0.375.
    EXPECT_DOUBLE_EQ (steps()[0].time.length, 0.375);

    // The left handle: the end stays.
    const auto left = at (0.25, 64) + juce::Point<float> (3.0f, 0.0f);
    gesture (left, offset (left, -0.2, 0.0));
    // The start moves from 0.25 to 0.05, which is 0.8 steps and rounds to 1 = 0.0625, while the
    // end stays at 0.625.
    EXPECT_DOUBLE_EQ (steps()[0].time.start, 0.0625);
    EXPECT_NEAR (steps()[0].time.start + steps()[0].time.length, 0.625, 1e-12);

    // Free, the right edge pushed far left stops at 0.01.
    state.ui.snap = false;
    // The right handle of the note as it now stands, ending at 0.625.
    const auto right2 = at (0.625, 64) + juce::Point<float> (-3.0f, 0.0f);
    gesture (right2, offset (right2, -0.9, 0.0));
    // Free, the end would land before the start, so the length is held at its 0.01 floor, give or
    // take a pixel.
    EXPECT_NEAR (steps()[0].time.length, 0.01, onePixel);
}

TEST_F (PianoRollGestures, AltCopiesTheSelectionOncePerGesture)
{
    setNotes ({ step (0.0, 0.25, 64), step (0.25, 0.25, 66) });
    controller().selection = { 0, 1 };
    const int before = undoSteps().size();

    const auto from = atNote (0);
    // The press with Alt on a selected note arms a copy of the whole selection.
    press (from, alt);
    drag (offset (from, 0.5, 0.0), alt);
    // Alt is let go and pressed again during the same gesture, and the copy must not be made a
    // second time.
    drag (offset (from, 0.5, 0.0), {});  // Alt released ...
    drag (offset (from, 0.52, 0.0), alt); // ... and pressed again: no more copies
    release (offset (from, 0.52, 0.0), alt);

    // Two originals plus one copy each: the moved notes keep indices 0 and 1 and the copies are
    // appended after them.
    ASSERT_EQ (steps().size(), 4u);
    EXPECT_DOUBLE_EQ (steps()[0].time.start, 0.5);
    EXPECT_DOUBLE_EQ (steps()[1].time.start, 0.75);
    EXPECT_DOUBLE_EQ (steps()[2].time.start, 0.0); // the copies stay where the notes were
    EXPECT_DOUBLE_EQ (steps()[3].time.start, 0.25);
    EXPECT_EQ (undoSteps().size(), before + 1);
    // The gesture's copy flag is cleared by the release, so the next Alt drag can copy again.
    EXPECT_FALSE (controller().copiedOnDrag);
}

TEST_F (PianoRollGestures, VelocityDragAddsTheHeightFractionAndClamps)
{
    struct Case
    {
        const char* what;
        bool byZ;
        double w;
        float expected;
    } const cases[] = {
        { "full height up from 0.5", false, 1.0, 1.0f },
        { "a quarter up", false, 0.25, 0.75f },
        { "down past 0 clamps", false, -0.8, 0.0f },
        { "Z held alone is the velocity tool", true, 0.25, 0.75f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setNotes ({ step (0.25, 0.25, 64, 0.5f) });
        controller().selection.clear();
        // In the Z case the stored brush is the cursor, so only the held Z can make this a
        // velocity drag.
        state.ui.brush = c.byZ ? Roll::PianoRoll::cursor : Roll::PianoRoll::velocity;
        holdZ (c.byZ);
        const int before = undoSteps().size();

        gesture (atNote (0), offset (atNote (0), 0.0, c.w));
        // Z is released before the checks so the next case starts with it up.
        holdZ (false);

        // The tolerance of one pixel of height allows for the pointer landing on whole pixels.
        EXPECT_NEAR (steps()[0].event.velocity, c.expected, 1.0 / height());
        EXPECT_DOUBLE_EQ (steps()[0].time.start, 0.25); // nothing moved
        EXPECT_EQ (undoSteps().size(), before + 1);
    }
}

TEST_F (PianoRollGestures, LassoSelectsTheNotesItMeetsAndSelectsThemAgainNextTime)
{
    setNotes ({ step (0.0, 0.25, 68), step (0.25, 0.25, 67), step (0.75, 0.25, 60) });

    // Two rounds show that a lasso works again after a click has emptied the selection made by the
    // last one.
    for (int round = 0; round < 2; ++round)
    {
        // The top row at the far left is empty, so the press starts a band rather than grabbing a
        // note.
        press (at (0.01, 69));
        EXPECT_TRUE (roll().lasso.isActive());
        drag (at (0.6, 66));
        // The band from rows 69 to 66 and from 0.01 to 0.6 meets the notes on rows 68 and 67; the
        // row 60 note at 0.75 is outside it, and the selection already holds both during the drag.
        EXPECT_EQ (controller().selection, (std::vector<int> { 0, 1 }));
        release (at (0.6, 66));
        EXPECT_FALSE (roll().lasso.isActive());
        EXPECT_EQ (controller().selection, (std::vector<int> { 0, 1 }));

        gesture (at (0.6, 62), at (0.6, 62)); // empties the selection
        EXPECT_TRUE (controller().selection.empty());
    }
}

TEST_F (PianoRollGestures, PencilStrokeDrawsOrErasesByItsFirstCellAndIsOneUndoStep)
{
    // With the pencil, whether the stroke draws or erases is fixed by the cell under the first
    // press.
    setNotes ({ step (0.5, 0.25, 62) });
    state.ui.brush = Roll::PianoRoll::pencil;
    const int before = undoSteps().size();

    // From an empty cell: one-cell notes along the stroke.
    press (at (0.1, 66));
    drag (at (0.35, 66));
    drag (at (0.36, 66)); // the same cell again: still one note there
    release (at (0.36, 66));

    // One existing note plus one drawn note per cell crossed; the repeat in cell 1 adds nothing.
    ASSERT_EQ (steps().size(), 3u);
    int drawn = 0;
    for (auto& n : steps())
    {
        if (n.event.noteNum != 66)
            continue;
        ++drawn;
        EXPECT_DOUBLE_EQ (n.time.length, 0.25);
        EXPECT_TRUE (n.time.start == 0.0 || n.time.start == 0.25);
        // Drawn notes get the chance, velocity and channel values checked here and are enabled.
        EXPECT_FLOAT_EQ (n.event.chance, 1.0f);
        EXPECT_FLOAT_EQ (n.event.velocity, 0.8f);
        EXPECT_EQ (n.event.channel, 1);
        EXPECT_TRUE (n.enabled);
    }
    EXPECT_EQ (drawn, 2);
    EXPECT_EQ (undoSteps().size(), before + 1);
    EXPECT_EQ (undoSteps()[undoSteps().size() - 1], "Piano Roll");

    // From a note: erases what the stroke crosses and draws nothing.
    press (at (0.6, 62));
    drag (at (0.1, 62));
    release (at (0.1, 62));
    ASSERT_EQ (steps().size(), 2u);
    for (auto& n : steps())
        EXPECT_EQ (n.event.noteNum, 66);
    EXPECT_EQ (undoSteps().size(), before + 2);
}

TEST_F (PianoRollGestures, DoubleClickCreatesOnEmptySpaceAndDeletesANote)
{
    setNotes ({ step (0.5, 0.25, 62) });

    const int before = undoSteps().size();
    // y = 0 is the top row, 69; 0.3 of the width is 1.2 steps, so the new one-step note starts at
    // the cell holding the pointer, 0.25.
    doubleClick ({ (float) (0.3 * width()), 0.0f });
    ASSERT_EQ (steps().size(), 2u);
    EXPECT_EQ (steps()[1].event.noteNum, 69);
    EXPECT_DOUBLE_EQ (steps()[1].time.start, 0.25);
    EXPECT_DOUBLE_EQ (steps()[1].time.length, 0.25);
    EXPECT_EQ (undoSteps().size(), before + 1);

    // The bottom pixel row is row 59, and 0.8 is 3.2 steps, so the new note starts at 0.75.
    doubleClick ({ (float) (0.8 * width()), (float) height() - 1.0f });
    ASSERT_EQ (steps().size(), 3u);
    EXPECT_EQ (steps()[2].event.noteNum, 59);

    // A double-click on note 0 deletes it, so the row 69 note moves up to index 0.
    doubleClick (atNote (0));
    ASSERT_EQ (steps().size(), 2u);
    EXPECT_EQ (steps()[0].event.noteNum, 69);
    EXPECT_EQ (undoSteps().size(), before + 3);

    // The pencil ignores double-clicks (its presses draw and erase).
    state.ui.brush = Roll::PianoRoll::pencil;
    const auto count = steps().size();
    // With the pencil the first press draws a note in the empty cell and the second press erases
    // it, and the double-click itself adds nothing.
    press (at (0.1, 64));
    release (at (0.1, 64));
    press (at (0.1, 64));
    roll().mouseDoubleClick (event (at (0.1, 64), {}, 2));
    release (at (0.1, 64));
    EXPECT_EQ (steps().size(), count); // drawn then erased again
}

TEST_F (PianoRollGestures, DoubleClickAfterAReleaseThatDroppedTheNoteUnderItCreatesANote)
{
    // The second note reaches past the pattern end: the first release drops it, and with it
    // the box under the pointer.
    setNotes ({ step (0.0, 0.25, 62), step (0.8, 0.3, 64) });
    const auto spot = at (0.9, 64);

    press (spot);
    release (spot);
    // Only the in-range note is left after the first click.
    ASSERT_EQ (steps().size(), 1u);

    press (spot);
    // Nothing is under the pointer any more, so the double-click creates a note in the cell at
    // 0.9, which is step 3 = 0.75 on row 64.
    roll().mouseDoubleClick (event (spot, {}, 2));
    release (spot);

    ASSERT_EQ (steps().size(), 2u);
    EXPECT_EQ (steps()[1].event.noteNum, 64);
    EXPECT_DOUBLE_EQ (steps()[1].time.start, 0.75);
}

TEST_F (PianoRollGestures, PatternSwitchDuringADragEndsTheGestureSoUndoKeepsWorking)
{
    setNotes ({ step (0.0, 0.25, 64) });
    // Snap off so the 0.2 drag is a real change that needs storing.
    state.ui.snap = false;
    const int before = undoSteps().size();

    press (atNote (0));
    drag (offset (atNote (0), 0.2, 0.0));
    auto* first = &roll();

    // Switching the live slot makes the editor build a new piano roll, so this waits on the
    // message loop until the roll differs from the one held before.
    state.livePatterns.getLiveSlots().current = 1;
    ASSERT_TRUE (runMessageLoopUntil ([&] { return main().editingArea.getPianoRoll() != first; }, 10000));

    // The dragged gesture was closed as one step; the next edit is a step of its own.
    EXPECT_EQ (undoSteps().size(), before + 1);
    EXPECT_EQ (undoSteps()[undoSteps().size() - 1], "Piano Roll");
    EXPECT_TRUE (controller().selection.empty());
    EXPECT_EQ (&controller().sequencer, &state.livePatterns[1].sequencer);

    // Select-all on the new roll is then stored as its own step, so the history still works after
    // the switch.
    roll().shortcutSelectAll();
    EXPECT_EQ (undoSteps().size(), before + 2);
}

TEST_F (PianoRollGestures, PressWithoutNoteOrCellStoresNothing)
{
    setNotes ({ step (0.0, 0.25, 64) });
    const int before = undoSteps().size();
    // The cursor brush on empty space at row 60 changes nothing, so the history must stay as it
    // was.
    gesture (at (0.6, 60), at (0.6, 60));
    EXPECT_EQ (undoSteps().size(), before);
}
