#include "ui/toolkit/sliders/BpmSlider.h"
#include "ui/toolkit/sliders/Knobs.h"

#include "tests/ui/toolkit/ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Kelo;
using namespace Kelo::GUI;
using Kelo::Test::Mouse;

namespace
{
// Both pictures are looked up by file name in the "ControlsTest" resource group and are shared by
// every test below.
const Binaries::Resource handlePicture { "Handle.svg", "ControlsTest" };
const Binaries::Resource faderPicture { "Fader.svg", "ControlsTest" };

/** The rotation of a transform, in degrees clockwise from upright. */
float rotationOf (const juce::AffineTransform& t)
{
    // For a pure rotation by θ, mat00 is cos θ and mat10 is sin θ. In JUCE's y-down space a
    // positive angle turns clockwise, so a quarter turn right reads 90.
    return juce::radiansToDegrees (std::atan2 (t.mat10, t.mat00));
}
} // namespace

TEST (RotaryKnob, HandleTurnsWithTheParameter)
{
    // With -120 and 120: 120 degrees left of upright at 0, upright at 0.5, right at 1.
    struct Case
    {
        float value;
        float degrees;
    };
    Kelo::Test::EditorStandIn editor;
    RotaryKnob knob (Parameters::Connector (*editor.level), handlePicture, -120.0f, 120.0f);
    knob.setBounds (0, 0, 64, 64);

    // Each angle is -120 + 240 × value, so 0.25 gives -120 + 60 = -60 degrees.
    for (auto c : { Case { 0.0f, -120.0f }, Case { 0.25f, -60.0f }, Case { 0.5f, 0.0f }, Case { 1.0f, 120.0f } })
    {
        editor.level->setValueNotifyingHost (c.value);
        knob.resized(); // as the parameter poll does
        EXPECT_NEAR (rotationOf (knob.handle.getTransform()), c.degrees, 1.0e-3f) << c.value;
        // Turned about its own centre, which stays where it was.
        const auto centre = knob.handle.getBounds().toFloat().getCentre();
        // A rotation about the component origin would shift the centre, so a centre that maps onto
        // itself shows the turn is about the handle's own middle.
        const auto moved = centre.transformedBy (knob.handle.getTransform());
        EXPECT_NEAR (moved.x, centre.x, 1.0e-3f);
        EXPECT_NEAR (moved.y, centre.y, 1.0e-3f);
    }
}

TEST (RotaryKnob, AHandleTooSmallToSeeIsNotTurned)
{
    Kelo::Test::EditorStandIn editor;
    RotaryKnob knob (Parameters::Connector (*editor.level), handlePicture, -120.0f, 120.0f);
    // A zero-width knob has nothing to turn, so the handle keeps the identity transform rather
    // than getting a rotation about a degenerate centre.
    knob.setBounds (0, 0, 0, 10);
    EXPECT_TRUE (knob.handle.getTransform().isIdentity());
}

TEST (RotaryKnob, Snapshot)
{
    Kelo::Test::EditorStandIn editor;
    // One transparent 64 × 64 frame per value, laid side by side so that x steps by 64.
    juce::Image strip (juce::Image::ARGB, 3 * 64, 64, true);
    int x = 0;
    for (float v : { 0.0f, 0.25f, 1.0f })
    {
        editor.level->setValueNotifyingHost (v);
        // The knob is built after the value is set, so this checks the first layout from the
        // constructor without calling resized.
        KnobWithBackground knob (Parameters::Connector (*editor.level), { "Back.svg", "ControlsTest" }, handlePicture, -120.0f, 120.0f);
        knob.setBounds (0, 0, 64, 64);
        const auto shot = knob.createComponentSnapshot (knob.getLocalBounds());
        juce::Graphics (strip).drawImageAt (shot, x, 0);
        x += 64;

        // The white pointer sits where the angle says, halfway out from the centre.
        const float a = juce::degreesToRadians (-120.0f + 240.0f * v);
        // The pointer lies 18 pixels from the centre (32, 32). For 0.25 the angle is -60°, giving
        // x = 32 − 15.6 ≈ 16.4 and y = 32 − 9 = 23, which is sampled at pixel (16, 23).
        const auto tip = juce::Point<float> (32.0f + 18.0f * std::sin (a), 32.0f - 18.0f * std::cos (a));
        EXPECT_GT (shot.getPixelAt ((int) tip.x, (int) tip.y).getBrightness(), 0.8f) << v;
    }
    Kelo::Test::saveSnapshot (strip, "Knobs.png");
}

TEST (SliderHandles, HandlesMoveWithTheParameter)
{
    // Fraction 0.1 on a 100 x 200 fader: the handle is 20 high, its top at (1 - v) x 0.9 x 200;
    // lying down on a 200 x 100 fader, 20 wide, its left at v x 0.9 x 200.
    struct Case
    {
        float value;
        int verticalTop;
        int horizontalLeft;
    };
    Kelo::Test::EditorStandIn editor;
    VerticalSliderHandle vertical (Parameters::Connector (*editor.level), faderPicture);
    vertical.setBounds (0, 0, 100, 200);
    HorizontalSliderHandle horizontal (Parameters::Connector (*editor.level), faderPicture);
    horizontal.setBounds (0, 0, 200, 100);

    // The top is (1 − v) × 0.9 × 200 and the left is v × 0.9 × 200, so 0.5 gives 90 for both and 0
    // gives a top of 180 with a left of 0.
    for (auto c : { Case { 0.0f, 180, 0 }, Case { 0.5f, 90, 90 }, Case { 1.0f, 0, 180 } })
    {
        editor.level->setValueNotifyingHost (c.value);
        vertical.resized();
        horizontal.resized();
        EXPECT_EQ (vertical.handle.getBounds(), juce::Rectangle<int> (0, c.verticalTop, 100, 20)) << c.value;
        EXPECT_EQ (horizontal.handle.getBounds(), juce::Rectangle<int> (c.horizontalLeft, 0, 20, 100)) << c.value;
    }

    // The inner slider covers the whole horizontal handle, so a press anywhere on it reaches the
    // slider.
    EXPECT_EQ (horizontal.slider.getBounds(), horizontal.getLocalBounds());
    EXPECT_EQ (horizontal.getIndexOfChildComponent (&horizontal.slider), 1); // on top of the picture
    bool self = true, children = true;
    vertical.getInterceptsMouseClicks (self, children);
    // The vertical handle reports that neither it nor its children take mouse clicks.
    EXPECT_FALSE (self || children);
}

//==============================================================================
TEST (BpmSlider, DraggingAsksTheEditorToUpdateForEveryValuePassedOn)
{
    Kelo::Test::EditorStandIn editor;
    Sliders::BpmSlider bpm (Parameters::Connector (*editor.level));
    editor.addAndMakeVisible (bpm);
    bpm.setBounds (0, 0, 100, 40);

    Mouse mouse (bpm.slider);
    mouse.down ({ 50.0f, 20.0f });
    // The press alone counts one update. Each of the two drags adds one and the release adds one
    // more, for 4 in all.
    EXPECT_EQ (editor.updates, 1);
    mouse.drag ({ 50.0f, 10.0f });
    mouse.drag ({ 50.0f, 0.0f });
    EXPECT_EQ (editor.updates, 3);
    mouse.up ({ 50.0f, 0.0f });
    EXPECT_EQ (editor.updates, 4);
    // Level starts at its default of 0.25. Twenty pixels up at 250 pixels for the full range adds
    // 0.08.
    EXPECT_NEAR (editor.level->get(), 0.25f + 20.0f / 250.0f, 1.0e-4f);
    // The whole press, drag and release leaves a single "Level" step after "Init".
    EXPECT_EQ (editor.history(), juce::StringArray ({ "Init", "Level" }));
}

TEST (BpmSlider, TypedTempoTakesThreeDigitsAtMost)
{
    Kelo::Test::EditorStandIn editor;
    Sliders::BpmSlider bpm (Parameters::Connector (*editor.steps));
    editor.addAndMakeVisible (bpm);
    bpm.setBounds (0, 0, 100, 40);

    // A double-click on the slider opens the label's text editor, which the rest of the test types
    // into.
    bpm.mouseDoubleClick (Mouse (bpm.slider).event ({ 10.0f, 10.0f }, Mouse::left, 2));
    auto* editorBox = bpm.label.getEditor();
    ASSERT_NE (editorBox, nullptr);

    struct Case
    {
        const char* typed;
        const char* shown;
    };
    // Every character that is not a digit is dropped and only the first three digits are kept, so
    // "-4.5" shows "45" and "1234" shows "123".
    for (auto c : { Case { "1a2", "12" }, Case { "1234", "123" }, Case { "-4.5", "45" }, Case { "3", "3" } })
    {
        editorBox->setText ({}, false);
        editorBox->insertTextAtCaret (c.typed);
        EXPECT_EQ (editorBox->getText(), c.shown) << c.typed;
    }

    // Return commits through the parameter's own text conversion, without an update.
    editorBox->onReturnKey();
    // The last text typed was "3", so the integer parameter now holds 3.
    EXPECT_EQ (editor.steps->get(), 3);
    // Return also closes the label's editor.
    EXPECT_FALSE (bpm.label.isEditorOpen());
    EXPECT_EQ (editor.updates, 0);
}
