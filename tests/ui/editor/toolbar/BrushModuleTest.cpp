/*
 * Drives the brush module of the tool bar through ToolbarFixture the way a user would, with
 * clicks, Mouse presses and menu callbacks. After each action it checks the shared editor state,
 * the undo history's step names, note notifications, render counts and the button pictures. Button
 * pictures follow the state only after a poll, so display checks come after pollListenersNow. Work
 * done on the message loop, such as building a length module for another pattern or rebuilding the
 * roll's note areas, is awaited with runMessageLoopUntil. The cases cover the three tools, clear
 * all and its undo, the undo slot's lifetime, the arpeggiator menu and where every child is laid
 * out.
 */
#include "tests/ui/editor/toolbar/ToolbarTestSupport.h"

#include "ui/toolkit/menus/DropDownMenu.h"

using namespace Kelo;
using namespace Kelo::Test;
namespace Roll = Kelo::GUI::Plugins::OrvexArp;

using BrushModuleTest = ToolbarFixture;

namespace
{
// The press area of a ParamImageToggle lies two levels down. The tests click this inner toggle to
// press the button, and read its value to see whether the button is lit.
GUI::Buttons::TransparentToggle& areaOf (Roll::ParamImageToggle& button) { return button.toggle.toggle; }
} // namespace

TEST_F (BrushModuleTest, ToolButtonsSelectTheirToolAndLightWhileItIsInForce)
{
    // Cases run in order on one fixture, so each click starts from the tool the previous case
    // left. Repeating a button checks that a second click keeps the tool selected instead of
    // toggling it off.
    struct Case
    {
        const char* what;
        Roll::BrushToggle& button;
        int32_t brushAfter;
    };
    const Case cases[] = {
        { "pencil", brush->pencil, 1 },
        { "pencil again changes nothing", brush->pencil, 1 },
        { "velocity", brush->velocity, 2 },
        { "cursor", brush->cursor, 0 },
        { "cursor again changes nothing", brush->cursor, 0 },
    };
    // Taken once before all five clicks, so the final check covers every one of them.
    const auto historyBefore = undoSteps();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        click (areaOf (c.button));

        EXPECT_EQ (state.ui.brush, c.brushAfter);
        // Exactly one toggle is on: cursor for brush 0, pencil for 1, velocity for 2.
        EXPECT_EQ (areaOf (brush->cursor).getValue(), c.brushAfter == 0);
        EXPECT_EQ (areaOf (brush->pencil).getValue(), c.brushAfter == 1);
        EXPECT_EQ (areaOf (brush->velocity).getValue(), c.brushAfter == 2);
        // The picture follows within one poll.
        pollListenersNow();
        // The clicked button's picture, not just its toggle value, must show the on image once the
        // poll has run.
        EXPECT_EQ (c.button.toggle.display.getIndex(), GUI::Buttons::ImageToggleDisplay::onIndex);
    }

    // The tool is editor-only: no step of its own.
    EXPECT_EQ (undoSteps(), historyBefore);
}

TEST_F (BrushModuleTest, ToolButtonsFollowTheToolChosenElsewhere)
{
    // The piano roll's keys set the stored tool directly.
    state.ui.brush = 2;
    // The direct write reaches the pictures through this poll alone; no button is clicked.
    pollListenersNow();
    EXPECT_EQ (brush->velocity.toggle.display.getIndex(), GUI::Buttons::ImageToggleDisplay::onIndex);
    // The cursor, chosen before, goes dark as velocity lights.
    EXPECT_EQ (brush->cursor.toggle.display.getIndex(), GUI::Buttons::ImageToggleDisplay::offIndex);
}

TEST_F (BrushModuleTest, ClearAllEmptiesTheCurrentPatternAsOneUndoStep)
{
    struct Case
    {
        const char* what;
        // Notes written into the pattern before the click; empty in the second case.
        std::vector<Sequencer::TimedEvent> notes;
    };
    const Case cases[] = {
        { "a pattern with notes", { step (0.0, 0.25, 64), step (0.5, 0.25, 60) } },
        { "an empty pattern still stores the step", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Resets the current pattern to no notes at grid 4, then writes the case's notes straight
        // into the steps and notifies, so listeners see them before the click.
        setNotes ({}, 4);
        steps() = Sequencer::TimedEvents (c.notes.begin(), c.notes.end());
        sequencer().broadcaster.notify();
        // Baselines are taken after the setup, so the counts below measure the click alone.
        const auto historyBefore = undoSteps();
        const int rendersBefore = renders();
        NotifyCounter noteNotes (sequencer().broadcaster);

        click (brush->clearAllButton.button.toggle);

        EXPECT_TRUE (steps().empty());
        // Exactly one notification per clear, even when there was nothing to remove.
        EXPECT_EQ (noteNotes.count, 1);
        EXPECT_GT (renders(), rendersBefore);
        // ASSERT, so the index on the next line is never past the end.
        ASSERT_EQ (undoSteps().size(), historyBefore.size() + 1);
        EXPECT_EQ (undoSteps()[undoSteps().size() - 1], "Piano Roll");
        // The roll drops its note areas at once, without waiting on the message loop.
        EXPECT_TRUE (roll().notes.getAreas().empty());
    }
}

TEST_F (BrushModuleTest, UndoAfterClearAllBringsEveryNoteBack)
{
    setNotes ({ step (0.0, 0.25, 64), step (0.5, 0.25, 60), step (0.75, 0.25, 69) }, 4);
    // Stored first, so the undo below has the three-note state to return to.
    storeSetup();

    click (brush->clearAllButton.button.toggle);
    ASSERT_TRUE (steps().empty());

    // Through the tool bar's own undo button.
    auto* history = brush->undoSlot.getContent();
    // The slot is empty while the module has no undo holder above it; see
    // UndoButtonsExistOnlyUnderAnUndoHolder.
    ASSERT_NE (history, nullptr);
    click (history->undoButton.toggle.toggle);

    ASSERT_EQ (steps().size(), 3u);
    // The notes come back in their order: the third one is still row 69.
    EXPECT_EQ (steps()[2].event.noteNum, 69);
    // The roll rebuilds its areas on the message loop, so this waits, up to the 10000 limit, for
    // all three.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return roll().notes.getAreas().size() == 3; }, 10000));

    // Redo through the same slot clears the pattern again.
    click (brush->undoSlot.getContent()->redoButton.toggle.toggle);
    EXPECT_TRUE (steps().empty());
}

TEST_F (BrushModuleTest, ClearAllTouchesOnlyTheCurrentPattern)
{
    // Patterns 0 and 2 each get one note, so a clear on the wrong pattern would show.
    state.livePatterns[0].sequencer.steps = { step (0.0, 0.25, 64) };
    state.livePatterns[2].sequencer.steps = { step (0.5, 0.25, 60) };
    state.livePatterns.getLiveSlots().current.store (2);
    // The controller takes up pattern 2's sequencer on the message loop, so the click must wait
    // until that has happened.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return &controller().sequencer == &state.livePatterns[2].sequencer; }, 10000));

    click (brush->clearAllButton.button.toggle);

    EXPECT_TRUE (state.livePatterns[2].sequencer.steps.empty());
    EXPECT_EQ (state.livePatterns[0].sequencer.steps.size(), 1u);
}

TEST_F (BrushModuleTest, SelectingAnotherPatternBuildsALengthModuleForIt)
{
    // These values differ from pattern 0's, so the pads below can show them only if the new module
    // reads pattern 3.
    auto& other = state.livePatterns[3];
    other.sequencer.grid = 12;
    other.time.bars[0] = { 5, 8 };
    other.multiply = true;
    const auto* before = brush->getLengthModule();
    // Until the switch, the module edits pattern 0.
    ASSERT_EQ (&before->pattern, &state.livePatterns[0]);

    state.livePatterns.getLiveSlots().current.store (3);
    // The module is replaced on the message loop, so this waits until getLengthModule returns one
    // bound to pattern 3.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return &brush->getLengthModule()->pattern == &other; }, 10000));

    auto& now = length();
    // The new module shares the fixture's controller, which now drives pattern 3.
    EXPECT_EQ (&now.controller, &controller());
    pollListenersNow();
    EXPECT_EQ (now.stepsPad.slider.label.displayText, "12");
    EXPECT_EQ (now.numeratorPad.slider.label.displayText, "5");
    EXPECT_EQ (now.denominatorPad.slider.label.displayText, "8");
    // multiply is true here, so the text reads Step; with it false the text reads Pattern, as
    // LengthModuleTest shows.
    EXPECT_EQ (now.getPatternStepText()->text, "Step");

    // The new module edits the new pattern.
    setStepCount (6);
    // setStepCount goes through the current length module, so only pattern 3's grid moves while
    // pattern 0 keeps 4.
    EXPECT_EQ (other.sequencer.grid, 6);
    EXPECT_EQ (state.livePatterns[0].sequencer.grid, 4);
}

TEST_F (BrushModuleTest, UndoButtonsExistOnlyUnderAnUndoHolder)
{
    auto& owner = main().connector.seqControllerOwner;
    // A second module, outside the editor's component tree, that shares the editor's controller
    // owner.
    Bar::BrushModule loose (state, owner);
    EXPECT_EQ (loose.undoSlot.getContent(), nullptr);

    main().addAndMakeVisible (loose);
    // Adding it under main() gives it an undo holder: the slot fills at once and is bound to the
    // frame's undo interface.
    ASSERT_NE (loose.undoSlot.getContent(), nullptr);
    EXPECT_EQ (&loose.undoSlot.getContent()->undoInterface, &frame->getUndoInterface());

    // Taken out of the editor again: no buttons stay behind stepping a history they left.
    main().removeChildComponent (&loose);
    // Removing it empties the slot again right away.
    EXPECT_EQ (loose.undoSlot.getContent(), nullptr);
}

TEST_F (BrushModuleTest, UndoButtonsLightWhileAStepIsPossible)
{
    auto* history = brush->undoSlot.getContent();
    ASSERT_NE (history, nullptr);
    // A fresh history has nothing to undo or redo, so both buttons start dark.
    EXPECT_FALSE (history->undoButton.toggle.toggle.getValue());
    EXPECT_FALSE (history->redoButton.toggle.toggle.getValue());

    // The stored setup plus the clear give the history a step to undo.
    storeSetup();
    click (brush->clearAllButton.button.toggle);
    EXPECT_TRUE (history->undoButton.toggle.toggle.getValue());

    const auto historyBefore = undoSteps();
    click (history->undoButton.toggle.toggle);
    // After one undo there is a step to redo.
    EXPECT_TRUE (history->redoButton.toggle.toggle.getValue());
    // Stepping the history stores nothing itself.
    EXPECT_EQ (undoSteps(), historyBefore);
}

TEST_F (BrushModuleTest, TitleMenuSwitchesTheArpeggiatorOnAndOff)
{
    auto& button = brush->arpActiveButton;
    // Choice menus list the last choice first.
    const auto choices = button.connector.getMenuChoices().children;
    ASSERT_EQ (choices.size(), 2u);
    const auto& on = choices[0];
    const auto& off = choices[1];
    EXPECT_EQ (on.text, "On");
    EXPECT_EQ (off.text, "Off");
    // On is index 1 of the parameter, selected while the arpeggiator is on, as it is at the start.
    EXPECT_TRUE (on.isSelected());

    // A press opens the menu; a second press closes it.
    Mouse mouse (button);
    // A press at the centre opens the menu's holder. The same press again closes it, so the menu
    // is not left open for the rest of the test.
    mouse.down (button.getLocalBounds().toFloat().getCentre());
    EXPECT_TRUE (button.holder.isShowing);
    mouse.down (button.getLocalBounds().toFloat().getCentre());
    EXPECT_FALSE (button.holder.isShowing);

    const auto historyBefore = undoSteps();
    // getFuncFor hands back what picking the Off item would run; calling it directly skips the
    // popup.
    GUI::DropDownMenu::getFuncFor (off, Ref (button))();

    // Off is index 0 and On is index 1.
    EXPECT_EQ (state.params.arpActive.get().getIndex(), 0);
    ASSERT_EQ (undoSteps().size(), historyBefore.size() + 1);
    // The stored step takes the chosen item's text as its name.
    EXPECT_EQ (undoSteps()[undoSteps().size() - 1], "Off");
    // The editing area darkens while the arpeggiator is off.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return main().editingArea.hasOverlay(); }, 10000));

    // Switching back removes the overlay, again after the message loop runs.
    GUI::DropDownMenu::getFuncFor (on, Ref (button))();
    EXPECT_EQ (state.params.arpActive.get().getIndex(), 1);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return ! main().editingArea.hasOverlay(); }, 10000));
}

TEST_F (BrushModuleTest, ChildrenSitAtTheirLayoutEntries)
{
    // Sizes the editor so that the brush module is 1000 x 75, as the expected rectangles assume.
    layout (1000);
    struct Case
    {
        const char* what;
        juce::Component& child;
        juce::Rectangle<float> expected; // in the brush module, which is 1000 x 75 here
    };
    auto& lm = length();
    // Entries in their parent's units applied to the actual parent: the length module is
    // 550 x 100 units of a 1000 x 75 module; "DivisionButton" and "PatternStepText" are in
    // the brush module's units (1000 x 75) though placed in the length module.
    const Case cases[] = {
        { "cursor", brush->cursor, { 625, 22, 35, 35 } },
        { "pencil", brush->pencil, { 695, 22, 35, 35 } },
        { "velocity", brush->velocity, { 765, 22, 35, 35 } },
        { "clear all", brush->clearAllButton, { 915, 22, 75, 36 } },
        { "length module", brush->lengthSlot, { 0, 12, 550, 100 } },
        { "undo slot (Plugin units)", brush->undoSlot, { 825, 29.25f, 110, 21 } },
        { "title", brush->title, { 400, 15, 200, 50 } },
        { "title menu", brush->arpActiveButton, { 400, 15, 200, 50 } },
        { "steps pad", lm.stepsPad, { 145, 12 + 18, 40, 35 } },
        { "numerator pad", lm.numeratorPad, { 255, 12 + 18, 40, 35 } },
        { "denominator pad", lm.denominatorPad, { 330, 12 + 18, 40, 35 } },
        { "division button", lm.divisionButton, { 370 * 0.55f, 12 + 14 * 100 / 75.0f, 60 * 0.55f, 25 * 100 / 75.0f } },
        { "pattern/step text", lm.textSlot, { 410 * 0.55f, 12 - 8 * 100 / 75.0f, 320 * 0.55f, 22 * 100 / 75.0f } },
        { "quantize", lm.quantizeButton, { 12, 12 + 23, 25, 25 } },
        { "snap", lm.snapToggle, { 80, 12 + 23, 25, 25 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // getLocalArea maps the child's bounds up through every parent between it and the brush
        // module, so nested pads come out in module coordinates.
        const auto at = brush->getLocalArea (&c.child, c.child.getLocalBounds().toFloat());
        // Each side may miss by up to one unit, which allows for rounding of the scaled entries.
        EXPECT_NEAR (at.getX(), c.expected.getX(), 1.0);
        EXPECT_NEAR (at.getY(), c.expected.getY(), 1.0);
        EXPECT_NEAR (at.getWidth(), c.expected.getWidth(), 1.0);
        EXPECT_NEAR (at.getHeight(), c.expected.getHeight(), 1.0);
    }

    // Only the first background pair is ever seen: the other pictures lie outside.
    const auto inside = brush->getLocalBounds();
    // back1Stroke must cover the whole module; the other three must not touch it at all.
    EXPECT_TRUE (brush->back1Stroke.getBoundsInParent().contains (inside));
    EXPECT_FALSE (brush->back2Stroke.getBoundsInParent().intersects (inside));
    EXPECT_FALSE (brush->titleBack.getBoundsInParent().intersects (inside));
    EXPECT_FALSE (brush->titleShine.getBoundsInParent().intersects (inside));
}
