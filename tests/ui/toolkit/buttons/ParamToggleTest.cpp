#include "ui/toolkit/buttons/ImageToggle.h"
#include "ui/toolkit/buttons/ParamToggleConnector.h"

#include "tests/support/MessageLoop.h"
#include "tests/ui/toolkit/ControlsTestSupport.h"

#include <gtest/gtest.h>

using namespace Kelo;
using namespace Kelo::GUI::Buttons;
using Kelo::Test::Mouse;

namespace
{
constexpr juce::Point<float> onToggle { 10.0f, 10.0f };
constexpr juce::Point<float> besideToggle { 80.0f, 10.0f };

/** A parameter that reports itself a host parameter and runs a hook after every write: stands
    in for a switch whose change rebuilds the panel holding it. */
struct HookedSwitch : Parameters::Parameter
{
    float value = 0.0f;
    // Defaults to doing nothing, so setValueNotifyingHost can call it without a check.
    std::function<void()> afterSet = [] {};
    int begins = 0, ends = 0;

    float getValue() override { return value; }
    void setValueNotifyingHost (float v) override
    {
        // The value is stored before the hook runs, so it is already written even when the hook
        // deletes the toggle.
        value = v;
        afterSet();
    }
    // Reporting itself as a host parameter makes the click open and close gestures on this object.
    bool isHostParameter() override { return true; }
    juce::String getName() override { return "Switch"; }
    void beginChangeGesture() override { ++begins; }
    void endChangeGesture() override { ++ends; }
};

/** A host-bound toggle placed in the editor stand-in. */
struct HostToggle : testing::Test
{
    HostToggle()
    {
        editor.addAndMakeVisible (toggle);
        toggle.setBounds (0, 0, 50, 50);
    }

    Kelo::Test::EditorStandIn editor;
    ParamTransparentToggle toggle { Parameters::Connector (*editor.power) };
    // Declared after toggle, so the toggle already exists when the Mouse is built around it.
    Mouse mouse { toggle };
};
} // namespace

TEST_F (HostToggle, EveryWayOfClickingIsOneGestureAndOneNamedStep)
{
    struct Case
    {
        const char* name;
        bool triggerOnMouseDown;
        int button;
        bool byCode; // a click that comes without a press (keyboard, accessibility)
    };
    const Case cases[] = {
        { "left click", false, Mouse::left, false },
        { "click on the press", true, Mouse::left, false },
        { "right click", false, Mouse::right, false },
        { "click without a press", false, Mouse::left, true },
    };

    // The history starts with one entry, "Init" in the later tests, and each click is expected to
    // add exactly one.
    int steps = 1;
    bool expected = false;
    for (const auto& c : cases)
    {
        toggle.triggerOnMouseDown = c.triggerOnMouseDown;
        const int begins = editor.host.begins, ends = editor.host.ends;

        if (c.byCode)
        {
            // A click that comes with no press still has to open and close its own gesture.
            toggle.onClick();
        }
        else
        {
            mouse.down (onToggle, c.button);
            mouse.up (onToggle, c.button);
        }

        // Each case flips power, so the expected value alternates between cases: true, false,
        // true, false.
        expected = ! expected;
        EXPECT_EQ (editor.power->get(), expected) << c.name;
        EXPECT_EQ (editor.host.begins, begins + 1) << c.name;
        EXPECT_EQ (editor.host.ends, ends + 1) << c.name;
        EXPECT_EQ (editor.history().size(), ++steps) << c.name;
        EXPECT_EQ (editor.history()[steps - 1], "Power") << c.name;
        // No gesture is left open on the connector after any click.
        EXPECT_TRUE (toggle.connector.isClosed()) << c.name;
    }

    // Undo reverts only the last step, so power goes back to the value before the final case.
    editor.manager->undo();
    EXPECT_EQ (editor.power->get(), ! expected);
}

TEST_F (HostToggle, APressDraggedOutChangesNothingAndLeavesNoMarkBehind)
{
    mouse.down (onToggle);
    // The gesture begins on the press, before anyone knows whether the click will complete.
    EXPECT_EQ (editor.host.begins, 1);
    mouse.drag (besideToggle);
    mouse.up (besideToggle);

    EXPECT_FALSE (editor.power->get());
    // Dragging out and releasing ends the gesture with no change and adds no history step beyond
    // "Init".
    EXPECT_EQ (editor.host.ends, 1);
    EXPECT_EQ (editor.history().size(), 1);

    // The history is not left half-open: the next click is a step of its own.
    mouse.down (onToggle);
    mouse.up (onToggle);
    EXPECT_EQ (editor.history(), juce::StringArray ({ "Init", "Power" }));
}

TEST_F (HostToggle, PictureFollowsTheParameterWithinOnePoll)
{
    ImageToggle shown (Parameters::Connector (*editor.power));
    // This second toggle reads the same parameter, which is off at this point.
    EXPECT_EQ (shown.display.getIndex(), ImageToggleDisplay::offIndex);

    editor.power->setValueNotifyingHost (1.0f); // host automation
    // A change made by the host reaches the display only when a poll runs on the message loop, so
    // the loop is pumped until the index changes.
    EXPECT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return shown.display.getIndex() == ImageToggleDisplay::onIndex; }));
}

TEST (ParamToggle, EditorOnlyValuesToggleWithoutGestureOrStep)
{
    Kelo::Test::EditorStandIn editor;
    bool flag = false;
    // Bound to a plain bool, so clicking flips the bool with no host gestures and no history step.
    ParamTransparentToggle toggle { Parameters::Connector (flag) };
    editor.addAndMakeVisible (toggle);
    toggle.setBounds (0, 0, 50, 50);
    Mouse mouse (toggle);

    mouse.down (onToggle);
    mouse.up (onToggle);

    EXPECT_TRUE (flag);
    EXPECT_TRUE (toggle.getValue());
    EXPECT_EQ (editor.history().size(), 1);
    EXPECT_EQ (editor.host.begins, 0);
}

TEST (ParamToggle, DestroyedMidPressItClosesItsGestureAndTheHistoryKeepsWorking)
{
    Kelo::Test::EditorStandIn editor;
    auto doomed = std::make_unique<ImageToggle> (Parameters::Connector (*editor.power));
    editor.addAndMakeVisible (*doomed);
    doomed->setBounds (0, 0, 50, 50);

    // The temporary Mouse presses and is destroyed at the end of the statement, so the press is
    // never released.
    Mouse (doomed->toggle).down (onToggle);
    doomed.reset(); // the editor closed or rebuilt during the press

    // Destroying the toggle ended the gesture that its press had begun.
    EXPECT_EQ (editor.host.begins, 1);
    EXPECT_EQ (editor.host.ends, 1);

    ImageToggle next (Parameters::Connector (*editor.power));
    editor.addAndMakeVisible (next);
    next.setBounds (0, 0, 50, 50);
    Mouse mouse (next.toggle);
    mouse.down (onToggle);
    mouse.up (onToggle);
    EXPECT_EQ (editor.history(), juce::StringArray ({ "Init", "Power" }));
}

TEST (ParamToggle, AClickThatRebuildsItsPanelStillRecordsOneStep)
{
    Kelo::Test::EditorStandIn editor;
    auto* target = new HookedSwitch();
    Parameters::Connector connector (target);
    auto panel = std::make_unique<juce::Component>();
    editor.addAndMakeVisible (*panel);
    auto* toggle = new ImageToggle (connector);
    panel->addAndMakeVisible (toggle);
    toggle->setBounds (0, 0, 50, 50);

    // The switch's own change deletes the toggle (the panel is built anew).
    target->afterSet = [&] { panel->deleteAllChildren(); };

    Mouse mouse (toggle->toggle);
    mouse.down (onToggle);
    mouse.up (onToggle);

    EXPECT_EQ (panel->getNumChildComponents(), 0);
    // The write completed, even though it deleted the toggle that made it.
    EXPECT_EQ (target->value, 1.0f);
    EXPECT_EQ (target->begins, 1);
    EXPECT_EQ (target->ends, 1);
    // The single step is named after the parameter's getName.
    EXPECT_EQ (editor.history(), juce::StringArray ({ "Init", "Switch" }));
}
