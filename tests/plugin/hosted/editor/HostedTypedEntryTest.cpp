// Typed entry in the built plug-ins' editor, with real keys (XTest) as a user types them in a
// host: the tempo field and the Steps pad, in a host that leaves the X input focus to the
// plug-in's window and in one that keeps it on its own window.
#include "tests/plugin/support/HostedEditorFixture.h"
#include "tests/plugin/support/ProductState.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace
{
using namespace nlohmann::literals;
using Kelo::Test::HostedEditorFixture;
using Kelo::Test::HostedPlugin;

class HostedTypedEntry : public HostedEditorFixture
{
protected:
    /** The tempo as the state stores it (the whole number the field shows). */
    std::string tempo()
    {
        return Kelo::Test::savedProductState (hosted()).value ("/Patterns/Sequencer/Transport/BPM/value"_json_pointer, std::string());
    }

    /** The step count of the pattern the editor shows. */
    int steps()
    {
        const auto state = Kelo::Test::savedProductState (hosted());
        const int active = state.value ("/Patterns/active"_json_pointer, 0);
        return state.value (nlohmann::json::json_pointer ("/Patterns/Patterns/" + std::to_string (active) + "/Pattern/grid"), -1);
    }

    /** The header's tempo field and the Steps pad, where their entries show, as fractions of the
        editor. */
    juce::Rectangle<double> tempoArea() const { return layout.area ({ "ArpHeader", "TempoWidget", "TempoPad" }); }
    juce::Rectangle<double> stepsArea() const { return layout.area ({ "BrushModule", "LengthModule", "SplitKnob" }); }
    juce::Point<double> tempoField() const { return tempoArea().getCentre(); }
    juce::Point<double> stepsPad() const { return stepsArea().getCentre(); }
    /** An empty spot of the piano roll's background, which a single click leaves alone. */
    juce::Point<double> elsewhere() const { return layout.point ({ "ArpEditing", "PianoRoll" }, 0.97, 0.97); }

    /** What the screen shows of a part of the editor. */
    juce::Image shotOf (juce::Rectangle<double> fraction)
    {
        const auto editorArea = editor().screenArea().toDouble();
        return editor().screenshot ((fraction * juce::Point<double> (editorArea.getWidth(), editorArea.getHeight()))
                                        .translated (editorArea.getX(), editorArea.getY())
                                        .toNearestInt());
    }

    /** Runs the message loop until `area` shows something other than `before` (a few digits
        differ in a few pixels); false when it did not within the wait. */
    bool waitUntilChanged (juce::Rectangle<double> area, const juce::Image& before)
    {
        return HostedPlugin::waitUntil ([&] { return Kelo::Test::differingPixels (before, shotOf (area)) > 0.0; });
    }

    /** Double-clicks `where` and waits as a user does before typing: until the entry shows in
        `area` and a key struck goes to the plug-in's window. Fails the test when either does not
        come about. */
    bool openEntry (juce::Point<double> where, juce::Rectangle<double> area)
    {
        const auto before = shotOf (area);
        editor().doubleClick (where);
        if (! waitUntilChanged (area, before))
        {
            ADD_FAILURE() << "no entry showed after the double-click";
            return false;
        }
        if (! HostedPlugin::waitUntil ([&] { return editor().keysReachPluginWindow(); }))
        {
            ADD_FAILURE() << "keys would not reach the plug-in: " << editor().describeKeyRouting();
            return false;
        }
        return true;
    }

    /** Values typed into the tempo field, each entry closed in one of the ways a user closes it. */
    void typeIntoTheTempoField();
    /** A step count typed into the Steps pad. */
    void typeIntoTheStepsPad();

    juce::String screenshotPrefix;
};

void HostedTypedEntry::typeIntoTheTempoField()
{
    // One after another in one editor, each starting from the tempo the one before left.
    struct Case
    {
        const char* name;
        const char* typed;
        std::function<void (Kelo::Test::HostedEditor&, juce::Point<double> away)> finish;
        const char* expected;
    };
    const Case cases[] = {
        { "Return applies", "90", [] (auto& e, auto) { e.pressKey ("Return"); }, "90" },
        { "Escape applies as Return does", "75", [] (auto& e, auto) { e.pressKey ("Escape"); }, "75" },
        { "a click elsewhere applies", "120", [] (auto& e, auto away) { e.click (away); }, "120" },
        { "a digit too many is refused", "1234", [] (auto& e, auto) { e.pressKey ("Return"); }, "123" },
    };

    ASSERT_NE (tempo(), "90") << "the default preset's tempo already is the first value typed";

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (openEntry (tempoField(), tempoArea()));
        editor().typeText (c.typed);
        c.finish (editor(), elsewhere());
        EXPECT_TRUE (HostedPlugin::waitUntil ([&] { return tempo() == c.expected; })) << "the tempo is " << tempo();
    }

    // Closed after each: typing on changes nothing. The entry opened again afterwards shows that
    // the plug-in has handled those keys by then (it handles its input in order).
    editor().typeText ("60");
    editor().pressKey ("Return");
    ASSERT_TRUE (editor().saveScreenshot (artefact (screenshotPrefix + "tempo-typed")));
    ASSERT_TRUE (openEntry (tempoField(), tempoArea()));
    EXPECT_EQ (tempo(), "123");
    editor().pressKey ("Return");
}

void HostedTypedEntry::typeIntoTheStepsPad()
{
    ASSERT_NE (steps(), 12);

    ASSERT_TRUE (openEntry (stepsPad(), stepsArea()));
    const auto opened = shotOf (stepsArea());
    editor().typeText ("12");
    EXPECT_TRUE (waitUntilChanged (stepsArea(), opened)) << "the typed digits did not show";
    ASSERT_TRUE (editor().saveScreenshot (artefact (screenshotPrefix + "steps-typing")));
    editor().pressKey ("Return");

    EXPECT_TRUE (HostedPlugin::waitUntil ([&] { return steps() == 12; })) << "the pattern has " << steps() << " steps";
    ASSERT_TRUE (editor().saveScreenshot (artefact (screenshotPrefix + "steps-typed")));
}

/** The host keeps the X input focus on its own window: the plug-in's window never holds it for
    long, though the keys typed over it still reach it. */
class HostedTypedEntryInAFocusKeepingHost : public HostedTypedEntry
{
protected:
    void SetUp() override
    {
        HostedTypedEntry::SetUp();
        if (HasFatalFailure())
            return;
        editor().keepFocusInHost();
        screenshotPrefix = "focus-kept-";
    }
};

TEST_P (HostedTypedEntry, TheTempoFieldTakesTypedDigitsAndReturnEscapeOrAClickElsewhereApplyThem) { typeIntoTheTempoField(); }
TEST_P (HostedTypedEntry, TheStepsPadTakesATypedStepCount) { typeIntoTheStepsPad(); }
TEST_P (HostedTypedEntryInAFocusKeepingHost, TheTempoFieldTakesTypedDigitsAndReturnEscapeOrAClickElsewhereApplyThem) { typeIntoTheTempoField(); }
TEST_P (HostedTypedEntryInAFocusKeepingHost, TheStepsPadTakesATypedStepCount) { typeIntoTheStepsPad(); }

INSTANTIATE_TEST_SUITE_P (Formats, HostedTypedEntry, Kelo::Test::everyFormat(), Kelo::Test::formatName);
INSTANTIATE_TEST_SUITE_P (Formats, HostedTypedEntryInAFocusKeepingHost, Kelo::Test::everyFormat(), Kelo::Test::formatName);
} // namespace
