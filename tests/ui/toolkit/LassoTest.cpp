#include "ToolkitTestSupport.h"

#include "ui/toolkit/gestures/Lasso.h"

#include <gtest/gtest.h>

using namespace Kelo;
using namespace Kelo::GUI;

namespace
{
class Selectable : public juce::Component, public Lasso::Interface
{
public:
    void selectionChanged() override { ++changes; }
    int changes = 0;
};

/** An owner with three selectable boxes, one nested in a plain panel and one holding a
    selectable child of its own. */
class LassoTest : public testing::Test
{
protected:
    LassoTest()
    {
        owner.setSize (200, 200);
        owner.addAndMakeVisible (a);
        a.setBounds (10, 10, 20, 20);
        owner.addAndMakeVisible (panel);
        panel.setBounds (100, 100, 100, 100);
        panel.addAndMakeVisible (b);
        b.setBounds (10, 10, 20, 20); // (110, 110) in the owner
        owner.addAndMakeVisible (outer);
        outer.setBounds (10, 150, 40, 40);
        outer.addAndMakeVisible (nested);
        nested.setBounds (0, 0, 40, 40);
        owner.addAndMakeVisible (display);
        display.setBounds (owner.getLocalBounds());
    }

    void drag (juce::Point<float> to, juce::Point<float> from)
    {
        display.mouseDrag (TK::makeMouseEvent (owner, to, juce::ModifierKeys::leftButtonModifier, from));
    }

    juce::Component owner, panel;
    Selectable a, b, outer, nested;
    Lasso::Display display;
};
} // namespace

TEST_F (LassoTest, TheBandSelectsWhatItMeetsLiveDuringTheDrag)
{
    display.start ({ 5, 5 });
    ASSERT_TRUE (display.isActive());

    drag ({ 15.0f, 15.0f }, { 5.0f, 5.0f });
    EXPECT_TRUE (a.isSelected);
    EXPECT_FALSE (b.isSelected);
    EXPECT_EQ (display.rectHolder.getBounds(), juce::Rectangle<int> (5, 5, 10, 10));

    drag ({ 115.0f, 115.0f }, { 5.0f, 5.0f });
    EXPECT_TRUE (a.isSelected);
    EXPECT_TRUE (b.isSelected); // inside a plain panel: found through it

    // Dragging back towards the start deselects what the band no longer meets.
    drag ({ 12.0f, 12.0f }, { 5.0f, 5.0f });
    EXPECT_TRUE (a.isSelected);
    EXPECT_FALSE (b.isSelected);
    EXPECT_EQ (b.changes, 2);

    // Up and left of the start: the band spans both corners.
    display.start ({ 120, 120 });
    drag ({ 20.0f, 20.0f }, { 120.0f, 120.0f });
    EXPECT_EQ (display.rectHolder.getBounds(), juce::Rectangle<int> (20, 20, 100, 100));
    EXPECT_TRUE (a.isSelected);
    EXPECT_TRUE (b.isSelected);
}

TEST_F (LassoTest, AFlatBandDeselectsEverythingAndNestedSelectablesAreSkipped)
{
    display.start ({ 0, 0 });
    drag ({ 200.0f, 200.0f }, { 0.0f, 0.0f });
    EXPECT_TRUE (a.isSelected && b.isSelected && outer.isSelected);
    EXPECT_FALSE (nested.isSelected);
    EXPECT_EQ (nested.changes, 0);

    drag ({ 200.0f, 0.0f }, { 0.0f, 0.0f }); // zero height
    EXPECT_FALSE (a.isSelected || b.isSelected || outer.isSelected);
}

TEST_F (LassoTest, PressAndReleaseWithoutMovingChangesNothing)
{
    a.isSelected = true;
    display.start ({ 150, 20 });
    display.mouseUp (TK::makeMouseEvent (owner, { 150.0f, 20.0f }));
    EXPECT_TRUE (a.isSelected);
    EXPECT_EQ (a.changes, 0);
    EXPECT_FALSE (display.isActive());

    // After the release the display no longer follows the owner's drags.
    drag ({ 15.0f, 15.0f }, { 5.0f, 5.0f });
    EXPECT_EQ (a.changes, 0);
}

TEST_F (LassoTest, TheBandLooksLikeAFaintFillWithAColouredOutline)
{
    Lasso::Rect rect;
    rect.setSize (20, 20);
    const auto inside = TK::pixelAt (rect, 10, 10);
    const auto edge = TK::pixelAt (rect, 0, 10);
    EXPECT_EQ (inside.getAlpha(), 0x1a);
    EXPECT_EQ (inside.getRed(), 0xff);
    EXPECT_GT (edge.getAlpha(), 0x60);
    EXPECT_GT (edge.getRed(), edge.getGreen());
}
