#include "ToolkitTestSupport.h"

#include "ui/toolkit/gestures/LongPress.h"
#include "ui/toolkit/tooltips/ValueToolTips.h"

#include <gtest/gtest.h>

using namespace Kelo;
using namespace Kelo::GUI;
using Kelo::Test::testGroup;

namespace
{
/** The stand-in editor with a visible popup (a blue picture behind the value) and a long-press
    manager on a fake clock. */
class TipEditor : public TK::FakeEditor, public LongPress::Container
{
public:
    // The 500 by 500 size is what the tests' fraction arithmetic multiplies by, e.g. a fraction of
    // 0.42 becomes 210 pixels.
    TipEditor() : FakeEditor (500, 500)
    {
        // The manager treats every event as touch, and its pressed-source count and clock read the
        // fields below, so a test decides when a hold has lasted long enough. The label has a
        // separate isTouch of its own that the touch tests set.
        manager.input.isTouch = [] (const juce::MouseEvent&) { return true; };
        manager.input.numPressedSources = [this] { return fingers; };
        manager.input.nowMs = [this] { return now; };
    }

    std::unique_ptr<juce::Component> createValueLabel (const Parameters::Connector& c) override
    {
        // Counted so a test can show that ignored presses never built a value label.
        ++valueLabelsMade;
        return std::make_unique<ToolTips::ValueLabelWithBackground> (c, Binaries::Resource { "Dot.png", testGroup });
    }
    LongPress::Manager& getLongPressManager() override { return manager; }
    // A black fill gives the pixel checks a known colour wherever the popup is not drawn.
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    LongPress::Manager manager;
    int fingers = 0;
    juce::int64 now = 0;
};

class Panel : public juce::Component
{
public:
    // Counts layouts, so a test can see whether showing the popup asked the owner to place it.
    void resized() override { ++layouts; }
    int layouts = 0;
};

class ValueToolTipTest : public testing::Test
{
protected:
    ValueToolTipTest()
    {
        editor.addAndMakeVisible (panel);
        // The panel fills the editor, and the control at (200, 300, 50, 40) is the fraction (0.4,
        // 0.6, 0.1, 0.08) of 500 that the first test's arithmetic uses.
        panel.setBounds (editor.getLocalBounds());
        panel.addAndMakeVisible (control);
        control.setBounds (200, 300, 50, 40);
    }

    juce::MouseEvent event (juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier, int clicks = 1)
    {
        return TK::makeMouseEvent (control, { 10.0f, 10.0f }, mods, { 10.0f, 10.0f }, clicks);
    }

    // The popup counts as armed once it has a catcher. This pumps the message loop until the
    // catcher exists, because it may appear only after queued messages have run.
    bool armed() { return TK::runMessageLoopUntil ([this] { return label.popup.getCatcher() != nullptr; }); }

    ToolTips::ValueLabel* value() { return label.getValueLabel(); }

    // The range is 0 to 10 and the default is 5, and the reset tests expect a value to return to
    // that 5.
    juce::AudioParameterFloat level { { "Level", 1 }, "Level", 0.0f, 10.0f, 5.0f };
    Parameters::Connector connector { level };
    TipEditor editor;
    Panel panel;
    juce::Component control;
    // Declared last because members are built in declaration order, so control and connector
    // already exist when the label takes them.
    ToolTips::Label label { control, connector };
};
} // namespace

// Fractions: the control is (0.4, 0.6, 0.1, 0.08) of the editor and the area (0, -0.08, 0.06,
// 0.06): x = 0.4 + (0.1 - 0.06) / 2 = 0.42, y = 0.6 - 0.08 = 0.52, so (210, 260, 30, 30).
TEST_F (ValueToolTipTest, APressShowsTheValueCentredAboveTheControl)
{
    label.mouseDown (event());
    ASSERT_NE (value(), nullptr);
    ASSERT_TRUE (armed());
    EXPECT_EQ (label.popup.getParentComponent(), &editor);
    EXPECT_EQ (label.popup.getBounds(), juce::Rectangle<int> (210, 260, 30, 30));
    EXPECT_EQ (value()->label.text, connector.getCurrentText());

    TK::saveSnapshot (editor, "value-tooltip");
    // (212, 262) lies inside the popup's 210..240 by 260..290 area. (225, 320) lies inside the
    // control's 200..250 by 300..340 area, below the popup.
    EXPECT_EQ (TK::pixelAt (editor, 212, 262).getARGB(), 0xff0000ffu); // the popup's picture
    EXPECT_EQ (TK::pixelAt (editor, 225, 320).getARGB(), 0xff000000u); // the control stays clear

    label.mouseUp (event());
    EXPECT_FALSE (label.popup.isOpen());
    // After the release the popup is gone, so the same pixel shows the editor's black fill again.
    EXPECT_EQ (TK::pixelAt (editor, 212, 262).getARGB(), 0xff000000u);
}

TEST_F (ValueToolTipTest, NearTheEdgeThePopupIsNotClamped)
{
    // A 10 pixel wide control is 0.02 of 500, so the popup, which is 0.06 wide, is centred 10
    // pixels left of x = 0.
    control.setBounds (0, 300, 10, 40);
    label.mouseDown (event());
    // x = 0 + (0.02 - 0.06) / 2 = -0.02 of 500
    EXPECT_EQ (label.popup.getX(), -10);
}

TEST_F (ValueToolTipTest, RightButtonPressesAndDoubleClicksShowNothing)
{
    // Neither a right-button press nor a right-button double-click builds a value label.
    label.mouseDown (event (juce::ModifierKeys::rightButtonModifier));
    label.mouseDoubleClick (event (juce::ModifierKeys::rightButtonModifier, 2));
    EXPECT_FALSE (label.popup.isOpen());
    EXPECT_EQ (editor.valueLabelsMade, 0);
}

TEST_F (ValueToolTipTest, ADoubleClickKeepsAnEditorOpenUntilReturnAppliesTheValue)
{
    // This is the event order of a real double-click: a press and release, a second press with a
    // click count of 2, and then the double-click.
    label.mouseDown (event());
    label.mouseUp (event());
    label.mouseDown (event (juce::ModifierKeys::leftButtonModifier, 2));
    label.mouseDoubleClick (event (juce::ModifierKeys::leftButtonModifier, 2));
    ASSERT_NE (value(), nullptr);
    ASSERT_TRUE (value()->label.isEditorOpen());

    // A release does not close the popup while the text editor is open.
    label.mouseUp (event());
    EXPECT_TRUE (label.popup.isOpen()); // the editor keeps it open

    // A second double-click replaces the value label with a fresh one and a new editor.
    const auto* first = value();
    label.mouseDoubleClick (event (juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_NE (value(), first);
    ASSERT_TRUE (value()->label.isEditorOpen());

    auto* textEditor = value()->label.getEditor();
    // "7" is read in the parameter's own 0 to 10 units, so level becomes 7.
    textEditor->setText ("7");
    textEditor->onReturnKey();
    EXPECT_FLOAT_EQ (level.get(), 7.0f);
    // The popup closes only after queued messages run, so the loop is pumped until it has closed.
    ASSERT_TRUE (TK::runMessageLoopUntil ([&] { return ! label.popup.isOpen(); }));
}

TEST_F (ValueToolTipTest, AnOwnerThatPlacesThePopupIsLaidOutAtEveryShowing)
{
    // With placedByOwner the label leaves the bounds set below alone. Each of the two showings
    // lays out the panel once, so layouts grows by 2.
    label.placedByOwner = true;
    label.popup.setBounds (1, 2, 3, 4);
    const int before = panel.layouts;
    label.mouseDown (event());
    label.mouseUp (event());
    label.mouseDown (event());
    EXPECT_EQ (panel.layouts, before + 2);
    EXPECT_EQ (label.popup.getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
}

TEST_F (ValueToolTipTest, TouchHoldOpensTheEditorAndADoubleTapResets)
{
    // The label's own touch test, separate from the long-press manager's, so that it also treats
    // these events as touch.
    label.isTouch = [] (const juce::MouseEvent&) { return true; };

    editor.fingers = 1;
    label.mouseDown (event());
    ASSERT_TRUE (label.popup.isOpen());
    // With one finger down and the fake clock moved to 500 ms, the press counts as a hold and
    // opens the editor.
    editor.now = 500;
    ASSERT_TRUE (TK::runMessageLoopUntil ([&] { return value() != nullptr && value()->label.isEditorOpen(); }));
    editor.fingers = 0;
    label.mouseUp (event());
    EXPECT_TRUE (label.popup.isOpen());
    value()->label.getEditor()->onReturnKey();
    ASSERT_TRUE (TK::runMessageLoopUntil ([&] { return ! label.popup.isOpen(); }));

    // A short touch shows and hides the value without an editor.
    editor.now = 1000;
    editor.fingers = 1;
    label.mouseDown (event());
    editor.now = 1200;
    editor.fingers = 0;
    label.mouseUp (event());
    // Runs queued messages for 50 ms so that any pending close has happened before the check.
    TK::runMessageLoopFor (50);
    EXPECT_FALSE (label.popup.isOpen());

    // 0.9 normalised is 9 in the 0 to 10 range, and the touch double tap below sets it back to the
    // default of 5.
    level.setValueNotifyingHost (0.9f);
    label.mouseDoubleClick (event (juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_FLOAT_EQ (level.get(), 5.0f);
}

// Here the control has no TipEditor above it, only a plain component, so no popup opens. A touch
// double tap still resets the parameter.
TEST (ValueToolTipOutsideAHolder, NoPopupButADoubleTapStillResets)
{
    juce::AudioParameterFloat level ({ "Level", 1 }, "Level", 0.0f, 10.0f, 5.0f);
    Parameters::Connector connector (level);
    juce::Component top, control;
    top.setSize (100, 100);
    top.addAndMakeVisible (control);
    control.setBounds (10, 10, 20, 20);
    ToolTips::Label label (control, connector);

    const auto e = TK::makeMouseEvent (control, { 1.0f, 1.0f });
    label.mouseDown (e);
    label.mouseDoubleClick (e);
    EXPECT_FALSE (label.popup.isOpen());

    // 0.1 normalised is 1, away from the default, so the reset that follows can be seen.
    level.setValueNotifyingHost (0.1f);
    label.isTouch = [] (const juce::MouseEvent&) { return true; };
    label.mouseDoubleClick (e);
    EXPECT_FLOAT_EQ (level.get(), 5.0f);
}
