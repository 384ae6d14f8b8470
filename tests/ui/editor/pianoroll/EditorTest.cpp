#include "tests/ui/editor/pianoroll/EditorTestSupport.h"

#include "ui/editor/pianoroll/BarParams.h"

#include <tuple>

using namespace Kelo;
using namespace Kelo::Test;

using ProductEditor = EditorFixture;

TEST_F (ProductEditor, BuildsItsTreeOnTheStateWithTheSchemeAndKeys)
{
    auto& editor = frame->editor;
    EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString (", ");
    ASSERT_NE (editor.getMain(), nullptr);
    ASSERT_NE (main().editingArea.getPianoRoll(), nullptr);

    // The editor is the scheme every module reads: shipped colours and layout arrived.
    EXPECT_EQ (editor.getScheme().getColour ("PianoBack"), juce::Colour (15, 5, 10).withAlpha ((juce::uint8) 210));
    EXPECT_EQ (editor.getScheme().getDims ("ArpEditing").height, 427);

    // Placed by the layout: the piano roll is the right 95.3 % of the editing band.
    auto rollArea = editor.getLocalArea (&roll(), roll().getLocalBounds().toFloat());
    EXPECT_NEAR (rollArea.getX(), 0.047f * 500.0f, 1.0f);
    EXPECT_NEAR (rollArea.getY(), 0.243f * 500.0f, 1.0f);
    EXPECT_NEAR (rollArea.getBottom(), 0.670f * 500.0f, 1.0f);
    EXPECT_NEAR (rollArea.getRight(), 500.0f, 1.0f);

    // c and v are tracked from the start.
    EXPECT_NE (state.keyboardMap.findEntry (juce::KeyPress ('c')), nullptr);
    EXPECT_NE (state.keyboardMap.findEntry (juce::KeyPress ('v')), nullptr);

    // Every descendant finds the editor's interfaces and the frame's undo.
    EXPECT_EQ (&Undo::getInterface (roll()), &frame->manager);
    EXPECT_EQ (GUI::findPopupContainer (roll()), &editor);
    EXPECT_EQ (&editor.getPopupLookAndFeel(), &Roll::PopupLnf::get());
    EXPECT_EQ (GUI::Utils::getReferenceBounds (roll()), editor.getLocalBounds());
}

TEST_F (ProductEditor, UpdateReRendersThePlaybackSlots)
{
    NotifyCounter renders (state.livePatterns.broadcaster);
    GUI::requestUpdate (roll());
    EXPECT_EQ (renders.count, 1);
}

TEST_F (ProductEditor, F2RestoresTheDefaultSizeOnlyWithoutModifiers)
{
    state.screen->dimensions = { 800, 800 };

    key (juce::KeyPress (juce::KeyPress::F2Key, juce::ModifierKeys::shiftModifier, 0));
    key (juce::KeyPress (juce::KeyPress::F2Key, juce::ModifierKeys::ctrlModifier, 0));
    key (juce::KeyPress (juce::KeyPress::F2Key, juce::ModifierKeys::altModifier, 0));
    EXPECT_EQ (state.screen->dimensions, (Kelo::Dimensions<int> { 800, 800 }));

    key (juce::KeyPress (juce::KeyPress::F2Key));
    EXPECT_EQ (state.screen->dimensions, (Kelo::Dimensions<int> { 500, 500 }));
}

TEST_F (ProductEditor, OverlayFollowsArpActiveAndTakesNoClicks)
{
    auto& area = main().editingArea;
    EXPECT_FALSE (area.hasOverlay());

    Parameters::Connector active (state.params.arpActive);
    active.setValueNotifyingHost (0.0f);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return area.hasOverlay(); }, 10000));
    EXPECT_EQ (area.overlayHolder.getBounds(), area.getLocalBounds());
    // Under the overlay the piano roll still takes the clicks.
    const auto centre = frame->editor.getLocalPoint (&roll(), roll().getLocalBounds().getCentre());
    EXPECT_EQ (frame->editor.getComponentAt (centre), &roll());

    // Opening an editor while it is off shows the overlay at once.
    HostFrame second (state);
    EXPECT_TRUE (second.editor.getMain()->editingArea.hasOverlay());

    active.setValueNotifyingHost (1.0f);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! area.hasOverlay(); }, 10000));
}

TEST_F (ProductEditor, PatternSwitchRebuildsThePianoRollWithAnEmptySelection)
{
    controller().selection = { 0 };
    auto* before = &roll();

    state.livePatterns.getLiveSlots().current = 3;
    ASSERT_TRUE (runMessageLoopUntil ([&] { return &roll() != before; }, 10000));
    EXPECT_EQ (&roll().sequencer, &state.livePatterns[3].sequencer);
    EXPECT_TRUE (controller().selection.empty());

    // An index outside the patterns shows the nearest one rather than reading past them.
    state.livePatterns.getLiveSlots().current = 42;
    ASSERT_TRUE (runMessageLoopUntil ([&] { return &roll().sequencer == &state.livePatterns[7].sequencer; }, 10000));
}

TEST_F (ProductEditor, NoteBoxesFollowStartLengthAndRow)
{
    setNotes ({ step (0.0, 0.25, 69), step (0.5, 0.25, 59), step (0.25, 0.25, 64), step (0.75, 0.0, 62, 0.0f) });
    const auto& areas = roll().notes.getAreas();
    ASSERT_EQ (areas.size(), 4u);

    const float h = (float) height(), w = (float) width();
    auto bounds = [&] (size_t i) { return areas[i]->getBoundsInParent().toFloat(); };

    EXPECT_NEAR (bounds (0).getY(), 0.0f, 1.0f);                    // row 69 at the top edge
    EXPECT_NEAR (bounds (1).getBottom(), h, 1.0f);                  // row 59 at the bottom edge
    EXPECT_NEAR (bounds (2).getY(), 5.0f * h / 11.0f, 1.0f);        // row 64: the sixth band
    EXPECT_NEAR (bounds (2).getX(), 0.25f * w, 1.0f);
    EXPECT_NEAR (bounds (2).getWidth(), 0.25f * w, 1.0f);
    EXPECT_NEAR (bounds (3).getWidth(), 2.0f, 0.5f);                // length 0 still shows

    EXPECT_EQ (Roll::NoteColours::velocityAlpha (0.0f), 51);
    EXPECT_EQ (Roll::NoteColours::velocityAlpha (1.0f), 255);
    EXPECT_EQ (Roll::NoteColours::velocityAlpha (0.5f), 153);

    // Removing the last notes removes their boxes; the others keep their flags.
    controller().selection = { 0 };
    controller().selectionBroadcaster.notify();
    steps().resize (2);
    sequencer().broadcaster.notify();
    ASSERT_EQ (areas.size(), 2u);
    EXPECT_TRUE (dynamic_cast<Roll::NoteBox&> (areas[0]->getBox()).selected);

    // Without a controller (the pattern strip) the boxes are plain miniatures.
    Roll::NotesDisplay strip (sequencer(), nullptr);
    ASSERT_EQ (strip.getAreas().size(), 2u);
    EXPECT_NE (dynamic_cast<Roll::NoteBoxDisplay*> (&strip.getAreas()[0]->getBox()), nullptr);

    // A box keeps a pixel of gap to its neighbours, except where its area is only a pixel or two
    // high (the strip in a small window): there the note fills it rather than vanish.
    auto& area = *strip.getAreas()[0];
    const std::tuple<int, int, juce::Rectangle<int>> sizes[] = {
        { 20, 10, { 0, 0, 19, 9 } }, { 20, 4, { 0, 0, 19, 3 } }, { 20, 2, { 0, 0, 20, 2 } }, { 20, 1, { 0, 0, 20, 1 } },
    };
    for (const auto& [width, height, box] : sizes)
    {
        area.setSize (width, height);
        EXPECT_EQ (area.getBox().getBounds(), box) << width << " x " << height;
    }
}

TEST_F (ProductEditor, GridHasElevenRowsOfStepCellsWithStrokesByCellWidth)
{
    setNotes ({ step (0.0, 0.25, 64) }, 4);
    EXPECT_EQ (roll().grid.getBoxes().size(), 44u);

    sequencer().grid = 8;
    ASSERT_TRUE (runMessageLoopUntil ([&] { return roll().grid.getBoxes().size() == 88u; }, 10000));
    EXPECT_EQ (steps().size(), 1u);

    // Equal cells filling the grid.
    const auto& boxes = roll().grid.getBoxes();
    EXPECT_NEAR (boxes[7]->getBoundsInParent().getRight(), roll().grid.getWidth(), 1.0);
    EXPECT_NEAR (boxes[87]->getBoundsInParent().getBottom(), roll().grid.getHeight(), 1.0);

    // Strokes: below 2 % of the reference width the thinnest, from 4 % the default.
    auto& scheme = frame->editor.getScheme();
    struct Case
    {
        int steps;
        const char* constant;
    } const cases[] = { { 64, "ThinnerStroke" }, { 32, "ThinStroke" }, { 4, "DefaultStroke" } };

    for (const auto& c : cases)
    {
        sequencer().grid = c.steps;
        roll().grid.gridListener();
        EXPECT_FLOAT_EQ (roll().grid.getBoxes()[0]->strokeWidth, (float) scheme.getConstant (c.constant) * 500.0f) << c.constant;
    }
}

TEST_F (ProductEditor, PitchColumnLabelsRowsByTheNotesTheyPlay)
{
    auto labels = [&] {
        juce::StringArray texts;
        for (auto& box : main().editingArea.pitchColumn.getMap()->boxes)
            texts.add (box->label.text);
        return texts;
    };

    EXPECT_EQ (labels(), juce::StringArray ({ "5", "4", "3", "2", "1", "0", "-1", "-2", "-3", "-4", "-5" }));

    state.guiMapping.mapping.rows[64].count = 1;
    state.guiMapping.mapping.rows[64].notes[0] = 60;
    state.guiMapping.broadcaster.notify();
    EXPECT_EQ (labels()[5], "C3");

    struct Case
    {
        int note;
        const char* name;
    } const names[] = { { 11, "B-2" }, { 23, "B-1" }, { 24, "C0" }, { 127, "G8" }, { 63, "Eb3" }, { 0, "C-2" } };
    for (const auto& c : names)
        EXPECT_EQ (Roll::getNoteName (c.note), c.name);
}

TEST (BarParams, DenominatorChoosesFromTheTableAndNumeratorFollowsTheBarList)
{
    juce::Component owner;
    Sequencer::Modifiers::MusicalTime time;
    NotifyCounter barChanges (time.barBroadcaster), timeChanges (time.changedBroadcaster);
    Audio::Plugins::OrvexArp::DenumParam denominator (time, 0, owner);

    denominator.setFromText ("12");
    EXPECT_EQ (time.bars[0].denum, 4);
    denominator.setIndex (9);
    EXPECT_EQ (time.bars[0].denum, 4);
    EXPECT_EQ (barChanges.count, 0); // unchanged: nobody told
    denominator.setIndex (0);
    EXPECT_EQ (time.bars[0].denum, 2);
    EXPECT_EQ (barChanges.count, 1);
    EXPECT_EQ (timeChanges.count, 1);
    denominator.setFromText ("256");
    EXPECT_EQ (denominator.getCurrentText(), "256");
    EXPECT_EQ (denominator.getIndex(), 7);
    // Every choice reads as its denominator, as the pad shows it.
    EXPECT_EQ (denominator.getTextForValue (0.0f), "2");
    EXPECT_EQ (denominator.getTextForValue (1.0f / 7.0f), "4");
    EXPECT_EQ (denominator.getTextForIndex (6), "128");

    Audio::Plugins::OrvexArp::NumParam numerator (Audio::Plugins::OrvexArp::numeratorOf (time, 0), 1.0f, 32.0f, owner);
    numerator.setPlainValue (7.9f);
    EXPECT_EQ (time.bars[0].num, 7);

    // A load that empties or regrows the list leaves the adapters safe: no bar reads 4/4 and
    // writes go nowhere; a new bar is found again.
    time.bars.clear();
    EXPECT_EQ (numerator.getIndex(), 4);
    EXPECT_EQ (denominator.getCurrentText(), "4");
    numerator.setPlainValue (3.0f);
    denominator.setIndex (0);
    time.bars.resize (3);
    EXPECT_EQ (numerator.getIndex(), 4);
    numerator.setPlainValue (5.0f);
    EXPECT_EQ (time.bars[0].num, 5);
}

TEST_F (ProductEditor, SnapshotShowsNotesTheSelectionAndARubberBand)
{
    setNotes ({ step (0.0, 0.25, 64, 1.0f), step (0.25, 0.125, 66, 0.5f), step (0.5, 0.25, 62, 0.2f),
                step (0.75, 0.25, 69, 0.9f), step (0.375, 0.125, 59, 0.7f) },
              8);
    controller().selection = { 1, 3 };
    controller().selectionBroadcaster.notify();

    press (at (0.45, 61));
    drag (at (0.7, 59));
    ASSERT_TRUE (roll().lasso.isActive());

    saveSnapshot (*frame, "editor-piano-roll");
    release (at (0.7, 59));

    // The note at row 64 shows its fill in its middle; a spot without a note does not.
    auto centre = frame->getLocalPoint (&roll(), atNote (0).toInt());
    const auto fill = pixelAt (*frame, centre.x, centre.y);
    EXPECT_GT (fill.getRed(), fill.getGreen() + 60);
    EXPECT_GT (fill.getBlue(), fill.getGreen() + 30);
}

TEST (ToolToggles, EachToggleIsOnForItsToolAndSelectsItEitherWay)
{
    int32_t brush = 0;
    bool unused = false;
    std::vector<Parameters::Connector> toggles (3, Parameters::Connector (unused));
    for (int32_t tool = 0; tool < 3; ++tool)
        Audio::Plugins::OrvexArp::BrushParam::createConnector (brush, toggles[(size_t) tool], tool);

    EXPECT_TRUE (toggles[0].getBool());
    EXPECT_FALSE (toggles[1].getBool());

    toggles[2].setValueNotifyingHost (1.0f);
    EXPECT_EQ (brush, 2);
    toggles[1].setValueNotifyingHost (0.0f); // switching off selects it too
    EXPECT_EQ (brush, 1);
    EXPECT_TRUE (toggles[1].getBool());
    EXPECT_FALSE (toggles[2].getBool());
}
