// The built plug-in's editor opened through JUCE's hosting on the X display, driven with real
// pointer input and looked at through the screen, as a user meets it in a host.
#include "tests/plugin/support/HostedEditorFixture.h"
#include "tests/plugin/support/ProductState.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

namespace
{
using namespace nlohmann::literals;
using Kelo::Test::HostedEditor;
using Kelo::Test::HostedEditorFixture;
using Kelo::Test::HostedPlugin;
using Kelo::Test::PluginFormat;

// 120 bpm at 48 kHz: a beat is 24000 samples.
constexpr juce::int64 beat = 24000;
constexpr int lowestRow = 59, highestRow = 69, numRows = 11;

/** One note of a pattern as the host state stores it. */
struct Note
{
    double start = 0.0, length = 0.0;
    int row = 0;

    bool operator== (const Note& other) const
    {
        return std::abs (start - other.start) < 1e-9 && std::abs (length - other.length) < 1e-9 && row == other.row;
    }
};

void PrintTo (const Note& note, std::ostream* out)
{
    *out << "{" << note.start << " +" << note.length << " row " << note.row << "}";
}

/** The pattern the editor shows (the active one) in a saved state: its step count and notes. */
struct ShownPattern
{
    int steps = 0;
    std::vector<Note> notes;
};

std::optional<ShownPattern> shownPattern (const nlohmann::json& state)
{
    try
    {
        const auto& live = state.at ("Patterns");
        const int active = live.at ("active").get<int>();
        const auto& sequencer = live.at ("Patterns").at ((size_t) active).at ("Pattern");

        ShownPattern pattern;
        pattern.steps = sequencer.at ("grid").get<int>();
        for (const auto& step : sequencer.at ("Steps"))
            pattern.notes.push_back ({ step.at ("Time").at ("start").get<double>(), step.at ("Time").at ("length").get<double>(),
                                       step.at ("Event").at ("noteNum").get<int>() });
        return pattern;
    }
    catch (const std::exception& e)
    {
        ADD_FAILURE() << "the saved state holds no readable pattern: " << e.what() << "\n" << state.dump (1).substr (0, 4000);
        return std::nullopt;
    }
}

/** The note-ons the plug-in plays for a chord held through one bar from the song's start. */
std::vector<std::pair<juce::int64, int>> barPlayedOver (HostedPlugin& hosted, std::initializer_list<int> chord)
{
    // Every bar starts from the song's start with nothing held, so bars played one after
    // another can be compared.
    hosted.playHead().timeInSamples = 0;

    std::vector<Kelo::Host::TimedMidi> input;
    for (const int note : chord)
        input.push_back ({ 0, juce::MidiMessage::noteOn (1, note, (juce::uint8) 100) });
    for (const int note : chord)
        input.push_back ({ 4 * beat - 1, juce::MidiMessage::noteOff (1, note) });

    auto played = Kelo::Test::noteOns (hosted.play (input, 4 * beat));
    hosted.run ({ { 512 } }); // the released chord's last notes end here, outside the bar
    return played;
}

class HostedEditorView : public HostedEditorFixture
{
};

TEST_P (HostedEditorView, OpensAtItsDefaultSizeAndPaintsTheWholeArea)
{
    EXPECT_EQ (editor().screenArea().getWidth(), 500);
    EXPECT_EQ (editor().screenArea().getHeight(), 500);
    EXPECT_EQ (editor().pluginWindowArea(), editor().screenArea()) << "the plug-in's window does not cover the editor";

    const auto shot = editor().screenshot();
    ASSERT_TRUE (editor().saveScreenshot (artefact ("editor-default")));
    EXPECT_GT (Kelo::Test::pixelVariance (shot), 100.0) << "the editor shows (almost) one colour";

    // The piano roll shows its grid and the default pattern's notes, not a plain fill.
    const auto roll = layout.area ({ "ArpEditing", "PianoRoll" });
    const auto rollShot = shot.getClippedImage ((roll * juce::Point<double> (shot.getWidth(), shot.getHeight())).toNearestInt());
    EXPECT_GT (Kelo::Test::pixelVariance (rollShot), 50.0) << "the piano roll shows no grid or notes";
}

TEST_P (HostedEditorView, ResizedToItsMinimumByTheHostItPaintsAndReopensThere)
{
    // Below the minimum the plug-in answers with its smallest size, half the default.
    editor().resize (100, 100);
    EXPECT_EQ (editor().screenArea().getWidth(), 250);
    EXPECT_EQ (editor().screenArea().getHeight(), 250);

    EXPECT_TRUE (editor().resize (250, 250)) << "ended at " << editor().screenArea().toString();
    EXPECT_EQ (editor().pluginWindowArea(), editor().screenArea());

    // The plug-in keeps the size in its state, for the next opening and the next session.
    const auto state = Kelo::Test::savedProductState (hosted());
    const auto size = state.value ("/Screen/Dimensions"_json_pointer, nlohmann::json());
    EXPECT_EQ (size, nlohmann::json ({ { "width", 250 }, { "height", 250 } })) << state.dump().substr (0, 2000);

    // Opened again, the editor comes back at the size the user left it at, and paints.
    openEditor();
    EXPECT_EQ (editor().screenArea().getWidth(), 250);
    EXPECT_EQ (editor().screenArea().getHeight(), 250);
    EXPECT_EQ (editor().pluginWindowArea(), editor().screenArea());

    const auto shot = editor().screenshot();
    ASSERT_TRUE (editor().saveScreenshot (artefact ("editor-minimum")));
    EXPECT_GT (Kelo::Test::pixelVariance (shot), 100.0) << "the editor shows (almost) one colour";
}

//==============================================================================
class HostedPianoRoll : public HostedEditorFixture
{
protected:
    /** The pattern the editor shows once it is as `wanted` says, or as it is when that did not
        come about in time: the plug-in handles the pointer on its own message thread. */
    std::optional<ShownPattern> patternOnceIt (const std::function<bool (const ShownPattern&)>& wanted)
    {
        std::optional<ShownPattern> now;
        HostedPlugin::waitUntil ([&] {
            now = shownPattern (Kelo::Test::savedProductState (hosted()));
            return ! now.has_value() || wanted (*now);
        });
        return now;
    }

    /** The centre of a cell of the piano roll, as a fraction of the editor. */
    juce::Point<double> cellCentre (int steps, int step, int row) const
    {
        return layout.point ({ "ArpEditing", "PianoRoll" }, (step + 0.5) / steps,
                             (highestRow - row + 0.5) / (double) numRows);
    }
};

TEST_P (HostedPianoRoll, DoubleClicksCreateANoteTheArpeggioPlaysAndDeleteItAgain)
{
    const auto before = shownPattern (Kelo::Test::savedProductState (hosted()));
    ASSERT_TRUE (before.has_value());
    ASSERT_GT (before->steps, 2);
    const auto arpeggioBefore = barPlayedOver (hosted(), { 60, 64, 67, 71 });
    ASSERT_FALSE (arpeggioBefore.empty());

    // An empty cell: the second step of the lowest row that holds no note.
    int row = -1;
    for (int r = lowestRow; r <= highestRow && row < 0; ++r)
        if (std::none_of (before->notes.begin(), before->notes.end(), [r] (const Note& n) { return n.row == r; }))
            row = r;
    ASSERT_GE (row, lowestRow) << "every row of the default pattern holds a note";
    const int step = 1;

    editor().doubleClick (cellCentre (before->steps, step, row));
    auto expected = before->notes;
    const Note note { (double) step / before->steps, 1.0 / before->steps, row };
    expected.push_back (note);
    const auto created = patternOnceIt ([&] (const ShownPattern& p) { return p.notes == expected; });
    ASSERT_TRUE (created.has_value());
    EXPECT_EQ (created->notes, expected);
    ASSERT_TRUE (editor().saveScreenshot (artefact ("pianoroll-note-created")));

    // The arpeggio plays one more note, at the start of that step: the default pattern spans a
    // bar.
    auto arpeggioCreated = barPlayedOver (hosted(), { 60, 64, 67, 71 });
    EXPECT_EQ (arpeggioCreated.size(), arpeggioBefore.size() + 1);
    auto sortedBefore = arpeggioBefore;
    std::sort (sortedBefore.begin(), sortedBefore.end());
    std::sort (arpeggioCreated.begin(), arpeggioCreated.end());
    std::vector<std::pair<juce::int64, int>> added;
    std::set_difference (arpeggioCreated.begin(), arpeggioCreated.end(), sortedBefore.begin(), sortedBefore.end(),
                         std::back_inserter (added));
    ASSERT_EQ (added.size(), 1u);
    EXPECT_EQ (added.front().first, step * 4 * beat / before->steps);

    // A double-click on the note removes it; the arpeggio is as before.
    editor().doubleClick (cellCentre (before->steps, step, row));
    const auto removed = patternOnceIt ([&] (const ShownPattern& p) { return p.notes == before->notes; });
    ASSERT_TRUE (removed.has_value());
    EXPECT_EQ (removed->notes, before->notes);
    EXPECT_EQ (barPlayedOver (hosted(), { 60, 64, 67, 71 }), arpeggioBefore);
}

TEST_P (HostedPianoRoll, DraggingANoteMovesItAStepOnAndARowUp)
{
    const auto before = shownPattern (Kelo::Test::savedProductState (hosted()));
    ASSERT_TRUE (before.has_value());
    const int steps = before->steps;
    const double stepWidth = 1.0 / steps;

    // A note that starts on a step and lands, a step on and a row up, where it neither meets nor
    // overlaps another note: nothing there to merge with.
    const auto isFreeFor = [&] (const Note& moved) {
        return std::none_of (before->notes.begin(), before->notes.end(), [&] (const Note& n) {
            return n.row == moved.row && n.start <= moved.start + moved.length + 1e-9 && moved.start <= n.start + n.length + 1e-9;
        });
    };
    std::optional<Note> first, moved;
    for (const auto& n : before->notes)
    {
        const Note target { n.start + stepWidth, n.length, n.row + 1 };
        const bool onStep = std::abs (n.start * steps - std::round (n.start * steps)) < 1e-9;
        if (! first && onStep && target.row <= highestRow && target.start + target.length <= 1.0 + 1e-9 && isFreeFor (target))
        {
            first = n;
            moved = target;
        }
    }
    ASSERT_TRUE (first.has_value()) << "the default pattern has no note to move";

    // Dragged from the note's middle by a step and a quarter to the right (snapped to one step)
    // and by a row and a half up (one row).
    const auto roll = layout.area ({ "ArpEditing", "PianoRoll" });
    const auto from = layout.point ({ "ArpEditing", "PianoRoll" }, first->start + first->length / 2,
                                    (highestRow - first->row + 0.5) / (double) numRows);
    const juce::Point<double> to { from.x + 1.25 * stepWidth * roll.getWidth(), from.y - 1.5 * roll.getHeight() / numRows };
    editor().drag (from, to);

    auto expected = before->notes;
    *std::find (expected.begin(), expected.end(), *first) = *moved;
    const auto byPlace = [] (const Note& a, const Note& b) { return std::tie (a.start, a.row) < std::tie (b.start, b.row); };
    std::sort (expected.begin(), expected.end(), byPlace);
    const auto sorted = [&] (std::vector<Note> notes) {
        std::sort (notes.begin(), notes.end(), byPlace);
        return notes;
    };
    const auto after = patternOnceIt ([&] (const ShownPattern& p) { return sorted (p.notes) == expected; });
    ASSERT_TRUE (after.has_value());
    EXPECT_EQ (sorted (after->notes), expected);
    ASSERT_TRUE (editor().saveScreenshot (artefact ("pianoroll-note-dragged")));
}

//==============================================================================
class HostedEditorTour : public HostedEditorFixture
{
protected:
    /** A part of a screenshot, by its chain of layout entries. */
    juce::Image part (const juce::Image& shot, std::initializer_list<std::string> nesting) const
    {
        const auto area = layout.area (nesting) * juce::Point<double> (shot.getWidth(), shot.getHeight());
        return shot.getClippedImage (area.toNearestInt());
    }

    /** Waits until the named part of the editor differs from `before` in a fair share of its
        pixels; returns the screenshot that shows it. */
    std::optional<juce::Image> waitForChange (const juce::Image& before, std::initializer_list<std::string> nesting)
    {
        juce::Image shot;
        if (! HostedPlugin::waitUntil ([&] {
                shot = editor().screenshot();
                return Kelo::Test::differingPixels (part (before, nesting), part (shot, nesting)) > 0.05;
            }))
            return std::nullopt;
        return shot;
    }

    /** Shows the amp and effects page, then the synth page again, and the about popup, saving a
        picture of each under `size`. */
    void tour (const juce::String& size)
    {
        const std::initializer_list<std::string> sound { "BottomModuleHolder", "SoundModule" };
        const auto pageSwitch = layout.point ({ "BottomModuleHolder", "SynthSwitch" }, 0.5, 0.5);
        const auto away = layout.point ({ "ArpEditing" }, 0.5, 0.9);

        // A new instance opens on the synth page.
        editor().moveMouse (away);
        const auto synthPage = editor().screenshot();
        ASSERT_TRUE (editor().saveScreenshot (artefact (size + "-synth-page")));

        editor().click (pageSwitch);
        editor().moveMouse (away);
        const auto ampFx = waitForChange (synthPage, sound);
        ASSERT_TRUE (ampFx.has_value()) << "the page switch did not show the amp and effects page";
        ASSERT_TRUE (editor().saveScreenshot (artefact (size + "-amp-fx-page")));

        editor().click (pageSwitch);
        editor().moveMouse (away);
        const auto synthAgain = waitForChange (*ampFx, sound);
        ASSERT_TRUE (synthAgain.has_value()) << "the page switch did not bring the synth page back";
        EXPECT_LT (Kelo::Test::differingPixels (part (synthPage, sound), part (*synthAgain, sound)), 0.02);

        // The maker's logo opens the about popup over the editor; a click beside it closes it.
        const auto beforeAbout = editor().screenshot();
        editor().click (layout.point ({ "ArpHeader", "BrinlodeLogo" }, 0.5, 0.5));
        editor().moveMouse (away);
        const auto about = waitForChange (beforeAbout, { "ArpEditing" });
        ASSERT_TRUE (about.has_value()) << "the about popup did not open";
        ASSERT_TRUE (editor().saveScreenshot (artefact (size + "-about")));

        editor().click (layout.point ({ "ArpEditing" }, 0.02, 0.98));
        editor().moveMouse (away);
        EXPECT_TRUE (waitForChange (*about, { "ArpEditing" }).has_value()) << "the about popup stayed";
    }
};

TEST_P (HostedEditorTour, BothSoundPagesAndTheAboutPopupAtTheDefaultAndTheMinimumSize)
{
    ASSERT_EQ (editor().screenArea().getWidth(), 500);
    tour ("500");
    if (HasFatalFailure())
        return;

    ASSERT_TRUE (editor().resize (250, 250));
    tour ("250");
}

//==============================================================================
class HostedPatternStrip : public HostedEditorFixture
{
protected:
    static int activePattern (HostedPlugin& hosted)
    {
        return Kelo::Test::savedProductState (hosted).value ("/Patterns/active"_json_pointer, -1);
    }

    /** The middle of box `index` (0 to 7) of the strip, as a fraction of the editor. */
    juce::Point<double> boxCentre (int index) const { return layout.point ({ "PatternPreview" }, (index + 0.5) / 8.0, 0.5); }
};

TEST_P (HostedPatternStrip, AClickedBoxSwitchesThePatternOnceTheAudioSideTakesIt)
{
    ASSERT_EQ (activePattern (hosted()), 0);
    const auto before = editor().screenshot();

    // The click only queues the box's keyswitch for the audio side: nothing has switched yet.
    editor().click (boxCentre (1));
    EXPECT_EQ (activePattern (hosted()), 0) << "the editor switched the pattern itself";

    // Played from the song's start, the queued keyswitch lands on the first grid line: pattern 2
    // of the default preset runs in sixteenths, so the second beat holds four notes.
    hosted().playHead().timeInSamples = 0;
    std::vector<Kelo::Host::TimedMidi> input;
    for (const int note : { 60, 64, 67, 71 })
        input.push_back ({ 0, juce::MidiMessage::noteOn (1, note, (juce::uint8) 100) });
    const auto ons = Kelo::Test::noteOns (hosted().play (input, 2 * beat));
    EXPECT_EQ (activePattern (hosted()), 1);

    std::vector<juce::int64> secondBeat;
    for (const auto& [sample, note] : ons)
        if (sample >= beat)
            secondBeat.push_back (sample);
    EXPECT_EQ (secondBeat, (std::vector<juce::int64> { beat, beat + beat / 4, beat + beat / 2, beat + 3 * beat / 4 }));

    // The editor follows the switch: the piano roll shows the second pattern and the white frame
    // moves to its box. The pointer leaves the strip first, which ends the box's hover outline.
    editor().moveMouse (layout.point ({ "ArpEditing" }, 0.5, 0.9));
    const auto roll = (layout.area ({ "ArpEditing", "PianoRoll" }) * juce::Point<double> (before.getWidth(), before.getHeight())).toNearestInt();
    EXPECT_TRUE (Kelo::Test::HostedPlugin::waitUntil ([&] {
        return Kelo::Test::differingPixels (before.getClippedImage (roll), editor().screenshot().getClippedImage (roll)) > 0.02;
    })) << "the piano roll still shows the first pattern";
    ASSERT_TRUE (editor().saveScreenshot (artefact ("strip-switched")));
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedEditorView, Kelo::Test::everyFormat(), Kelo::Test::formatName);
INSTANTIATE_TEST_SUITE_P (Formats, HostedEditorTour, Kelo::Test::everyFormat(), Kelo::Test::formatName);
INSTANTIATE_TEST_SUITE_P (Formats, HostedPatternStrip, Kelo::Test::everyFormat(), Kelo::Test::formatName);
INSTANTIATE_TEST_SUITE_P (Formats, HostedPianoRoll, Kelo::Test::everyFormat(), Kelo::Test::formatName);
} // namespace
