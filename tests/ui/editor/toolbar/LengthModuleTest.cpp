/*
 * Exercises the length module, the part of the tool bar that sets the current pattern's step
 * count, time signature, multiply flag and snap, and quantizes notes. Each test sets notes with
 * setNotes or writes the pattern directly, then acts through a connector, typed text or a click.
 * It then checks the grid, the notes, the undo history, notification counts and renders. A changed
 * step count resnaps starts unless snap is off or Ctrl is held, resolves overlaps, clears the
 * selection and stores one Piano Roll step; quantize stores a Quantize step; the time signature,
 * multiply and snap store none. Pad labels and the Pattern/Step text follow the state on a poll or
 * on the message loop.
 */
#include "tests/ui/editor/toolbar/ToolbarTestSupport.h"

using namespace Kelo;
using namespace Kelo::Test;

using LengthModuleTest = ToolbarFixture;

namespace
{
// One note as a test expects it: start and length as fractions of the pattern, compared to within
// 1e-12, and row as the note number.
struct Expected
{
    double start, length;
    int row;
};

// One step count change: the grid before and after, the snap setting and Ctrl, the notes written
// in, and the notes expected out, in order.
struct StepCountCase
{
    const char* what;
    int gridBefore;
    bool snap;
    bool ctrlHeld;
    std::vector<Sequencer::TimedEvent> notes;
    int gridAfter;
    std::vector<Expected> after;
};

// Compares the notes one by one in order. On a size mismatch the ASSERT ends only this helper, so
// the caller's later checks still run.
void expectNotes (const Sequencer::TimedEvents& notes, const std::vector<Expected>& expected)
{
    ASSERT_EQ (notes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR (notes[i].time.start, expected[i].start, 1e-12) << "note " << i;
        EXPECT_NEAR (notes[i].time.length, expected[i].length, 1e-12) << "note " << i;
        EXPECT_EQ (notes[i].event.noteNum, expected[i].row) << "note " << i;
    }
}
} // namespace

TEST_F (LengthModuleTest, StepCountChangeResnapsStartsAndResolvesOverlaps)
{
    // Worked by hand: k = round (start * n), halves away from zero, start = k / n clamped to
    // [0, 1 - 1 / n]; lengths never change; then the later of two overlapping notes on a row
    // starts where the earlier ends.
    const StepCountCase cases[] = {
        { "4 to 3: 1.5 steps goes to 2", 4, true, false, { step (0.5, 0.1, 60) }, 3, { { 2.0 / 3.0, 0.1, 60 } } },
        { "4 to 3: 2.7 steps goes to 3, clamped to the last step", 4, true, false, { step (0.9, 0.1, 61) }, 3,
          { { 2.0 / 3.0, 0.1, 61 } } },
        { "16 to 1: every start goes to 0", 16, true, false, { step (0.6, 0.25, 62), step (0.2, 0.25, 63) }, 1,
          { { 0.0, 0.25, 62 }, { 0.0, 0.25, 63 } } },
        { "snapped notes that now overlap are cut", 8, true, false, { step (0.05, 0.3, 64), step (0.3, 0.3, 64) }, 4,
          { { 0.0, 0.3, 64 }, { 0.3, 0.25, 64 } } },
        { "snap off: nothing moves", 4, false, false, { step (0.5, 0.1, 60), step (0.9, 0.1, 61) }, 3,
          { { 0.5, 0.1, 60 }, { 0.9, 0.1, 61 } } },
        { "snap off: overlaps are still resolved", 4, false, false, { step (0.0, 0.5, 64), step (0.25, 0.5, 64) }, 8,
          { { 0.0, 0.5, 64 }, { 0.5, 0.25, 64 } } },
        { "Ctrl held turns snap off for the change", 4, true, true, { step (0.5, 0.1, 60) }, 3, { { 0.5, 0.1, 60 } } },
        { "an empty pattern stays empty", 4, true, false, {}, 7, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from an empty pattern at its own grid, and only then are its notes
        // written straight into the steps.
        setNotes ({}, c.gridBefore);
        steps() = Sequencer::TimedEvents (c.notes.begin(), c.notes.end());
        state.ui.snap = c.snap;
        // A selection is set first, so the check that the change empties it means something.
        controller().selection = { 0 };
        NotifyCounter noteNotes (sequencer().broadcaster), selectionNotes (controller().selectionBroadcaster);
        const auto historyBefore = undoSteps();
        const int rendersBefore = renders();

        {
            // Ctrl is held only inside this block, so it is released before the checks and before
            // the next case.
            ScopedKeys keys (c.ctrlHeld ? juce::ModifierKeys::ctrlModifier : 0);
            setStepCount (c.gridAfter);
        }

        EXPECT_EQ (sequencer().grid, c.gridAfter);
        expectNotes (steps(), c.after);
        EXPECT_TRUE (controller().selection.empty());
        // At least one note notification is required, not an exact count, while the selection must
        // be notified exactly once.
        EXPECT_GE (noteNotes.count, 1);
        EXPECT_EQ (selectionNotes.count, 1);
        EXPECT_GT (renders(), rendersBefore);
        // Every case stores one step, even the empty pattern and the snap-off cases where no note
        // moves.
        ASSERT_EQ (undoSteps().size(), historyBefore.size() + 1);
        EXPECT_EQ (undoSteps()[undoSteps().size() - 1], "Piano Roll");
    }
}

TEST_F (LengthModuleTest, OnlyAChangedIntegerCountsAsAStepCountChange)
{
    setNotes ({ step (0.5, 0.1, 60) }, 4);
    const auto historyBefore = undoSteps();

    // Positions inside the value 4 (a drag that has not yet reached 5).
    for (float within : { 3.0f, 3.3f, 3.9f })
        length().gridConnector.setValueNotifyingHost (within / 127.0f);
    // None of these positions changes the grid or stores a step.
    EXPECT_EQ (sequencer().grid, 4);
    EXPECT_EQ (undoSteps(), historyBefore);

    // A drag through 5, 6 and 7: one whole change, one step each.
    for (int n : { 5, 6, 7 })
        setStepCount (n);
    EXPECT_EQ (sequencer().grid, 7);
    // One step for each whole count passed.
    EXPECT_EQ (undoSteps().size(), historyBefore.size() + 3);

    // A typed count is a change like any other.
    length().stepsPad.slider.label.connector.setFromText ("3");
    EXPECT_EQ (sequencer().grid, 3);
    EXPECT_EQ (undoSteps().size(), historyBefore.size() + 4);
    // Snap is on, so the note that started at 0.5 was resnapped at every change. 2.5 steps at 5
    // rounds to 3, giving 0.6. 3.6 at 6 rounds to 4, giving 4/6. 4.67 at 7 rounds to 5, giving
    // 5/7. 15/7 at 3, about 2.14, rounds to 2, giving 2/3.
    EXPECT_NEAR (steps()[0].time.start, 2.0 / 3.0, 1e-12);
}

TEST_F (LengthModuleTest, DraggingTheStepsPadChangesTheCountOneStepPerValue)
{
    setNotes ({}, 4);
    const auto historyBefore = undoSteps();
    // The pad's inner slider, pressed at its centre and dragged upward one pixel at a time.
    auto& slider = length().stepsPad.slider.slider;
    Mouse mouse (slider);
    const auto from = slider.getLocalBounds().toFloat().getCentre();

    mouse.down (from);
    for (int dy = 1; dy <= 30; ++dy)
        mouse.drag (from.translated (0.0f, (float) -dy));
    mouse.up (from.translated (0.0f, -30.0f));

    // How far 30 pixels moves the count depends on the slider, so the test requires only that the
    // count grows.
    const int grown = sequencer().grid - 4;
    EXPECT_GT (grown, 0);
    // One stored step per integer the drag passed, none for the moves within a value.
    EXPECT_EQ ((int) undoSteps().size(), historyBefore.size() + grown);
}

TEST_F (LengthModuleTest, ControlsStayInsideTheirRanges)
{
    auto& time = state.livePatterns[0].time.bars[0];
    struct Case
    {
        const char* what;
        // Each case pairs a write through one control with a read of the value that control should
        // land in.
        std::function<void()> write;
        std::function<int()> read;
        int expected;
    };
    // Denominator indexes double from 2 at index 0 to 256 at index 7, so index 3 gives 16.
    const Case cases[] = {
        { "steps at the top of the pad", [&] { length().gridConnector.setValueNotifyingHost (1.0f); },
          [&] { return sequencer().grid; }, 128 },
        { "steps at the bottom of the pad", [&] { length().gridConnector.setValueNotifyingHost (0.0f); },
          [&] { return sequencer().grid; }, 1 },
        { "numerator at the top", [&] { length().numerator.setValueNotifyingHost (1.0f); }, [&] { return time.num; }, 128 },
        { "numerator at the bottom", [&] { length().numerator.setValueNotifyingHost (0.0f); }, [&] { return time.num; }, 1 },
        { "denominator index 0 is 2", [&] { length().denominator.setIndex (0); }, [&] { return time.denum; }, 2 },
        { "denominator index 7 is 256", [&] { length().denominator.setIndex (7); }, [&] { return time.denum; }, 256 },
        { "denominator index 9 writes 4", [&] { length().denominator.setIndex (9); }, [&] { return time.denum; }, 4 },
        { "typed 12 leaves the denominator", [&] {
              // Index 3 sets 16 first, so the check shows that the typed 12 changed nothing.
              length().denominator.setIndex (3);
              length().denominator.setFromText ("12");
          }, [&] { return time.denum; }, 16 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.write();
        EXPECT_EQ (c.read(), c.expected);
    }
}

TEST_F (LengthModuleTest, TimeSignaturePadsRerenderButStoreNoUndoStep)
{
    const auto historyBefore = undoSteps();
    auto& pattern = state.livePatterns[0];
    int rendersBefore = renders();

    // setPlainValue takes the plain number 3, not a 0 to 1 position.
    length().numerator.setPlainValue (3.0f);
    EXPECT_EQ (pattern.time.bars[0].num, 3);
    EXPECT_GT (renders(), rendersBefore);

    rendersBefore = renders();
    // The counters start here, so they measure only the denominator change.
    NotifyCounter bars (pattern.time.barBroadcaster), changed (pattern.time.changedBroadcaster);
    length().denominator.setFromText ("8");
    EXPECT_EQ (pattern.time.bars[0].denum, 8);
    EXPECT_EQ (bars.count, 1);
    // Each of the time's two broadcasters fires exactly once for one denominator change.
    EXPECT_EQ (changed.count, 1);
    EXPECT_GT (renders(), rendersBefore);

    // 3/8 is one and a half beats.
    EXPECT_DOUBLE_EQ (pattern.sequencer.getLength(), 1.5);
    // Neither pad stored a step.
    EXPECT_EQ (undoSteps(), historyBefore);

    // The pads show the pattern's values from their next poll.
    pollListenersNow();
    EXPECT_EQ (length().numeratorPad.slider.label.displayText, "3");
    EXPECT_EQ (length().denominatorPad.slider.label.displayText, "8");
}

TEST_F (LengthModuleTest, DivisionButtonMultipliesTheLengthAndSwitchesTheText)
{
    // 16 steps with the default 4/4 bar, whose length is 4 beats.
    setNotes ({}, 16);
    auto& pattern = state.livePatterns[0];
    const auto historyBefore = undoSteps();
    ASSERT_NE (length().getPatternStepText(), nullptr);
    EXPECT_EQ (length().getPatternStepText()->text, "Pattern");

    click (length().divisionButton.toggle.toggle);

    EXPECT_TRUE (pattern.multiply);
    // Recomputed at once: 16 steps of one 4/4 bar each.
    EXPECT_DOUBLE_EQ (pattern.sequencer.getLength(), 64.0);
    // The label's text changes on the message loop, not at the click.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return length().getPatternStepText()->text == "Step"; }, 10000));
    // Switching multiply stores no step.
    EXPECT_EQ (undoSteps(), historyBefore);

    click (length().divisionButton.toggle.toggle);
    EXPECT_FALSE (pattern.multiply);
    EXPECT_DOUBLE_EQ (pattern.sequencer.getLength(), 4.0);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return length().getPatternStepText()->text == "Pattern"; }, 10000));
}

TEST_F (LengthModuleTest, TextFollowsMultiplyChangedElsewhere)
{
    // As undo, redo or a preset load would change it: the label polls the flag.
    state.livePatterns[0].multiply = true;
    // No click: the label picks up the flag on its own.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return length().getPatternStepText()->text == "Step"; }, 10000));

    // Two stored setups, multiply on and then off, so one undo returns the flag to on.
    storeSetup();
    state.livePatterns[0].multiply = false;
    storeSetup();
    frame->manager.undo();
    EXPECT_TRUE (state.livePatterns[0].multiply);
    // The wait tolerates having no module for a while and reads the text only once getLengthModule
    // returns one.
    EXPECT_TRUE (runMessageLoopUntil ([&] {
        return brush->getLengthModule() != nullptr && brush->getLengthModule()->getPatternStepText()->text == "Step";
    }, 10000));
}

TEST_F (LengthModuleTest, SnapToggleFlipsTheEditorsSnapWithoutUndoStep)
{
    const auto historyBefore = undoSteps();
    // Snap starts on in a fresh fixture.
    ASSERT_TRUE (state.ui.snap);

    click (length().snapToggle.toggle);
    EXPECT_FALSE (state.ui.snap);
    click (length().snapToggle.toggle);
    EXPECT_TRUE (state.ui.snap);

    EXPECT_EQ (undoSteps(), historyBefore);
}

TEST_F (LengthModuleTest, QuantizeButtonSnapsStartsOfTheSelectionOrOfEveryNote)
{
    struct Case
    {
        const char* what;
        std::vector<int> selection;
        std::vector<Expected> after;
    };
    // N = 4: 0.1 -> 0 (0.4 steps), 0.6 -> 0.5 (2.4 steps), lengths stay.
    const Case cases[] = {
        { "nothing selected: every note", {}, { { 0.0, 0.1, 60 }, { 0.5, 0.1, 61 } } },
        { "only the selected note", { 1 }, { { 0.1, 0.1, 60 }, { 0.5, 0.1, 61 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Fresh notes at grid 4 for each case.
        setNotes ({ step (0.1, 0.1, 60), step (0.6, 0.1, 61) }, 4);
        controller().selection = c.selection;
        const auto historyBefore = undoSteps();

        // With note 1 selected, only that note moves; note 0 keeps 0.1.
        click (length().quantizeButton.button.toggle);

        expectNotes (steps(), c.after);
        ASSERT_EQ (undoSteps().size(), historyBefore.size() + 1);
        EXPECT_EQ (undoSteps()[undoSteps().size() - 1], "Quantize");
    }
}

TEST_F (LengthModuleTest, StepCountChangeIsUndoneAsOneStep)
{
    setNotes ({ step (0.5, 0.1, 60), step (0.9, 0.1, 61) }, 4);
    // Stored so that the undo returns to grid 4 with the unsnapped starts.
    storeSetup();

    setStepCount (3);
    ASSERT_EQ (sequencer().grid, 3);

    // A single undo reverses both the grid and the resnapped starts: 0.5 and 0.9 come back, not
    // 2/3.
    frame->manager.undo();
    EXPECT_EQ (sequencer().grid, 4);
    expectNotes (steps(), { { 0.5, 0.1, 60 }, { 0.9, 0.1, 61 } });
}

TEST_F (LengthModuleTest, APatternWithoutBarsShowsFourAndIgnoresTheBarPads)
{
    // A loaded pattern may hold no bar at all: the pads must not reach past the list.
    auto& pattern = state.livePatterns[0];
    // Leaves the pattern with no bars at all.
    pattern.time.bars.clear();

    // Writes through both pads must leave the list empty.
    length().numerator.setPlainValue (7.0f);
    length().denominator.setFromText ("16");

    EXPECT_TRUE (pattern.time.bars.empty());
    pollListenersNow();
    // With no bar to read, both pads show 4.
    EXPECT_EQ (length().numeratorPad.slider.label.displayText, "4");
    EXPECT_EQ (length().denominatorPad.slider.label.displayText, "4");
}
