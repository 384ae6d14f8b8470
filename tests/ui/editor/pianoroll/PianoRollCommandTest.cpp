/*
 * Drives the piano roll's keyboard commands through the fixture's key helper and checks the notes
 * and the undo history afterwards. A table of cases sets the grid, the notes and the selection,
 * presses one key, and compares every note's start, length and row, plus whether exactly one undo
 * step with the given name was added. Further tests cover a delete that keeps the selection index,
 * select-all with the tool keys 1 to 3 while Z is or isn't held, and a tool key pressed in the
 * middle of a lasso or a note drag.
 */
#include "tests/ui/editor/pianoroll/EditorTestSupport.h"

using namespace Kelo;
using namespace Kelo::Test;

using PianoRollCommands = EditorFixture;

namespace
{
// One note as the test expects it after the key: start and length as fractions of the pattern, and
// the row.
struct Expected
{
    double start, length;
    int row;
};

// The notes and the selection are given as indices into the notes; after holds the whole pattern
// expected in order, so a size mismatch stops the checks for that case.
struct CommandCase
{
    const char* what;
    int grid;
    std::vector<Sequencer::TimedEvent> notes;
    std::vector<int> selection;
    juce::KeyPress key;
    std::vector<Expected> after;
    const char* undoStep; // null: no step stored
};

// Shared key presses with no modifiers; Shift and Ctrl variants are built in place in the cases
// that need them.
const juce::KeyPress up (juce::KeyPress::upKey), down (juce::KeyPress::downKey);
const juce::KeyPress left (juce::KeyPress::leftKey), right (juce::KeyPress::rightKey);
const juce::KeyPress backspace (juce::KeyPress::backspaceKey);
} // namespace

// Worked example, "q: 15.52 steps": 0.97 × 16 = 15.52 rounds to 16, past the last step, so the
// start is held at step 15 = 0.9375. In "e", the first note snaps to 0 to 0.5 and the second to
// 0.25 to 0.75, so the second's start is moved to 0.5 and its end kept.
TEST_F (PianoRollCommands, KeysEditTheSelectionOrEveryNote)
{
    // Expected values worked by hand; N is the step count.
    const CommandCase cases[] = {
        { "Backspace with nothing selected empties the pattern", 4,
          { step (0.0, 0.25, 64), step (0.5, 0.25, 60) }, {}, backspace, {}, "Piano Roll" },
        { "Backspace removes exactly the selected notes", 4,
          { step (0.0, 0.1, 60), step (0.1, 0.1, 61), step (0.2, 0.1, 62), step (0.3, 0.1, 63), step (0.4, 0.1, 64), step (0.5, 0.1, 65) },
          { 5, 2 }, backspace, { { 0.0, 0.1, 60 }, { 0.1, 0.1, 61 }, { 0.3, 0.1, 63 }, { 0.4, 0.1, 64 } }, "Piano Roll" },
        { "Up wraps 69 to 59", 4, { step (0.0, 0.25, 69), step (0.25, 0.25, 64) }, { 0, 1 }, up,
          { { 0.0, 0.25, 59 }, { 0.25, 0.25, 65 } }, "Piano Roll" },
        { "Down wraps 59 to 69", 4, { step (0.0, 0.25, 59) }, { 0 }, down, { { 0.0, 0.25, 69 } }, "Piano Roll" },
        { "Up with nothing selected does nothing", 4, { step (0.0, 0.25, 64) }, {}, up, { { 0.0, 0.25, 64 } }, nullptr },
        { "Right on the last step wraps to step 0", 4, { step (0.75, 0.25, 64) }, { 0 }, right, { { 0.0, 0.25, 64 } }, "Piano Roll" },
        { "Left on step 0 wraps to the last step", 4, { step (0.0, 0.25, 64) }, { 0 }, left, { { 0.75, 0.25, 64 } }, "Piano Roll" },
        { "Right keeps the length while it fits", 4, { step (0.25, 0.5, 64) }, { 0 }, right, { { 0.5, 0.5, 64 } }, "Piano Roll" },
        { "Right cuts the note at the pattern end", 4, { step (0.5, 0.5, 64) }, { 0 }, right, { { 0.75, 0.25, 64 } }, "Piano Roll" },
        { "Left with nothing selected stores an unchanged step", 4, { step (0.5, 0.25, 64) }, {}, left,
          { { 0.5, 0.25, 64 } }, "Piano Roll" },
        { "q: 0.48 steps rounds to 0", 16, { step (0.03, 0.1, 64) }, {}, juce::KeyPress ('q'), { { 0.0, 0.1, 64 } }, "Quantize" },
        { "q: 15.52 steps stays on the last step", 16, { step (0.97, 0.02, 64) }, {}, juce::KeyPress ('q'),
          { { 0.9375, 0.02, 64 } }, "Quantize" },
        { "w: an end before the first step is one step", 16, { step (0.0, 0.02, 64) }, {}, juce::KeyPress ('w'),
          { { 0.0, 0.0625, 64 } }, "Quantize" },
        { "e: notes the snapping made overlap are cut", 4, { step (0.1, 0.3, 64), step (0.3, 0.4, 64) }, {},
          juce::KeyPress ('e'), { { 0.0, 0.5, 64 }, { 0.5, 0.25, 64 } }, "Quantize" },
        { "q only touches the selection", 4, { step (0.1, 0.1, 64), step (0.6, 0.1, 65) }, { 1 }, juce::KeyPress ('q'),
          { { 0.1, 0.1, 64 }, { 0.5, 0.1, 65 } }, "Quantize" },
        { "Shift+Up does nothing", 4, { step (0.0, 0.25, 64) }, { 0 },
          juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0), { { 0.0, 0.25, 64 } }, nullptr },
        { "Ctrl+q does nothing", 16, { step (0.03, 0.1, 64) }, {},
          juce::KeyPress ('q', juce::ModifierKeys::ctrlModifier, 0), { { 0.03, 0.1, 64 } }, nullptr },
    };

    for (const auto& c : cases)
    {
        // Labels every failing check with the case text, since all cases run in one test.
        SCOPED_TRACE (c.what);
        // Clears the pattern and sets the grid through setNotes, which also pumps the shared timer
        // so the grid follows the step count before the real notes arrive.
        setNotes ({}, c.grid);
        // The case's notes are then put in place directly and announced to listeners.
        steps() = Sequencer::TimedEvents (c.notes.begin(), c.notes.end());
        sequencer().broadcaster.notify();
        // Set straight on the controller, so the key sees exactly this selection without any click
        // that might add undo steps.
        controller().selection = c.selection;
        // Taken after all setup, so the comparison below counts only what the key stored.
        const auto before = undoSteps();

        key (c.key);

        // ASSERT stops this case here, so the loop below never indexes past the notes that exist.
        ASSERT_EQ (steps().size(), c.after.size());
        for (size_t i = 0; i < c.after.size(); ++i)
        {
            EXPECT_NEAR (steps()[i].time.start, c.after[i].start, 1e-12) << "note " << i;
            EXPECT_NEAR (steps()[i].time.length, c.after[i].length, 1e-12) << "note " << i;
            EXPECT_EQ (steps()[i].event.noteNum, c.after[i].row) << "note " << i;
        }

        // A null name means the key must leave the history exactly as it was, not merely the same
        // length.
        if (c.undoStep == nullptr)
        {
            EXPECT_EQ (undoSteps(), before);
        }
        else
        {
            // Otherwise exactly one step is added and it is the newest, so a key that stores two
            // steps fails here.
            EXPECT_EQ (undoSteps().size(), before.size() + 1);
            EXPECT_EQ (undoSteps()[undoSteps().size() - 1], c.undoStep);
        }
    }
}

TEST_F (PianoRollCommands, DeleteLeavesTheSelectionSoTheNoteThatMovedUpShowsSelected)
{
    // Four notes at rows 60 to 63; deleting index 1 moves the 62 note up into index 1.
    setNotes ({ step (0.0, 0.1, 60), step (0.1, 0.1, 61), step (0.2, 0.1, 62), step (0.3, 0.1, 63) });
    controller().selection = { 1 };
    // The notify lets the boxes pick up the selection before the key, so the check below sees the
    // box state after the delete and not a missed update.
    controller().selectionBroadcaster.notify();
    key (juce::KeyPress (juce::KeyPress::backspaceKey));

    // The selection index survives the delete, so the box now at index 1, holding the note that
    // moved up, must show as selected.
    EXPECT_EQ (controller().selection, (std::vector<int> { 1 }));
    auto& box = dynamic_cast<Roll::NoteBox&> (roll().notes.getAreas()[1]->getBox());
    EXPECT_TRUE (box.selected);
    EXPECT_EQ (steps()[1].event.noteNum, 62);
}

TEST_F (PianoRollCommands, SelectAllAndToolKeys)
{
    setNotes ({ step (0.0, 0.25, 60), step (0.25, 0.25, 61), step (0.5, 0.25, 62) });

    // a selects every note, giving indices in pattern order.
    key (juce::KeyPress ('a'));
    EXPECT_EQ (controller().selection, (std::vector<int> { 0, 1, 2 }));

    // Each row is a tool key, the brush expected after it (keys 1, 2 and 3 give brushes 0, 1 and
    // 2), and whether the selection must end up empty.
    struct Step
    {
        juce::juce_wchar key;
        int brushAfter;
        bool selectionEmptied;
    } const steps[] = {
        { '1', 0, false }, // already the tool: nothing
        { '3', 2, false },
        { '2', 1, true }, // the pencil empties the selection
        { '2', 1, false },
        { '1', 0, false },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (juce::String::charToString (s.key).toStdString());
        // Before each key that must keep the selection, it is refilled with { 0 }, so a key that
        // wrongly empties it is caught. Before the first 2 it is left as the previous row had it,
        // to show that switching to the pencil empties it.
        if (! s.selectionEmptied)
            controller().selection = { 0 };
        key (juce::KeyPress (s.key));
        EXPECT_EQ (state.ui.brush, s.brushAfter);
        EXPECT_EQ (controller().selection.empty(), s.selectionEmptied);
    }

    // While Z alone is held the velocity tool is in force: 3 does nothing, 2 stores the pencil.
    holdZ (true);
    // Z held alone makes the velocity tool win over the stored brush, so 3, which asks for
    // velocity, changes nothing and stores no step.
    const int before = undoSteps().size();
    key (juce::KeyPress ('3'));
    EXPECT_EQ (undoSteps().size(), before);
    key (juce::KeyPress ('2'));
    // The stored brush becomes the pencil while the effective tool stays velocity (2) until Z is
    // let go, and then the pencil (1) takes over.
    EXPECT_EQ (state.ui.brush, 1);
    EXPECT_EQ (roll().getEffectiveBrush(), 2);
    holdZ (false);
    EXPECT_EQ (roll().getEffectiveBrush(), 1);
}

TEST_F (PianoRollCommands, ToolKeyDuringALassoRemovesTheBandAndDuringADragClosesTheGesture)
{
    setNotes ({ step (0.0, 0.25, 68), step (0.5, 0.25, 60) });

    // Pressing on the empty top row starts a lasso; dragging left to row 67 makes a band over rows
    // 67 to 69 from 0.1 to 0.9, which meets only the row 68 note at 0 to 0.25.
    press (at (0.9, 69));
    drag (at (0.1, 67));
    ASSERT_TRUE (roll().lasso.isActive());
    // A tool key during the lasso removes the band but keeps what it has selected so far.
    key (juce::KeyPress ('3'));
    EXPECT_FALSE (roll().lasso.isActive());
    EXPECT_EQ (controller().selection, (std::vector<int> { 0 }));
    // The release after the band is gone must not undo the selection or fail.
    release (at (0.1, 67));

    key (juce::KeyPress ('1'));
    // Snap off so the 0.1 drag really moves the note and the gesture has a change to store.
    state.ui.snap = false;
    const int before = undoSteps().size();
    press (atNote (1));
    drag (offset (atNote (1), 0.1, 0.0));
    // A tool key in the middle of a drag closes the open gesture as one undo step; the release
    // afterwards must then not store a second one.
    key (juce::KeyPress ('2')); // ends the gesture: one step "Piano Roll"
    EXPECT_FALSE (roll().isGestureOpen());
    EXPECT_EQ (undoSteps().size(), before + 1);
    EXPECT_EQ (undoSteps()[undoSteps().size() - 1], "Piano Roll");
    release (offset (atNote (1), 0.1, 0.0));
}
