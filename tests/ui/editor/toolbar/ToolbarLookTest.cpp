// The tool bar's picture in its states, at the editor's full 1000 x 1000 size so one layout
// unit is one pixel. The pictures are saved (ORVEX_SNAPSHOT_DIR) for a person to judge; the
// tests pin which parts of the picture a state changes and which it leaves alone.
#include "tests/ui/editor/toolbar/ToolbarTestSupport.h"

using namespace Kelo;
using namespace Kelo::Test;

namespace
{
// Fixture for picture tests: every test starts with the editor laid out 1000 wide, so layout units
// are pixels.
struct ToolbarLook : ToolbarFixture
{
    ToolbarLook() { layout (1000); }

    // Takes a picture of the brush module alone at scale 1, after a poll, so toggles and labels
    // show the current state and not the last polled one.
    juce::Image shoot()
    {
        // The polls bring every picture up to the current values first.
        pollListenersNow();
        return brush->createComponentSnapshot (brush->getLocalBounds(), true, 1.0f);
    }

    /** The area of a child of the module (or of one nested deeper), in module pixels. */
    juce::Rectangle<int> areaOf (juce::Component& child)
    {
        // Clipped to the module, so the pixel loops never read outside the picture; any part of a
        // child that sticks out is ignored.
        return brush->getLocalArea (&child, child.getLocalBounds()).getIntersection (brush->getLocalBounds());
    }
};

// Checks exact pixel equality over the area and stops at the first difference; an empty area
// counts as the same.
bool sameIn (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

/** Pixels of the area that differ from the plain background colour around them. */
int inkIn (const juce::Image& image, juce::Rectangle<int> area)
{
    // The top-left pixel of the area stands for the background, so the count is only meaningful
    // when that corner shows background.
    const auto ground = image.getPixelAt (area.getX(), area.getY());
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += image.getPixelAt (x, y) != ground ? 1 : 0;
    return n;
}
/** Pixels of the area bright enough to be the captions' white text. */
int whiteIn (const juce::Image& image, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += image.getPixelAt (x, y).getBrightness() > 0.8f ? 1 : 0;
    return n;
}
} // namespace

TEST_F (ToolbarLook, EachStateChangesOnlyTheControlsItConcerns)
{
    setNotes ({}, 4);
    // The reference picture: grid 4 and no notes, with every other setting as the fixture starts.
    const auto rest = shoot();
    saveSnapshot (rest, "toolbar-rest.png");

    // Everything the tool bar shows is drawn: no blank controls.
    for (auto* c : std::initializer_list<juce::Component*> { &brush->cursor, &brush->pencil, &brush->velocity,
                                                             &brush->clearAllButton, &brush->title, &length().stepsPad,
                                                             &length().numeratorPad, &length().denominatorPad,
                                                             &length().divisionButton, &length().quantizeButton,
                                                             &length().snapToggle, &length().textSlot })
        EXPECT_GT (inkIn (rest, areaOf (*c)), 20) << c->getName();

    struct Case
    {
        const char* what;
        std::function<void()> change;
        std::vector<juce::Component*> changed;
        std::vector<juce::Component*> unchanged;
        const char* file;
    };
    // Each case names the controls its change must repaint and some it must leave alone; the
    // unchanged list does not cover every other control.
    const Case cases[] = {
        { "pencil tool", [&] { state.ui.brush = 1; }, { &brush->cursor, &brush->pencil },
          { &brush->velocity, &brush->clearAllButton, &length().snapToggle }, "toolbar-pencil.png" },
        { "snap off", [&] { state.ui.snap = false; }, { &length().snapToggle },
          { &brush->cursor, &length().divisionButton, &length().quantizeButton }, "toolbar-snap-off.png" },
        { "multiply on", [&] { state.livePatterns[0].multiply = true; }, { &length().divisionButton },
          { &length().snapToggle, &length().stepsPad }, "toolbar-multiply.png" },
        { "16 steps in 3/8", [&] {
              sequencer().grid = 16;
              state.livePatterns[0].time.bars[0] = { 3, 8 };
          }, { &length().stepsPad, &length().numeratorPad, &length().denominatorPad },
          { &length().divisionButton, &brush->cursor }, "toolbar-16-steps-3-8.png" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Taken per case because the changes are never reverted: each case starts from the state
        // the previous one left.
        const auto before = shoot();
        c.change();
        const auto after = shoot();
        saveSnapshot (after, c.file);

        for (auto* changed : c.changed)
            EXPECT_FALSE (sameIn (before, after, areaOf (*changed))) << changed->getName();
        for (auto* unchanged : c.unchanged)
            EXPECT_TRUE (sameIn (before, after, areaOf (*unchanged))) << unchanged->getName();
    }
}

TEST_F (ToolbarLook, TextSlotReadsStepWhileMultiplyIsOn)
{
    const auto pattern = shoot();
    const auto textArea = areaOf (length().textSlot);
    state.livePatterns[0].multiply = true;
    ASSERT_TRUE (runMessageLoopUntil ([&] { return length().getPatternStepText()->text == "Step"; }, 10000));
    const auto stepText = shoot();
    EXPECT_FALSE (sameIn (pattern, stepText, textArea));
    // "Step" is the shorter word: less white text.
    EXPECT_LT (whiteIn (stepText, textArea), whiteIn (pattern, textArea));
    // More than 10 white pixels, so Step is really drawn and has not vanished.
    EXPECT_GT (whiteIn (stepText, textArea), 10);

    state.livePatterns[0].multiply = false;
    ASSERT_TRUE (runMessageLoopUntil ([&] { return length().getPatternStepText()->text == "Pattern"; }, 10000));
    // Going back to Pattern gives exactly the pixels seen before.
    EXPECT_TRUE (sameIn (pattern, shoot(), textArea));
}

TEST_F (ToolbarLook, ThePictureDependsOnTheStateAlone)
{
    const auto first = shoot();

    // Away to another pattern and back: a new length module, the same picture.
    state.ui.brush = 2;
    state.livePatterns.getLiveSlots().current.store (1);
    // Wait until a length module exists for pattern 1 before switching back.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return &length().pattern == &state.livePatterns[1]; }, 10000));
    state.ui.brush = 0;
    state.livePatterns.getLiveSlots().current.store (0);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return &length().pattern == &state.livePatterns[0]; }, 10000));

    // Every pixel of the module matches the first picture, even though the length module was
    // rebuilt twice and the tool was changed and changed back.
    EXPECT_TRUE (sameIn (first, shoot(), brush->getLocalBounds()));
}

TEST_F (ToolbarLook, UndoButtonsShowWhetherAStepIsPossible)
{
    auto* history = brush->undoSlot.getContent();
    ASSERT_NE (history, nullptr);
    const auto undoArea = areaOf (history->undoButton), redoArea = areaOf (history->redoButton);

    // Nothing to undo or redo yet.
    const auto none = shoot();
    storeSetup();
    click (brush->clearAllButton.button.toggle);
    const auto canUndo = shoot();
    saveSnapshot (canUndo, "toolbar-undo-possible.png");
    EXPECT_FALSE (sameIn (none, canUndo, undoArea));
    // The redo button's picture stays as it was while no redo is possible.
    EXPECT_TRUE (sameIn (none, canUndo, redoArea));

    frame->manager.undo();
    const auto canRedo = shoot();
    // After the undo the redo button differs from the first picture.
    EXPECT_FALSE (sameIn (none, canRedo, redoArea));
}

TEST_F (ToolbarLook, ButtonsShowHoverAndPress)
{
    struct Case
    {
        const char* what;
        GUI::Buttons::TransparentToggle& area;
        juce::Component& widget;
    };
    // Each case hovers over the press area but checks the whole widget's picture, since the area
    // is a separate component nested inside the drawn widget.
    const Case cases[] = {
        { "clear all", brush->clearAllButton.button.toggle, brush->clearAllButton },
        { "quantize", length().quantizeButton.button.toggle, length().quantizeButton },
        { "pencil", brush->pencil.toggle.toggle, brush->pencil },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto rest = shoot();
        Mouse mouse (c.area);
        const auto centre = c.area.getLocalBounds().toFloat().getCentre();
        mouse.enter (centre);
        const auto hover = shoot();
        EXPECT_FALSE (sameIn (rest, hover, areaOf (c.widget)));
        mouse.exit (centre);
        // Leaving restores the rest picture exactly.
        EXPECT_TRUE (sameIn (rest, shoot(), areaOf (c.widget)));
    }

    // Held down the clear-all button shows its pressed picture.
    Mouse mouse (brush->clearAllButton.button.toggle);
    const auto centre = brush->clearAllButton.button.toggle.getLocalBounds().toFloat().getCentre();
    mouse.enter (centre);
    const auto hover = shoot();
    mouse.down (centre);
    const auto held = shoot();
    saveSnapshot (held, "toolbar-clear-all-held.png");
    EXPECT_FALSE (sameIn (hover, held, areaOf (brush->clearAllButton)));
    mouse.up (centre);
}

TEST_F (ToolbarLook, AtTheDefaultWindowSizeEveryControlStillDraws)
{
    // At 500 wide one layout unit is half a pixel, and the module's picture is 500 pixels wide.
    layout (500);
    const auto small = shoot();
    saveSnapshot (small, "toolbar-500.png");

    ASSERT_EQ (small.getWidth(), 500);
    for (auto* c : std::initializer_list<juce::Component*> { &brush->cursor, &brush->clearAllButton, &brush->title,
                                                             &length().stepsPad, &length().snapToggle, &length().textSlot })
        EXPECT_GT (inkIn (small, areaOf (*c)), 5) << c->getName();
}
