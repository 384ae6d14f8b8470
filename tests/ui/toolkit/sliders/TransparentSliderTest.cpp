#include "ui/toolkit/sliders/TransparentSlider.h"

#include "tests/support/MessageLoop.h"
#include "tests/ui/toolkit/ControlsTestSupport.h"

#include <gtest/gtest.h>

using namespace Kelo;
using Kelo::GUI::TransparentSlider;
using Kelo::GUI::TransparentSliderHorizontal;
using Kelo::Test::Mouse;
using Kelo::Test::ScopedKeys;

namespace
{
// Modifier flags handed to ScopedKeys to mimic the keys held during a gesture.
constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int alt = juce::ModifierKeys::altModifier;
// The middle of the 100 × 300 slider, so drags of up to 150 pixels either way stay on it.
constexpr juce::Point<float> centre { 50.0f, 150.0f };

/** A slider over "Level" (default 0.25) inside the editor stand-in. */
struct LevelSlider : testing::Test
{
    LevelSlider()
    {
        editor.addAndMakeVisible (slider);
        slider.setBounds (0, 0, 100, 300);
    }

    void setLevel (float v)
    {
        editor.level->setValueNotifyingHost (v);
        // Without a notification the slider only takes the position and does not write back to the
        // parameter or open a gesture.
        slider.setValue (v, juce::dontSendNotification); // as the next poll would
    }

    Kelo::Test::EditorStandIn editor;
    TransparentSlider slider { Parameters::Connector (*editor.level) };
    Mouse mouse { slider };
};
} // namespace

TEST_F (LevelSlider, DragTravelFollowsTheExtentAndShift)
{
    // 250 pixels of travel for the whole range, 750 with Shift, always measured from the press.
    struct Case
    {
        const char* name;
        float start;
        float travel;       // pixels up (negative: down)
        int keysAtPress;
        int keysHalfway;    // held from the middle of the drag on
        float expected;
    };
    // Travel / 250 is added to the start value, or travel / 750 with Shift. So 125 up from 0 gives
    // 0.5, and 50 down from 0.5 gives 0.3. A result such as 0.5 + 400 / 250 = 2.1 is clamped to 1.
    // The Shift rows show that the keys held at the end set the scale for the whole travel from
    // the press, not just the second half.
    const Case cases[] = {
        { "125 pixels up from 0", 0.0f, 125.0f, 0, 0, 0.5f },
        { "the same with Shift", 0.0f, 125.0f, shift, shift, 125.0f / 750.0f },
        { "Shift pressed halfway rescales the whole travel", 0.0f, 125.0f, 0, shift, 125.0f / 750.0f },
        { "Shift released halfway", 0.0f, 125.0f, shift, 0, 0.5f },
        { "down from the middle", 0.5f, -50.0f, 0, 0, 0.3f },
        { "past the top clamps", 0.5f, 400.0f, 0, 0, 1.0f },
        { "past the bottom clamps", 0.25f, -400.0f, 0, 0, 0.0f },
    };

    for (const auto& c : cases)
    {
        setLevel (c.start);
        ScopedKeys keys (c.keysAtPress);
        mouse.down (centre);
        // The drag is done in two halves so that the modifier keys can change between them.
        mouse.drag (centre.translated (0.0f, -c.travel / 2.0f));
        keys.set (c.keysHalfway);
        mouse.drag (centre.translated (0.0f, -c.travel));
        EXPECT_NEAR (editor.level->get(), c.expected, 1.0e-4f) << c.name;
        mouse.up (centre.translated (0.0f, -c.travel));
        // Releasing the mouse leaves the last dragged value in place.
        EXPECT_NEAR (editor.level->get(), c.expected, 1.0e-4f) << c.name;
        // The drag sensitivity reflects the keys held last: 750 pixels with Shift and 250 without.
        EXPECT_EQ (slider.getMouseDragSensitivity(), c.keysHalfway == shift ? 750 : 250) << c.name;
    }
}

TEST (TransparentSliderHorizontal, DragsLeftAndRight)
{
    Kelo::Test::EditorStandIn editor;
    TransparentSliderHorizontal slider { Parameters::Connector (*editor.level) };
    editor.addAndMakeVisible (slider);
    slider.setBounds (0, 0, 300, 50);
    editor.level->setValueNotifyingHost (0.0f);
    slider.setValue (0.0, juce::dontSendNotification);

    Mouse mouse (slider);
    mouse.down ({ 10.0f, 10.0f });
    // A 125-pixel drag right from 0 on the horizontal slider gives 0.5, the same 250 pixels per
    // full range as upwards.
    mouse.drag ({ 135.0f, 10.0f });
    mouse.up ({ 135.0f, 10.0f });
    EXPECT_NEAR (editor.level->get(), 0.5f, 1.0e-4f);
}

TEST_F (LevelSlider, AltHoldsTheDefaultAndReleasingItPutsTheDraggedValueBack)
{
    setLevel (0.0f);
    ScopedKeys keys (0);
    mouse.down (centre);
    mouse.drag (centre.translated (0.0f, -125.0f));
    EXPECT_NEAR (editor.level->get(), 0.5f, 1.0e-4f);

    keys.set (alt);
    // The test delivers the key change to the slider directly, as a real key press would.
    slider.modifierKeysChanged (juce::ModifierKeys (alt));
    // While Alt is held, the parameter sits at its default of 0.25 and further dragging does not
    // move it.
    EXPECT_NEAR (editor.level->get(), 0.25f, 1.0e-6f);
    mouse.drag (centre.translated (0.0f, -200.0f));
    EXPECT_NEAR (editor.level->get(), 0.25f, 1.0e-6f);

    keys.set (0);
    slider.modifierKeysChanged (juce::ModifierKeys());
    // The test delivers the release of Alt directly, and the slider puts back the last value it
    // reached before Alt was pressed.
    EXPECT_NEAR (editor.level->get(), 0.5f, 1.0e-4f); // the last value dragged without Alt
    mouse.up (centre.translated (0.0f, -200.0f));
    // Travel is still measured from the press: 200 pixels up from 0 is 200 / 250 = 0.8.
    EXPECT_NEAR (editor.level->get(), 0.8f, 1.0e-4f);
}

TEST_F (LevelSlider, EachUserActionIsOneHostGestureAndOneNamedStep)
{
    struct Case
    {
        const char* name;
        int keys;
        float travel;
        bool records; // whether the value changed, so the history gains a step
        float expected;
    };
    // The rows run in order from 0.5. A drag of 125 up goes to 0.5 + 0.5 = 1. A click that does
    // not move leaves 1. Alt-click goes to the default 0.25 and repeating it changes nothing. A
    // Shift drag of 75 down gives 0.25 − 75 / 750 = 0.15.
    const Case cases[] = {
        { "drag", 0, 125.0f, true, 1.0f },        // from 0.5
        { "click without moving", 0, 0.0f, false, 1.0f },
        { "Alt-click resets", alt, 0.0f, true, 0.25f },
        { "Alt-click at the default", alt, 0.0f, false, 0.25f },
        { "Shift drag", shift, -75.0f, true, 0.15f },
    };

    setLevel (0.5f);
    // The history already holds "Init" before any user action.
    int steps = 1;
    for (const auto& c : cases)
    {
        const int begins = editor.host.begins, ends = editor.host.ends;
        ScopedKeys keys (c.keys);
        mouse.down (centre);
        // The host gesture begins on the press itself and ends only on the release, even for a
        // click that does not move.
        EXPECT_EQ (editor.host.begins, begins + 1) << c.name;
        EXPECT_EQ (editor.host.ends, ends) << c.name;
        mouse.drag (centre.translated (0.0f, -c.travel));
        mouse.up (centre.translated (0.0f, -c.travel));

        EXPECT_EQ (editor.host.begins, begins + 1) << c.name;
        EXPECT_EQ (editor.host.ends, ends + 1) << c.name;
        EXPECT_FALSE (slider.isGestureOpen()) << c.name;
        EXPECT_NEAR (editor.level->get(), c.expected, 1.0e-4f) << c.name;
        steps += c.records ? 1 : 0;
        ASSERT_EQ (editor.history().size(), steps) << c.name;
        // Only actions that changed the value add a step, and each added step is named "Level".
        EXPECT_EQ (editor.history()[steps - 1], steps > 1 ? "Level" : "Init") << c.name;
    }

    // Undo walks back through the reset to the dragged value.
    editor.manager->undo();
    EXPECT_NEAR (editor.level->get(), 0.25f, 1.0e-4f);
    // The first undo reverts the Shift drag to 0.25. The second reverts the Alt reset, back to the
    // dragged 1.0.
    editor.manager->undo();
    EXPECT_NEAR (editor.level->get(), 1.0f, 1.0e-4f);
}

TEST_F (LevelSlider, RightClickRunsItsCallbackOnly)
{
    setLevel (0.5f);
    int rightClicks = 0;
    // The callback is the only effect expected from the right button, whatever the drag does.
    slider.onRightClick = CallbackFunc ([&] { ++rightClicks; });

    mouse.down (centre, Mouse::right);
    mouse.drag (centre.translated (0.0f, -100.0f), Mouse::right);
    mouse.up (centre.translated (0.0f, -100.0f), Mouse::right);

    EXPECT_EQ (rightClicks, 1);
    EXPECT_EQ (editor.level->get(), 0.5f);
    // The right-button press and drag open no host gesture, add no history step and leave the
    // parameter at 0.5.
    EXPECT_EQ (editor.host.begins, 0);
    EXPECT_EQ (editor.history().size(), 1);
}

TEST_F (LevelSlider, TheWheelChangesTheParameterAsOneStepPerNotch)
{
    setLevel (0.5f);
    // The host moved the parameter and no poll has run yet: the wheel steps from the
    // parameter, not from the slider's stale position.
    editor.level->setValueNotifyingHost (0.2f);

    // The step is taken from the parameter's 0.2, not from the slider's 0.5. The slider then shows
    // the new parameter value, and one notch is one gesture and one history step.
    mouse.wheel (centre, 0.5f);
    const float afterOne = editor.level->get();
    EXPECT_GT (afterOne, 0.2f);
    EXPECT_FLOAT_EQ ((float) slider.getValue(), afterOne);
    EXPECT_EQ (editor.host.begins, 1);
    EXPECT_EQ (editor.host.ends, 1);
    EXPECT_EQ (editor.history(), juce::StringArray ({ "Init", "Level" }));

    mouse.wheel (centre, -0.5f);
    EXPECT_LT (editor.level->get(), afterOne);
    EXPECT_FLOAT_EQ ((float) slider.getValue(), editor.level->get());
    // A notch the other way is a gesture of its own and adds a third history entry.
    EXPECT_EQ (editor.history().size(), 3);
}

TEST_F (LevelSlider, FollowsTheParameterWithinOnePoll)
{
    int paramChanges = 0;
    // The callback runs on each parameter change the slider takes up, and once at construction
    // while it reads the initial 0.25.
    TransparentSlider watched (Parameters::Connector (*editor.level), CallbackFunc ([&] { ++paramChanges; }));
    EXPECT_FLOAT_EQ ((float) watched.getValue(), 0.25f); // starts at the parameter's value
    EXPECT_EQ (paramChanges, 1);

    editor.level->setValueNotifyingHost (0.75f);
    // The change reaches the slider only through the message loop, which runs until the poll has
    // seen it.
    EXPECT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return paramChanges == 2; }));
    EXPECT_FLOAT_EQ ((float) watched.getValue(), 0.75f);
}

TEST (TransparentSlider, DestroyedMidDragItClosesItsGestureAndTheHistoryKeepsWorking)
{
    Kelo::Test::EditorStandIn editor;
    auto doomed = std::make_unique<TransparentSlider> (Parameters::Connector (*editor.level));
    editor.addAndMakeVisible (*doomed);
    doomed->setBounds (0, 0, 100, 300);

    Mouse mouse (*doomed);
    mouse.down (centre);
    mouse.drag (centre.translated (0.0f, -50.0f));
    // Destroying the slider while the mouse is still down ends the open gesture. The partial drag
    // stays in the history as one "Level" step.
    doomed.reset(); // the editor closed during the drag

    EXPECT_EQ (editor.host.begins, 1);
    EXPECT_EQ (editor.host.ends, 1);
    EXPECT_EQ (editor.history(), juce::StringArray ({ "Init", "Level" }));

    // A fresh slider on the same parameter then records its drag normally, as a third history
    // entry.
    TransparentSlider next (Parameters::Connector (*editor.level));
    editor.addAndMakeVisible (next);
    next.setBounds (0, 0, 100, 300);
    Mouse again (next);
    again.down (centre);
    again.drag (centre.translated (0.0f, -25.0f));
    again.up (centre.translated (0.0f, -25.0f));
    EXPECT_EQ (editor.history().size(), 3);
}

TEST (TransparentSlider, EditorOnlyValuesMoveWithoutUndoSteps)
{
    Kelo::Test::EditorStandIn editor;
    bool flag = false;
    // The slider is bound to a plain bool rather than a host parameter. The drag sets the bool but
    // adds no undo step to the history.
    TransparentSlider slider { Parameters::Connector (flag) };
    editor.addAndMakeVisible (slider);
    slider.setBounds (0, 0, 100, 300);

    Mouse mouse (slider);
    mouse.down (centre);
    mouse.drag (centre.translated (0.0f, -200.0f));
    mouse.up (centre.translated (0.0f, -200.0f));

    EXPECT_TRUE (flag);
    EXPECT_EQ (editor.history().size(), 1);
}

TEST (TransparentSlider, AfterAWheelStepTheSliderShowsWhatTheParameterHolds)
{
    // An integer parameter rounds a small wheel step away: the slider must not keep it.
    Kelo::Test::EditorStandIn editor;
    // "Steps" is an integer parameter, so a half notch is rounded. The test expects the parameter
    // to hold 2 and the slider to read 0.5, what the parameter holds rather than the unrounded
    // wheel step.
    TransparentSlider slider { Parameters::Connector (*editor.steps) };
    editor.addAndMakeVisible (slider);
    slider.setBounds (0, 0, 100, 300);

    Mouse (slider).wheel (centre, 0.5f);

    EXPECT_EQ (editor.steps->get(), 2);
    EXPECT_EQ (slider.getValue(), 0.5);
}

TEST_F (LevelSlider, AValueSetFromOutsideAGestureIsAGestureOfItsOwn)
{
    // What an accessibility client does: set the slider's value with a notification.
    slider.setValue (0.7, juce::sendNotificationSync);

    // A value set from outside with a synchronous notification goes to the parameter inside its
    // own begin and end gesture, and records one step.
    EXPECT_NEAR (editor.level->get(), 0.7f, 1.0e-6f);
    EXPECT_EQ (editor.host.begins, 1);
    EXPECT_EQ (editor.host.ends, 1);
    EXPECT_EQ (editor.history(), juce::StringArray ({ "Init", "Level" }));
}
