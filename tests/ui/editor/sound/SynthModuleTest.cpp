/*
 * Drives the synth page of the sound section with simulated presses, drags and menu picks, then
 * checks the parameters, the undo history, tooltips and rendered pictures. Table-driven tests
 * build a fresh SoundPage for each case and reach the control through a lambda on the SynthModule.
 * Each case checks that a press aimed at the drawn control really lands on it, then compares
 * normalised parameter values before and after the gesture. Fixture tests reuse one page to check
 * that the wavetable arrows wrap and that the wavetable menu sets its own oscillator. They also
 * check that the page's picture follows host-side parameter changes and that an open tooltip
 * leaves the editor when the page is switched.
 */
#include "tests/ui/editor/sound/SoundPagesTestSupport.h"

#include "sound/wavetables/SampleList.h"
#include "ui/toolkit/menus/DropDownMenu.h"

using namespace Kelo;
using namespace Kelo::Test;
using Kelo::GUI::Plugins::OrvexArp::Modules::SynthModule;

namespace
{
/** How a case moves its control. */
enum class Move
{
    click,
    dragRight,
    dragUp
};

// Applies one gesture at a point given in the surface's own coordinates. The two drags move the
// same distance, horizontally for faders and upward (negative y) for knobs.
void perform (juce::Component& surface, juce::Point<float> at, Move move)
{
    switch (move)
    {
        case Move::click: clickAt (surface, at); break;
        // 50 pixels are a fifth of the sliders' travel.
        case Move::dragRight: dragFrom (surface, at, { 50.0f, 0.0f }); break;
        case Move::dragUp: dragFrom (surface, at, { 0.0f, -50.0f }); break;
    }
}

// The text the wavetable choice parameter currently shows; the panel's name label is expected to
// catch up to this string.
juce::String typeName (const juce::RangedAudioParameter& p) { return p.getCurrentValueAsText(); }
} // namespace

// Each case names the component that receives the events, the parameter path it must change, the
// expected normalised change and the undo-step name the gesture must leave.
TEST (SynthPage, EachControlEditsOnlyItsOwnParameterInOneGestureAndOneNamedUndoStep)
{
    struct Case
    {
        // Label printed with any failing assertion of the case.
        const char* what;
        std::function<juce::Component& (SynthModule&)> surface;
        Move move;
        // Key into the SoundPage's parameter map; it is also the one entry allowed to change in
        // the before/after comparison.
        const char* path;
        // Expected normalised change of the parameter (a fifth of the travel for drags); a
        // switch flips whatever the sound set.
        float change;
        // Undo-step names are shared between controls: both arrow kinds leave "Next" or "Prev".
        const char* undoName;
        // The picture the user aims at; the surface itself when it is null.
        std::function<juce::Component& (SynthModule&)> picture = nullptr;
    };
    // A marker value that no normalised change can reach. The loop tests for it by equality and
    // computes the expected value as 1 minus the starting value instead of adding.
    constexpr float flip = 2.0f;
    // Arrow steps are written as fractions of the normalised range (1/6 for octave, 1/70 for
    // wavetable type). A downward arrow carries a negative change.
    const Case cases[] = {
        { "first panel's on/off", [] (SynthModule& p) -> juce::Component& { return p.first.enable.toggle.toggle; },
          Move::click, "Synth/Oscillators/OSC 0/Enable", flip, "Enable" },
        { "second panel's on/off edits the second oscillator", [] (SynthModule& p) -> juce::Component& { return p.second.enable.toggle.toggle; },
          Move::click, "Synth/Oscillators/OSC 1/Enable", flip, "Enable" },
        { "first panel's level fader", [] (SynthModule& p) -> juce::Component& { return p.first.level.handle.slider; },
          Move::dragRight, "Synth/Oscillators/OSC 0/Volume", 0.2f, "Volume",
          [] (SynthModule& p) -> juce::Component& { return p.first.level.handle.handle; } },
        { "second panel's level fader", [] (SynthModule& p) -> juce::Component& { return p.second.level.handle.slider; },
          Move::dragRight, "Synth/Oscillators/OSC 1/Volume", 0.2f, "Volume",
          [] (SynthModule& p) -> juce::Component& { return p.second.level.handle.handle; } },
        { "first panel's octave up", [] (SynthModule& p) -> juce::Component& { return p.first.octave.next.toggle; },
          Move::click, "Synth/Oscillators/OSC 0/Octave", 1.0f / 6.0f, "Next" },
        { "second panel's octave down", [] (SynthModule& p) -> juce::Component& { return p.second.octave.previous.toggle; },
          Move::click, "Synth/Oscillators/OSC 1/Octave", -1.0f / 6.0f, "Prev" },
        { "first panel's next wavetable", [] (SynthModule& p) -> juce::Component& { return p.first.selector.next.toggle; },
          Move::click, "Synth/Oscillators/OSC 0/Type", 1.0f / 70.0f, "Next" },
        { "second panel's next wavetable", [] (SynthModule& p) -> juce::Component& { return p.second.selector.next.toggle; },
          Move::click, "Synth/Oscillators/OSC 1/Type", 1.0f / 70.0f, "Next" },
        { "unison on means two voices", [] (SynthModule& p) -> juce::Component& { return p.unisonSub.unison.toggle.toggle; },
          Move::click, "Unison", flip, "Unison" },
        { "unison amount knob", [] (SynthModule& p) -> juce::Component& { return p.unisonSub.amount.slider; },
          Move::dragUp, "UnisonAmount", 0.2f, "Unison Amount",
          [] (SynthModule& p) -> juce::Component& { return p.unisonSub.amount.face; } },
        { "sub level knob", [] (SynthModule& p) -> juce::Component& { return p.unisonSub.subLevel.slider; },
          Move::dragUp, "Synth/Sub/SubVolume", 0.2f, "SubVolume",
          [] (SynthModule& p) -> juce::Component& { return p.unisonSub.subLevel.face; } },
        { "sub octave up", [] (SynthModule& p) -> juce::Component& { return p.unisonSub.subOctave.next.toggle; },
          Move::click, "Synth/Sub/SubOctave", 1.0f / 6.0f, "Next" },
    };

    for (const auto& c : cases)
    {
        // A fresh SoundPage per case, so one case's edit never becomes the next case's starting
        // value.
        SoundPage s;
        auto& page = s.showSynthPage();
        auto& surface = c.surface (page);
        auto* parameter = s.parameters.at (c.path);
        // The probe is created before any input, so it exists for the whole gesture; expectOneEdit
        // receives it afterwards.
        ParameterProbe probe (*parameter);
        // Snapshot of every parameter's value. It gives the starting value for the expected result
        // and is handed to expectOneEdit to compare against all the others.
        const auto before = valuesOf (s.parameters);

        // Sliders draw a separate handle or face. The press point is taken from that picture,
        // where a user would aim, and not from the slider's own bounds.
        const auto at = pressPoint (s.editor(), c.picture != nullptr ? c.picture (page) : surface);
        // The hit test starts at the editor's root, so a label or overlay lying over the aimed
        // point fails the case instead of being bypassed by sending events straight to the
        // surface.
        ASSERT_EQ (s.editor().getComponentAt (at.roundToInt()), &surface) << c.what << ": the press lands elsewhere";
        // getLocalPoint turns the editor-space point into the surface's coordinates, which is the
        // space perform's gestures use.
        perform (surface, surface.getLocalPoint (&s.editor(), at), c.move);

        // Near the top of its range a drag stops at the end (the sub level's 0 dB of +3 dB).
        const float expected = c.change == flip ? 1.0f - before.at (c.path) : juce::jlimit (0.0f, 1.0f, before.at (c.path) + c.change);
        // expectOneEdit gets everything needed to judge the gesture: the snapshot, the path, the
        // target value, the probe and the undo name.
        expectOneEdit (s, before, c.path, expected, probe, c.undoName, c.what);
    }
}

// The wavetable index is set directly through the parameter, and the expected history shows this
// adds no undo step: only the two clicks follow "Init".
TEST_F (SoundPageFixture, WavetableArrowsWrapAtTheEndsOfTheLibrary)
{
    auto& page = showSynthPage();
    auto& type = synth().oscillators.oscillators[1].type.get();
    const int last = type.choices.size() - 1;
    // With a single choice, wrapping could not be told apart from staying in place.
    ASSERT_GT (last, 0);

    // convertTo0to1 maps the choice index onto the normalised value that setValueNotifyingHost
    // expects.
    type.setValueNotifyingHost (type.convertTo0to1 ((float) last));
    clickCentre (page.second.selector.next.toggle);
    EXPECT_EQ (type.getIndex(), 0);

    clickCentre (page.second.selector.previous.toggle);
    EXPECT_EQ (type.getIndex(), last);
    EXPECT_EQ (history(), juce::StringArray ({ "Init", "Next", "Prev" }));
}

TEST_F (SoundPageFixture, TheScreenOpensTheWavetableMenuOfItsOwnOscillatorAndTheNameFollowsTheChoice)
{
    auto& page = showSynthPage();
    auto& panel = page.second;

    // The name lies over the screen but lets the press through to the menu button.
    const auto onName = areaIn (editor(), panel.name).getCentre().roundToInt();
    EXPECT_EQ (editor().getComponentAt (onName), &panel.selector.menuButton);

    // The menu is the wavetable forwarder's, grouped by category; choosing sets the second
    // oscillator's table as one undo step.
    auto menu = panel.selector.menuButton.connector.getMenuChoices();
    // The test picks the last item of the last group and relies on it being the final choice
    // index, as checked below.
    ASSERT_FALSE (menu.children.empty());
    const auto& group = menu.children.back();
    ASSERT_FALSE (group.children.empty());
    const auto& item = group.children.back();
    // Runs the item's action as picking it from the dropdown would, without opening a popup.
    GUI::DropDownMenu::getFuncFor (item, Ref (panel.selector.menuButton)).func();

    auto& type = synth().oscillators.oscillators[1].type.get();
    EXPECT_EQ (type.getIndex(), type.choices.size() - 1);
    // The first oscillator stays at index 0, so the menu on the second panel touched only its own
    // oscillator.
    EXPECT_EQ (synth().oscillators.oscillators[0].type.get().getIndex(), 0);
    // Two entries: "Init" plus the single step the menu pick made.
    EXPECT_EQ (history().size(), 2);

    // The name label updates asynchronously, so the message loop runs until it matches the
    // parameter's text.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return panel.name.displayText == typeName (type); }))
        << panel.name.displayText << " / " << typeName (type);
    // Each panel's name shows its own oscillator's table, so after the pick the two names differ.
    EXPECT_NE (page.first.name.displayText, panel.name.displayText);
}

TEST (SynthPage, LevelTooltipsOpenAtTheirEntriesOfTheEditorWhereverThePress)
{
    struct Case
    {
        const char* what;
        std::function<juce::Component& (SynthModule&)> surface;
        std::function<GUI::ToolTips::Label& (SynthModule&)> toolTip;
        const char* entry;
        // For example, x 0.9 on a surface 100 pixels wide presses at 90.
        juce::Point<float> pressAt; // fraction of the surface
    };
    const Case cases[] = {
        { "first level", [] (SynthModule& p) -> juce::Component& { return p.first.level.handle.slider; },
          [] (SynthModule& p) -> GUI::ToolTips::Label& { return p.first.levelToolTip; }, "Osc1VolumeValue", { 0.1f, 0.5f } },
        { "second level", [] (SynthModule& p) -> juce::Component& { return p.second.level.handle.slider; },
          [] (SynthModule& p) -> GUI::ToolTips::Label& { return p.second.levelToolTip; }, "Osc2VolumeValue", { 0.9f, 0.5f } },
        { "unison amount", [] (SynthModule& p) -> juce::Component& { return p.unisonSub.amount.slider; },
          [] (SynthModule& p) -> GUI::ToolTips::Label& { return p.unisonSub.amountToolTip; }, "UnisonAmountValue", { 0.5f, 0.5f } },
        { "sub level", [] (SynthModule& p) -> juce::Component& { return p.unisonSub.subLevel.slider; },
          [] (SynthModule& p) -> GUI::ToolTips::Label& { return p.unisonSub.subLevelToolTip; }, "subVolumeValue", { 0.3f, 0.6f } },
    };

    for (const auto& c : cases)
    {
        SoundPage s;
        auto& page = s.showSynthPage();
        auto& surface = c.surface (page);
        auto& tip = c.toolTip (page);

        const juce::Point<float> at (surface.getWidth() * c.pressAt.x, surface.getHeight() * c.pressAt.y);
        juce::Rectangle<float> shown;
        // The returned mouse is still down. Releasing it at the same point ends the gesture before
        // the case's SoundPage goes away.
        auto mouse = pressAndExpectToolTip (s, surface, tip, at, c.entry, c.what, shown);
        mouse.up (at);
    }
}

TEST_F (SoundPageFixture, ThePictureFollowsTheSoundAndARebuiltPageLooksTheSame)
{
    showSynthPage();
    // Lets the freshly shown page finish its asynchronous updates before its picture is taken.
    runMessageLoopFor (40);
    const auto defaults = picture();
    saveSnapshot (defaults, "SynthPage-defaults.png");

    // As a preset load or automation would: the controls follow within a tick or two.
    auto& osc = synth().oscillators.oscillators;
    // Each write flips or moves the value away from whatever it currently is, so the picture must
    // change whatever the defaults are.
    osc[0].enable.get().setValueNotifyingHost (osc[0].enable.get() ? 0.0f : 1.0f);
    osc[1].type.get().setValueNotifyingHost (osc[1].type.get().convertTo0to1 (5.0f));
    osc[1].volume.get().setValueNotifyingHost (0.95f);
    osc[0].octave.get().setValueNotifyingHost (osc[0].octave.get().convertTo0to1 (-2.0f));
    // Writes 0 when unison is currently 2 and 1 otherwise, so the state always changes.
    sound().unison.get().setValueNotifyingHost (sound().unison.get() == 2 ? 0.0f : 1.0f);
    sound().unisonAmount.get().setValueNotifyingHost (0.9f);
    synth().sub.octave.get().setValueNotifyingHost (synth().sub.octave.get().convertTo0to1 (1.0f));
    runMessageLoopFor (60);
    const auto edited = picture();
    saveSnapshot (edited, "SynthPage-edited.png");

    // shown holds the page currently displayed; the cast fails with an exception if it is not the
    // synth page.
    auto& page = dynamic_cast<SynthModule&> (*shown);
    // Converts a control's area from editor space to page-relative space, then doubles it, which
    // assumes picture() captures the shown page at twice its size. For example, a control at
    // editor x 110 on a page at x 10 maps to 100, then 200.
    const auto scaled = [&] (juce::Component& c) {
        return (areaIn (editor(), c) - shown->getBoundsInParent().getPosition().toFloat()).transformedBy (juce::AffineTransform::scale (2.0f)).getSmallestIntegerContainer();
    };
    EXPECT_TRUE (differsIn (defaults, edited, scaled (page.first.enable))) << "first on/off";
    EXPECT_TRUE (differsIn (defaults, edited, scaled (page.second.name))) << "second wavetable name";
    EXPECT_TRUE (differsIn (defaults, edited, scaled (page.second.level))) << "second level";
    EXPECT_TRUE (differsIn (defaults, edited, scaled (page.first.octave))) << "first octave";
    EXPECT_TRUE (differsIn (defaults, edited, scaled (page.unisonSub.unison))) << "unison";
    EXPECT_TRUE (differsIn (defaults, edited, scaled (page.unisonSub.amount))) << "amount";
    EXPECT_TRUE (differsIn (defaults, edited, scaled (page.unisonSub.subOctave))) << "sub octave";
    // These stay identical: only the second oscillator's type changed, and no sub volume was
    // written.
    EXPECT_FALSE (differsIn (defaults, edited, scaled (page.first.name))) << "first wavetable name";
    EXPECT_FALSE (differsIn (defaults, edited, scaled (page.unisonSub.subLevel))) << "sub level";

    // The third and fourth oscillators have no panel: a sound that changes them changes nothing.
    for (size_t i : { 2u, 3u })
    {
        osc[i].enable.get().setValueNotifyingHost (osc[i].enable.get() ? 0.0f : 1.0f);
        osc[i].type.get().setValueNotifyingHost (0.5f);
        osc[i].volume.get().setValueNotifyingHost (0.1f);
        osc[i].octave.get().setValueNotifyingHost (1.0f);
    }
    runMessageLoopFor (60);
    // The live page must redraw exactly as before, pixel for pixel.
    EXPECT_TRUE (samePicture (picture(), edited));

    // A page built anew on the edited sound shows exactly what the live one shows.
    showSynthPage();
    runMessageLoopFor (40);
    // The rebuilt page reads the current parameter values when it is built; any difference from
    // the live picture fails here.
    EXPECT_TRUE (samePicture (picture(), edited));
}

TEST_F (SoundPageFixture, AnOpenTooltipGoesWithItsPage)
{
    auto& page = showSynthPage();
    // Baseline child count, taken before the tooltip adds its own components to the editor.
    const int children = editor().getNumChildComponents();
    auto& surface = page.second.level.handle.slider;
    auto& tip = page.second.levelToolTip;

    Mouse mouse (surface);
    const auto at = surface.getLocalBounds().toFloat().getCentre();
    mouse.down (at);
    // The tooltip label gets its own mouse-down, converted into its target's coordinates, in
    // addition to the slider's press.
    tip.mouseDown (mouse.event (at, Mouse::left).getEventRelativeTo (&tip.target));
    // The popup is attached to the editor asynchronously, so the loop runs until it appears.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return tip.popup.getParentComponent() == &editor(); }));
    EXPECT_EQ (editor().getNumChildComponents(), children + 2); // the popup and its click-catcher
    // The snapshot covers the page and the popup together, since the popup may reach outside the
    // page.
    const auto area = areaIn (editor(), page).getUnion (areaIn (editor(), tip.popup)).getSmallestIntegerContainer();
    saveSnapshot (editor().createComponentSnapshot (area, true, 2.0f), "SynthPage-level-tooltip.png");

    // The sound section switches pages while the value shows.
    showAmpFxPage();
    // Removal happens during the page switch itself, with no message loop needed.
    EXPECT_EQ (editor().getNumChildComponents(), children);
    // Runs the loop after the switch, so any messages still queued for the removed popup are
    // dispatched inside the test.
    runMessageLoopFor (50);
}
