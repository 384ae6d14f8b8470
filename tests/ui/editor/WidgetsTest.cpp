#include "ui/editor/widgets/ArpLabel.h"
#include "ui/editor/widgets/Buttons.h"
#include "ui/editor/widgets/Knobs.h"
#include "ui/editor/widgets/Pads.h"
#include "ui/editor/widgets/Toggles.h"

#include "tests/support/MessageLoop.h"
#include "tests/ui/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <typeinfo>

using namespace Kelo;
using namespace Kelo::GUI;
using namespace Kelo::GUI::Plugins::OrvexArp;
using Kelo::Test::Mouse;

namespace
{
/** A widget with the click area and picture whose state a test drives. */
struct Made
{
    // Owns the widget; the two pointers below point into it and are valid only while it lives.
    std::unique_ptr<juce::Component> widget;
    Buttons::TransparentToggle* toggle = nullptr;
    Buttons::ImageToggleDisplay* display = nullptr;
};

// For widgets whose click area and display sit inside a `toggle` member of their own.
template <typename W, typename... Args>
Made makeParamToggle (Args&&... args)
{
    auto w = std::make_unique<W> (std::forward<Args> (args)...);
    // The pointers are taken before the move; moving the `unique_ptr` keeps the object at the same
    // address, so they stay valid.
    Made m { nullptr, &w->toggle.toggle, &w->toggle.display };
    m.widget = std::move (w);
    return m;
}

// For widgets that hold their click area and display directly as `toggle` and `display`.
template <typename W, typename... Args>
Made makeButton (Args&&... args)
{
    auto w = std::make_unique<W> (std::forward<Args> (args)...);
    Made m { nullptr, &w->toggle, &w->display };
    m.widget = std::move (w);
    return m;
}

/** The picture a display shows, after checking it is the only one drawn. */
juce::String shownPicture (const Buttons::ImageToggleDisplay& display)
{
    // A slot may have no image. A slot counts as drawn only when its image exists and its alpha is
    // above zero, and exactly one of the six must be drawn.
    int drawn = 0;
    for (int i = 0; i < 6; ++i)
        if (display.getImage (i) != nullptr && display.getImage (i)->getAlpha() > 0.0f)
            ++drawn;
    EXPECT_EQ (drawn, 1);

    const auto& i = display.getImages();
    // Maps the display's index to a resource in this fixed order: on, off, pressed on, pressed
    // off, hover on, hover off. Any index from `getIndex` outside 0 to 5 falls outside the array.
    const Binaries::Resource* order[] = { &i.on, &i.off, &i.pressedOn, &i.pressedOff, &i.hoverOn, &i.hoverOff };
    return order[display.getIndex()]->name;
}

// How far the mouse goes before the picture is read. Each step includes the one before: `over`
// enters, and `held` enters and then presses.
enum class Mouse3
{
    away,
    over,
    held
};

/** Clicks the toggle at its centre, as the mouse does. */
void click (juce::Component& target)
{
    // Enter, down and up in that order, so the widget passes through its hover and pressed states
    // as with a real mouse.
    Mouse mouse (target);
    const auto centre = target.getLocalBounds().toFloat().getCentre();
    mouse.enter (centre);
    mouse.down (centre);
    mouse.up (centre);
}

/** The component a press at the widget's point reaches. */
juce::Component* hitAt (juce::Component& widget, juce::Point<int> p) { return widget.getComponentAt (p); }

/** The bounds of a child of the widget in the widget's coordinates (its scale included). */
juce::Rectangle<int> boundsIn (juce::Component& widget, juce::Component& child)
{
    // Goes through `getLocalArea`, so any transform between the widget and the child is applied.
    return widget.getLocalArea (&child, child.getLocalBounds());
}
} // namespace

TEST (ProductToggles, PicturesFollowTheValueAndTheMouse)
{
    // `shown` names the resource expected for the given bool `value` and mouse state. `make`
    // receives a connector bound to that bool.
    struct Case
    {
        const char* what;
        std::function<Made (const Parameters::Connector&)> make;
        bool value;
        Mouse3 mouse;
        const char* shown;
    };
    const auto toggle = [] (const Parameters::Connector& c) { return makeParamToggle<Toggle> (c); };
    const auto toggleParam = [] (const Parameters::Connector& c) {
        auto w = std::make_unique<ToggleParam> (c);
        Made m { nullptr, &w->toggle, &w->display };
        m.widget = std::move (w);
        return m;
    };
    const auto input = [] (const Parameters::Connector& c) { return makeParamToggle<InputToggle> (c); };
    const auto retrigger = [] (const Parameters::Connector& c) { return makeParamToggle<RetriggerButton> (c); };
    const auto play = [] (const Parameters::Connector& c) { return makeParamToggle<PlayButton> (c); };
    const auto undo = [] (const Parameters::Connector& c) { return makeParamToggle<UndoButton> (c); };
    const auto redo = [] (const Parameters::Connector& c) { return makeParamToggle<RedoButton> (c); };
    // Load, delete and rectangle buttons take no connector, so their cases pass `false`, which
    // they ignore.
    const auto load = [] (const Parameters::Connector&) { return makeButton<LoadButton> (CallbackFunc()); };
    const auto del = [] (const Parameters::Connector&) { return makeButton<DeleteButton> (CallbackFunc()); };
    const auto next = [] (const Parameters::Connector& c) { return makeButton<NextArrowGeneric> (c); };
    const auto prev = [] (const Parameters::Connector& c) { return makeButton<PreviousArrowGeneric> (c); };
    const auto rectangle = [] (const Parameters::Connector&) {
        auto w = std::make_unique<RectangleButton> (CallbackFunc(), "OK");
        Made m { nullptr, &w->button.toggle, &w->button.display };
        m.widget = std::move (w);
        return m;
    };

    // Held rows show the picture of what the release would give: a held off toggle shows on. Input
    // rows show the inverse of the value, and a held input keeps its value's picture.
    const Case cases[] = {
        { "toggle off", toggle, false, Mouse3::away, "ToggleOff.svg" },
        { "toggle on", toggle, true, Mouse3::away, "ToggleOn.svg" },
        { "hovered off toggle", toggle, false, Mouse3::over, "ToggleHover.svg" },
        { "hovered on toggle keeps its on picture", toggle, true, Mouse3::over, "ToggleOn.svg" },
        { "held off toggle shows what the click gives", toggle, false, Mouse3::held, "ToggleOn.svg" },
        { "held on toggle shows what the click gives", toggle, true, Mouse3::held, "ToggleOff.svg" },
        { "toggle from parts, hovered off", toggleParam, false, Mouse3::over, "ToggleHover.svg" },
        { "toggle from parts, held on", toggleParam, true, Mouse3::held, "ToggleOff.svg" },
        { "active player: the live input shows off", input, true, Mouse3::away, "InputOff.svg" },
        { "idle player: the live input shows on", input, false, Mouse3::away, "InputOn.svg" },
        { "input hovered", input, false, Mouse3::over, "InputOnHover.svg" },
        { "input held falls back to its value's picture", input, true, Mouse3::held, "InputOff.svg" },
        { "retrigger hovered on", retrigger, true, Mouse3::over, "RetriggerOnHover.svg" },
        { "retrigger held off", retrigger, false, Mouse3::held, "RetriggerOff.svg" },
        { "play hovered", play, false, Mouse3::over, "PlayHover.svg" },
        { "play held while playing", play, true, Mouse3::held, "PlayOn.svg" },
        { "undo impossible", undo, false, Mouse3::away, "ArpUndoOff.svg" },
        { "undo hovered shows on whatever the history", undo, false, Mouse3::over, "ArpUndoOn.svg" },
        { "undo hovered while possible", undo, true, Mouse3::over, "ArpUndoOn.svg" },
        { "undo held", undo, false, Mouse3::held, "ArpUndoPressed.svg" },
        { "redo hovered shows on whatever the history", redo, false, Mouse3::over, "ArpRedoOn.svg" },
        { "redo held while possible", redo, true, Mouse3::held, "ArpRedoPressed.svg" },
        { "load at rest", load, false, Mouse3::away, "FolderButtonOff.svg" },
        { "load hovered", load, false, Mouse3::over, "FolderButtonHover.svg" },
        { "load held", load, false, Mouse3::held, "FolderButtonOn.svg" },
        { "delete hovered", del, false, Mouse3::over, "DeleteButtonHover.svg" },
        { "next arrow held", next, false, Mouse3::held, "ArpNextArrowPressed.svg" },
        { "previous arrow hovered", prev, false, Mouse3::over, "ArpPrevArrowHover.svg" },
        { "rectangle at rest", rectangle, false, Mouse3::away, "RectangleButtonOff.svg" },
        { "rectangle held", rectangle, false, Mouse3::held, "RectangleButtonPressed.svg" },
    };

    for (const auto& c : cases)
    {
        Kelo::Test::ProductEditorStandIn editor;
        // Declared before `made`, so the widget bound to this bool is destroyed first.
        bool flag = c.value;
        auto made = c.make (Parameters::Connector (flag));
        editor.addAndMakeVisible (*made.widget);
        // Every kind gets the same 60 x 40 bounds; the mouse goes to the centre of its click area.
        made.widget->setBounds (0, 0, 60, 40);

        // The press is never released, so the held state is still showing when the picture is
        // read.
        Mouse mouse (*made.toggle);
        const auto centre = made.toggle->getLocalBounds().toFloat().getCentre();
        if (c.mouse != Mouse3::away)
            mouse.enter (centre);
        if (c.mouse == Mouse3::held)
            mouse.down (centre);

        EXPECT_EQ (shownPicture (*made.display), c.shown) << c.what;
    }
}

TEST (ProductToggles, AClickFlipsItsParameterWithAnUndoStepOnlyForHostParameters)
{
    {
        Kelo::Test::ProductEditorStandIn editor;
        // Bound to a host parameter, so the click should bracket the change in one begin/end
        // gesture and record it under the parameter's name.
        Toggle toggle (Parameters::Connector (*editor.power));
        editor.addAndMakeVisible (toggle);
        toggle.setBounds (0, 0, 25, 25);

        // The point 12, 12 is the centre of the 25 x 25 widget; the click goes to whichever child
        // takes it there.
        click (*hitAt (toggle, { 12, 12 }));

        EXPECT_TRUE (editor.power->get());
        EXPECT_EQ (editor.host.begins.load(), 1);
        EXPECT_EQ (editor.host.ends.load(), 1);
        EXPECT_EQ (editor.history(), juce::StringArray ({ "Init", "Power" }));
    }
    {
        // The player's flags live in the editor's state: no undo step of their own.
        Kelo::Test::ProductEditorStandIn editor;
        // A connector over a plain bool: the click flips the bool with no host gesture and no
        // history entry.
        bool playing = false;
        PlayButton play (Parameters::Connector { playing });
        editor.addAndMakeVisible (play);
        play.setBounds (0, 0, 55, 30);

        click (*hitAt (play, { 27, 15 }));

        EXPECT_TRUE (playing);
        EXPECT_EQ (editor.history(), juce::StringArray ({ "Init" }));
    }
}

TEST (UndoRedoWidget, ButtonsLightWhileAStepIsPossibleAndAClickTakesIt)
{
    Kelo::Test::ProductEditorStandIn editor;
    Toggle power (Parameters::Connector (*editor.power));
    UndoRedoWidget history (editor.getUndoInterface());
    editor.addAndMakeVisible (power);
    editor.addAndMakeVisible (history);
    power.setBounds (0, 0, 25, 25);
    history.setBounds (100, 0, 110, 21);

    auto& undoArea = history.undoButton.toggle.toggle;
    auto& redoArea = history.redoButton.toggle.toggle;
    // Lit means the display sits at its on index, the picture shown while a step is possible.
    const auto lit = [] (const Buttons::ImageToggleDisplay& d) { return d.getIndex() == Buttons::ImageToggleDisplay::onIndex; };

    // Placed under "Undo" (the first fifth) and "Redo" (from two fifths on).
    EXPECT_EQ (hitAt (history, { 10, 10 }), &undoArea);
    // In the 110-px widget, x 10 lies in the first fifth (up to 22) and x 55 lies past two fifths
    // (44).
    EXPECT_EQ (hitAt (history, { 55, 10 }), &redoArea);
    EXPECT_FALSE (lit (history.undoButton.toggle.display));
    EXPECT_FALSE (lit (history.redoButton.toggle.display));

    // Clicking the power toggle records a step. The undo button lights only after the message loop
    // runs, hence the wait.
    click (power.toggle.toggle);
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return lit (history.undoButton.toggle.display); }));
    EXPECT_FALSE (lit (history.redoButton.toggle.display));

    // Undo restores power to false and moves the step to the redo side.
    click (undoArea);
    EXPECT_FALSE (editor.power->get());
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return lit (history.redoButton.toggle.display); }));
    EXPECT_FALSE (lit (history.undoButton.toggle.display));

    // Redo sets power back; checking the history afterwards shows that neither button added
    // entries.
    click (redoArea);
    EXPECT_TRUE (editor.power->get());
    // The buttons step the history; they never add to it.
    EXPECT_EQ (editor.history(), juce::StringArray ({ "Init", "Power" }));
}

// `onChoice` picks the mode choice, which wraps, over the integer steps parameter, which stops at
// its ends. The cases take 2 as the last mode, and 0 and 4 as the ends of steps.
TEST (StepArrows, StepByTheParametersRuleAndRecordOneNamedStep)
{
    struct Case
    {
        const char* what;
        bool onChoice;
        int start;
        bool next;
        int expected;
    };
    const Case cases[] = {
        { "next past the last choice wraps to the first", true, 2, true, 0 },
        { "previous before the first choice wraps to the last", true, 0, false, 2 },
        { "next within the choices", true, 0, true, 1 },
        { "next on a host integer at its maximum stays", false, 4, true, 4 },
        { "previous on a host integer steps down", false, 2, false, 1 },
        { "previous on a host integer at its minimum stays", false, 0, false, 0 },
    };

    for (const auto& c : cases)
    {
        Kelo::Test::ProductEditorStandIn editor;
        // Both are used through their common ranged base, so the same conversion calls serve
        // either parameter.
        auto& parameter = c.onChoice ? (juce::RangedAudioParameter&) *editor.mode : (juce::RangedAudioParameter&) *editor.steps;
        const auto connector = c.onChoice ? Parameters::Connector (*editor.mode) : Parameters::Connector (*editor.steps);
        // `start` is in the parameter's own units and is turned into the 0-to-1 value the setter
        // takes.
        parameter.setValueNotifyingHost (parameter.convertTo0to1 ((float) c.start));

        std::unique_ptr<StepArrow> arrow;
        if (c.next)
            arrow = std::make_unique<NextArrowGeneric> (connector);
        else
            arrow = std::make_unique<PreviousArrowGeneric> (connector);
        auto* area = &arrow->toggle;
        editor.addAndMakeVisible (*arrow);
        arrow->setBounds (0, 0, 30, 40);
        // The centre of the 30 x 40 arrow must reach its click area, or clicking `area` would test
        // nothing a user could hit.
        ASSERT_EQ (hitAt (*arrow, { 15, 20 }), area) << c.what;

        click (*area);

        // Converts back to the parameter's units and truncates to int for comparison with
        // `expected`.
        EXPECT_EQ ((int) parameter.convertFrom0to1 (parameter.getValue()), c.expected) << c.what;
        EXPECT_EQ (editor.host.begins.load(), 1) << c.what;
        EXPECT_EQ (editor.host.ends.load(), 1) << c.what;
        // One step is recorded, named after the arrow's direction rather than the parameter.
        EXPECT_EQ (editor.history(), juce::StringArray ({ "Init", c.next ? "Next" : "Prev" })) << c.what;
    }
}

TEST (ClickButtons, ClicksAnywhereOnTheWidgetRunTheFunctionAndTheCaptionNeverTakesThem)
{
    Kelo::Test::ProductEditorStandIn editor;
    int deletes = 0, rectangles = 0, loads = 0;
    // Each callback counts its own calls, so a click reaching the wrong button shows up as a wrong
    // count.
    DeleteButton del (CallbackFunc ([&] { ++deletes; }));
    RectangleButton rectangle (CallbackFunc ([&] { ++rectangles; }), "Download");
    LoadButton load (CallbackFunc ([&] { ++loads; }));
    editor.addAndMakeVisible (del);
    editor.addAndMakeVisible (rectangle);
    editor.addAndMakeVisible (load);
    del.setBounds (0, 0, 100, 100);
    rectangle.setBounds (200, 0, 250, 70);
    load.setBounds (500, 0, 25, 23);

    // The cross covers 30 % to 60 % of each side; the click area all of it.
    const auto cross = del.getLocalArea (&del.display, del.display.getLocalBounds().toFloat());
    // In the 100 x 100 widget, the cross picture spans 30 to 60 on each axis.
    EXPECT_TRUE (cross.getTopLeft().getDistanceFrom ({ 30.0f, 30.0f }) < 0.01f) << cross.toString();
    EXPECT_TRUE (cross.getBottomRight().getDistanceFrom ({ 60.0f, 60.0f }) < 0.01f) << cross.toString();
    // Corners and 70, 20 lie outside the cross and 45, 45 inside it; all must still reach the
    // click area.
    const juce::Point<int> points[] = { { 5, 5 }, { 95, 95 }, { 45, 45 }, { 5, 95 }, { 70, 20 } };
    for (auto p : points)
    {
        auto* hit = hitAt (del, p);
        ASSERT_EQ (hit, &del.toggle) << p.toString();
        click (*hit);
    }
    EXPECT_EQ (deletes, 5);

    // The centre is where the caption text is drawn, yet the press must land on the button's click
    // area.
    auto* onText = hitAt (rectangle, rectangle.getLocalBounds().getCentre());
    EXPECT_EQ (onText, &rectangle.button.toggle);
    click (*onText);
    EXPECT_EQ (rectangles, 1);

    click (*hitAt (load, { 12, 12 }));
    EXPECT_EQ (loads, 1);
    // Callback buttons change no parameter, so the history keeps only its first entry.
    EXPECT_EQ (editor.history(), juce::StringArray ({ "Init" }));
}

TEST (PadSelector, ThePadOpensTheMenuTheArrowsStepAndTheTextFollows)
{
    Kelo::Test::ProductEditorStandIn editor;
    // Both selectors share the mode parameter, so a step through one must update the text of both.
    PadSelector pad (Parameters::Connector (*editor.mode));
    PadSelectorNoArrows plain (Parameters::Connector (*editor.mode));
    editor.addAndMakeVisible (pad);
    editor.addAndMakeVisible (plain);
    pad.setBounds (0, 0, 150, 80);
    plain.setBounds (0, 100, 150, 80);

    // The drop-down lies exactly over the pad picture, the arrows beside it.
    EXPECT_EQ (boundsIn (pad, pad.button), boundsIn (pad, pad.pad));
    EXPECT_EQ (boundsIn (plain, plain.button), boundsIn (plain, plain.pad));
    // A press on the pad picture reaches the drop-down button lying over it.
    EXPECT_EQ (hitAt (pad, boundsIn (pad, pad.pad).getCentre()), &pad.button);
    EXPECT_EQ (hitAt (plain, boundsIn (plain, plain.pad).getCentre()), &plain.button);
    EXPECT_LT (boundsIn (pad, pad.previous).getRight(), boundsIn (pad, pad.next).getX());

    auto* nextArea = hitAt (pad, boundsIn (pad, pad.next).getCentre());
    ASSERT_EQ (nextArea, &pad.next.toggle);
    // Next yields index 0 here. Two previous steps then go 0 to 2 by wrapping, and 2 to 1.
    click (*nextArea);
    EXPECT_EQ (editor.mode->getIndex(), 0);

    auto* prevArea = hitAt (pad, boundsIn (pad, pad.previous).getCentre());
    ASSERT_EQ (prevArea, &pad.previous.toggle);
    click (*prevArea);
    click (*prevArea);
    EXPECT_EQ (editor.mode->getIndex(), 1);
    // One named step per arrow click, in click order.
    EXPECT_EQ (editor.history(), juce::StringArray ({ "Init", "Next", "Prev", "Prev" }));

    // The text follows the value through the message loop; at index 1 both show "Down".
    EXPECT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return pad.value.text == "Down" && plain.value.text == "Down"; }));
}

TEST (KnobsAndSliders, ADragOnTheWidgetMovesTheParameterAsOneNamedStep)
{
    struct Case
    {
        const char* what;
        // `make` builds the widget on the given connector; `drag` is the total mouse movement from
        // the centre.
        std::function<std::unique_ptr<Widget> (const Parameters::Connector&)> make;
        juce::Rectangle<int> bounds;
        juce::Point<float> drag;
    };
    // The level source the volume fader needs; the captured atomics outlive every widget made in
    // the loop.
    std::atomic<int32_t> readers { 0 };
    std::atomic<float> level { 0.0f };
    // Knobs and the volume fader are dragged 125 px up, and the horizontal fader 125 px to the
    // right.
    const Case cases[] = {
        { "large knob", [] (const Parameters::Connector& c) { return std::make_unique<ArpKnobNoLabel> (c); }, { 0, 0, 114, 114 }, { 0.0f, -125.0f } },
        { "small knob", [] (const Parameters::Connector& c) { return std::make_unique<MiniArpKnob> (c); }, { 0, 0, 80, 80 }, { 0.0f, -125.0f } },
        { "horizontal fader", [] (const Parameters::Connector& c) { return std::make_unique<ArpHorizontalSlider> (c); }, { 0, 0, 235, 38 }, { 125.0f, 0.0f } },
        { "volume fader", [&] (const Parameters::Connector& c) { return std::make_unique<ArpSlider> (c, Visualizers::LevelSource { readers, level }); }, { 0, 0, 30, 241 }, { 0.0f, -125.0f } },
    };

    for (const auto& c : cases)
    {
        Kelo::Test::ProductEditorStandIn editor;
        auto widget = c.make (Parameters::Connector (*editor.level));
        editor.addAndMakeVisible (*widget);
        widget->setBounds (c.bounds);

        // The centre must reach a `TransparentSlider`; anything else makes the cast null and fails
        // the assertion.
        auto* surface = dynamic_cast<TransparentSlider*> (hitAt (*widget, c.bounds.getCentre()));
        ASSERT_NE (surface, nullptr) << c.what;

        Mouse mouse (*surface);
        // The drag is given in the surface's own coordinates, converted from the widget's centre.
        const auto at = surface->getLocalPoint (widget.get(), c.bounds.getCentre().toFloat());
        // One press, two drag moves and one release: the test expects the whole drag to be one
        // gesture and one history step.
        mouse.down (at);
        mouse.drag (at + c.drag * 0.5f);
        mouse.drag (at + c.drag);
        mouse.up (at + c.drag);

        // Each case is expected to land near 0.75, within 0.02.
        EXPECT_NEAR (editor.level->get(), 0.75f, 0.02f) << c.what;
        EXPECT_EQ (editor.host.begins.load(), 1) << c.what;
        EXPECT_EQ (editor.host.ends.load(), 1) << c.what;
        EXPECT_EQ (editor.history(), juce::StringArray ({ "Init", "Level" })) << c.what;
    }
}

TEST (KnobsAndSliders, TheLargeKnobTurnsItsHandleFromMinus120To120Degrees)
{
    Kelo::Test::ProductEditorStandIn editor;
    ArpKnobNoLabel knob (Parameters::Connector (*editor.level));
    editor.addAndMakeVisible (knob);
    knob.setBounds (0, 0, 114, 114);

    // Each value maps to a handle angle: 0 to -120 degrees, 1 to 120, and 0.5 to 0.
    for (auto [value, degrees] : { std::pair { 0.0f, -120.0f }, std::pair { 1.0f, 120.0f }, std::pair { 0.5f, 0.0f } })
    {
        editor.level->setValueNotifyingHost (value);
        // A lambda captures no structured binding before C++20.
        ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&knob, expected = degrees] {
            const auto& t = knob.knob.handle.getTransform();
            // atan2 of the transform's sine term over its cosine term gives the handle's rotation
            // in degrees.
            return std::abs (juce::radiansToDegrees (std::atan2 (t.mat10, t.mat00)) - expected) < 0.01f;
        })) << value;
    }
}

TEST (NumberPads, ADragOnThePadChangesTheNumberAsOneNamedStepAndAsksTheEditorToUpdate)
{
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<Widget> (const Parameters::Connector&)> make;
        juce::Rectangle<int> bounds;
        // Where to press: the whole widget for the steps pad, only its pad child for the tempo
        // pad.
        std::function<juce::Rectangle<int> (Widget&)> padArea;
    };
    const Case cases[] = {
        { "steps pad", [] (const Parameters::Connector& c) { return std::make_unique<PadSlider> (c); }, { 0, 0, 60, 56 },
          [] (Widget& w) { return w.getLocalBounds(); } },
        { "tempo pad", [] (const Parameters::Connector& c) { return std::make_unique<TempoSlider> (c); }, { 0, 0, 200, 28 },
          [] (Widget& w) { auto& t = dynamic_cast<TempoSlider&> (w); return boundsIn (t, t.pad); } },
    };

    for (const auto& c : cases)
    {
        Kelo::Test::ProductEditorStandIn editor;
        // Both cases bind the steps parameter, including the tempo pad.
        auto widget = c.make (Parameters::Connector (*editor.steps));
        editor.addAndMakeVisible (*widget);
        widget->setBounds (c.bounds);

        const auto centre = c.padArea (*widget).getCentre();
        auto* surface = dynamic_cast<TransparentSlider*> (hitAt (*widget, centre));
        ASSERT_NE (surface, nullptr) << c.what;

        Mouse mouse (*surface);
        const auto at = surface->getLocalPoint (widget.get(), centre.toFloat());
        mouse.down (at);
        // A single move of 200 px up, expected to drive steps to 4.
        mouse.drag (at + juce::Point<float> (0.0f, -200.0f));
        mouse.up (at + juce::Point<float> (0.0f, -200.0f));

        EXPECT_EQ (editor.steps->get(), 4) << c.what;
        EXPECT_GT (editor.updates, 0) << c.what;
        EXPECT_EQ (editor.host.begins.load(), 1) << c.what;
        EXPECT_EQ (editor.host.ends.load(), 1) << c.what;
        EXPECT_EQ (editor.history(), juce::StringArray ({ "Init", "Steps" })) << c.what;
    }
}

TEST (ProductWidgets, EveryKindFindsItsPicturesAndLayoutEntriesAndOutlivesNoCallback)
{
    Kelo::Test::ProductEditorStandIn editor;
    juce::StringArray warnings;
    // Collects every warning raised while the sink is in scope; a missing picture or layout entry
    // would land here.
    GUI::Helpers::ScopedWarningSink sink ([&] (const juce::String& w) { warnings.add (w); });
    // Declared before the widgets' scope, so the bool and atomics outlive every widget bound to
    // them.
    bool flag = false;
    std::atomic<int32_t> readers { 0 };
    std::atomic<float> level { 0.5f };

    // The count of layout entries before any widget is made; making them must leave it unchanged.
    const auto before = editor.numLayoutEntries();
    {
        // The inner scope destroys every widget at its closing brace, before the parameters move
        // below.
        const Parameters::Connector levelConnector (*editor.level), modeConnector (*editor.mode), flagConnector (flag);
        std::vector<std::unique_ptr<juce::Component>> all;
        all.push_back (std::make_unique<ArpLabel> ("Swing"));
        all.push_back (std::make_unique<Toggle> (flagConnector));
        all.push_back (std::make_unique<ToggleParam> (flagConnector));
        all.push_back (std::make_unique<InputToggle> (flagConnector));
        all.push_back (std::make_unique<RetriggerButton> (flagConnector));
        all.push_back (std::make_unique<PlayButton> (flagConnector));
        all.push_back (std::make_unique<UndoRedoWidget> (editor.getUndoInterface()));
        all.push_back (std::make_unique<RectangleButton> (CallbackFunc(), "OK"));
        all.push_back (std::make_unique<LoadButton> (CallbackFunc()));
        all.push_back (std::make_unique<DeleteButton> (CallbackFunc()));
        all.push_back (std::make_unique<NextArrowGeneric> (modeConnector));
        all.push_back (std::make_unique<PreviousArrowGeneric> (modeConnector));
        all.push_back (std::make_unique<MiniArpKnob> (levelConnector));
        all.push_back (std::make_unique<PadSlider> (levelConnector));
        all.push_back (std::make_unique<TempoSlider> (levelConnector));
        all.push_back (std::make_unique<ArpHorizontalSlider> (levelConnector));
        all.push_back (std::make_unique<ArpSlider> (levelConnector, Visualizers::LevelSource { readers, level }));
        all.push_back (std::make_unique<PadSelector> (modeConnector));
        all.push_back (std::make_unique<PadSelectorNoArrows> (modeConnector));
        all.push_back (std::make_unique<ArpKnobNoLabel> (levelConnector));

        for (auto& w : all)
        {
            editor.addAndMakeVisible (*w);
            // All kinds share 120 x 80 bounds; each child must overlap the widget's own area after
            // layout.
            w->setBounds (0, 0, 120, 80);
            // Every child that shows something got a place inside the widget.
            for (auto* child : w->getChildren())
                EXPECT_FALSE (boundsIn (*w, *child).getIntersection (w->getLocalBounds()).isEmpty())
                    << typeid (*w).name() << " child " << typeid (*child).name();
        }
        EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString ("\n");
        EXPECT_EQ (editor.numLayoutEntries(), before);
    }

    // The widgets are gone: moving their parameters must reach none of them.
    editor.level->setValueNotifyingHost (0.9f);
    // Sets the choice by index.
    editor.mode->operator= (0);
    flag = true;
    Kelo::Test::pollListenersNow();
}

TEST (ArpLabel, ShowsThePlainTextInTheProductTypefaceAndLetsClicksThrough)
{
    ArpLabel label ("Swing");
    EXPECT_EQ (label.displayText, "Swing");
    EXPECT_TRUE (label.font.getTypefaceName().startsWith ("Orbitron")) << label.font.getTypefaceName();
    EXPECT_EQ (label.colour, juce::Colour (0xffffffff));
    EXPECT_FLOAT_EQ (label.relativeHeight, 0.015f);

    // Both start true, so two false results prove the call wrote them.
    bool self = true, children = true;
    label.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}
