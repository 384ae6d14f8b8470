// What the built plug-ins do with MIDI as a host drives them: the host parameters they show, the
// messages they pass or drop, the default preset's arpeggio and pattern switching by keyswitch.
#include "tests/plugin/support/HostedPlugin.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using Kelo::Host::TimedMidi;
using Kelo::Test::HostedPlugin;
using Kelo::Test::PluginFormat;
using NoteOns = std::vector<std::pair<juce::int64, int>>;

// 120 bpm at 48 kHz: a beat is 24000 samples.
constexpr juce::int64 beat = 24000;

class HostedMidi : public testing::TestWithParam<PluginFormat>
{
};

std::vector<TimedMidi> chordOn (juce::int64 sample, int channel, std::initializer_list<int> notes)
{
    std::vector<TimedMidi> events;
    for (const int note : notes)
        events.push_back ({ sample, juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100) });
    return events;
}

NoteOns notesBefore (const NoteOns& all, juce::int64 end)
{
    NoteOns result;
    for (const auto& n : all)
        if (n.first < end)
            result.push_back (n);
    return result;
}

TEST_P (HostedMidi, ShowsTheThirtyFourParametersInOrder)
{
    HostedPlugin hosted (GetParam());
    ASSERT_TRUE (hosted.loaded());

    const std::vector<juce::String> expected {
        "Transpose",     "Octave",         "Key",           "Quantize",       "Retrigger",     "Swing",
        "Swing Ref",     "Enable Synth",   "Synth Volume",  "Unison Voices",  "Unison Amount", "OSC 1 Enable",
        "OSC 1 Octave",  "OSC 1 Volume",   "OSC 2 Enable",  "OSC 2 Octave",   "OSC 2 Volume",  "Sub Octave",
        "Sub Volume",    "ADSR Attack",    "ADSR Decay",    "ADSR Sustain",   "ADSR Release",  "Filter Enable",
        "Filter Cutoff", "Filter Reso",    "Filter Key Tracking", "Delay Analog", "Delay Time Free",
        "Delay Time Sync", "Delay Mode",   "Delay Feedback", "Delay Mix",     "Arp Active",
    };

    std::vector<juce::String> names;
    for (auto* parameter : hosted.ownParameters())
        names.push_back (parameter->getName (64));

    EXPECT_EQ (names, expected);
}

TEST_P (HostedMidi, ControllersPassOnTheFirstChannelAndOtherMessagesAreDropped)
{
    HostedPlugin hosted (GetParam());
    ASSERT_TRUE (hosted.loaded());

    const auto out = hosted.run ({ { 512,
                                     { { 100, juce::MidiMessage::pitchWheel (5, 9000) },
                                       { 200, juce::MidiMessage::controllerEvent (3, 1, 77) },
                                       { 300, juce::MidiMessage::programChange (1, 5) },
                                       { 400, juce::MidiMessage::channelPressureChange (2, 40) } } } });

    // VST 3 carries controllers as parameter changes, which the format times at the block's
    // start; VST 2 keeps every message at its sample.
    const bool timed = GetParam() == PluginFormat::vst2;
    ASSERT_EQ (out.size(), 2u);

    const auto find = [&out] (auto&& predicate) -> const TimedMidi* {
        for (const auto& e : out)
            if (predicate (e.message))
                return &e;
        return nullptr;
    };

    const auto* bend = find ([] (const juce::MidiMessage& m) { return m.isPitchWheel(); });
    ASSERT_NE (bend, nullptr);
    EXPECT_EQ (bend->message.getChannel(), 1);
    EXPECT_EQ (bend->message.getPitchWheelValue(), 9000);
    if (timed)
    {
        EXPECT_EQ (bend->sample, 100);
    }

    const auto* wheel = find ([] (const juce::MidiMessage& m) { return m.isControllerOfType (1); });
    ASSERT_NE (wheel, nullptr);
    EXPECT_EQ (wheel->message.getChannel(), 1);
    EXPECT_EQ (wheel->message.getControllerValue(), 77);
    if (timed)
    {
        EXPECT_EQ (wheel->sample, 200);
    }
}

TEST_P (HostedMidi, AHeldChordPlaysTheDefaultPresetsArpeggioOnTheBeat)
{
    HostedPlugin hosted (GetParam());
    ASSERT_TRUE (hosted.loaded());

    // The default preset's first pattern: eight eighth notes over the rows up and down, so over
    // C E G B the held notes in order, the lowest an octave up, and back down. Played on channel
    // 5, it comes out on the first channel.
    const auto out = hosted.play (chordOn (0, 5, { 60, 64, 67, 71 }), 8 * beat);

    const int order[] { 60, 64, 67, 71, 72, 71, 67, 64 };
    NoteOns expected;
    for (int i = 0; i < 16; ++i)
        expected.push_back ({ i * beat / 2, order[i % 8] });

    EXPECT_EQ (Kelo::Test::noteOns (out), expected);

    for (const auto& e : out)
        EXPECT_EQ (e.message.getChannel(), 1) << e.message.getDescription();
}

TEST_P (HostedMidi, AKeyswitchSwitchesThePatternOnTheNextBeat)
{
    HostedPlugin hosted (GetParam());
    ASSERT_TRUE (hosted.loaded());

    // Pattern 2 (note 26) of the default preset runs in sixteenths from its start. With the
    // default quantize of a beat, a switch pressed in the middle of beat 2 lands on beat 3.
    auto input = chordOn (0, 1, { 60, 64, 67, 71 });
    input.push_back ({ 5 * beat / 2, juce::MidiMessage::noteOn (1, 26, (juce::uint8) 100) });
    input.push_back ({ 5 * beat / 2 + 100, juce::MidiMessage::noteOff (1, 26) });

    const auto out = hosted.play (input, 5 * beat);
    const auto ons = Kelo::Test::noteOns (out);

    const NoteOns beforeSwitch { { 0, 60 }, { beat / 2, 64 }, { beat, 67 }, { 3 * beat / 2, 71 },
                                 { 2 * beat, 72 }, { 5 * beat / 2, 71 } };
    EXPECT_EQ (notesBefore (ons, 3 * beat), beforeSwitch);

    NoteOns afterSwitch;
    for (const auto& n : ons)
        if (n.first >= 3 * beat)
            afterSwitch.push_back (n);

    const NoteOns expectedAfter { { 3 * beat, 60 }, { 3 * beat + beat / 4, 64 }, { 3 * beat + beat / 2, 67 },
                                  { 3 * beat + 3 * beat / 4, 71 }, { 4 * beat, 60 }, { 4 * beat + beat / 4, 64 },
                                  { 4 * beat + beat / 2, 67 }, { 4 * beat + 3 * beat / 4, 71 } };
    EXPECT_EQ (afterSwitch, expectedAfter);

    for (const auto& e : out)
        EXPECT_NE (e.message.getNoteNumber(), 26) << "a keyswitch never leaves the plug-in";
}

TEST_P (HostedMidi, AKeyswitchAHairAfterTheBeatSwitchesAtOnce)
{
    HostedPlugin hosted (GetParam());
    ASSERT_TRUE (hosted.loaded());

    // Ten samples (0.0004 beat) after beat 3, within the 0.001 beat a switch reaches back: pattern
    // 2 starts there, in step with the beat, with the sixteenth that began on it.
    auto input = chordOn (0, 1, { 60, 64, 67, 71 });
    input.push_back ({ 3 * beat + 10, juce::MidiMessage::noteOn (1, 26, (juce::uint8) 100) });
    input.push_back ({ 3 * beat + 110, juce::MidiMessage::noteOff (1, 26) });

    const auto ons = Kelo::Test::noteOns (hosted.play (input, 5 * beat));

    const NoteOns expected { { 0, 60 }, { beat / 2, 64 }, { beat, 67 }, { 3 * beat / 2, 71 }, { 2 * beat, 72 },
                             { 5 * beat / 2, 71 }, { 3 * beat, 67 }, { 3 * beat + 10, 60 }, { 3 * beat + beat / 4, 64 },
                             { 3 * beat + beat / 2, 67 }, { 3 * beat + 3 * beat / 4, 71 }, { 4 * beat, 60 },
                             { 4 * beat + beat / 4, 64 }, { 4 * beat + beat / 2, 67 }, { 4 * beat + 3 * beat / 4, 71 } };
    EXPECT_EQ (ons, expected);
}

/** The MIDI-file player's switch in the product's JSON (the only "active" that is a bool: the
    pattern index is a number), "true " keeping the length of "false". */
const std::string playerOff = "\"active\": false", playerOn = "\"active\": true ";

/** What the host saved with every occurrence of from replaced by to (of the same length) in the
    product's block: inside the VST 3 host's XML (base64), or in place in the VST 2 host's bank. */
juce::MemoryBlock patchedState (const juce::MemoryBlock& saved, const std::string& from, const std::string& to)
{
    const auto patch = [&] (const juce::MemoryBlock& block) {
        std::string bytes (static_cast<const char*> (block.getData()), block.getSize());
        for (auto at = bytes.find (from); at != std::string::npos; at = bytes.find (from, at))
            bytes.replace (at, to.size(), to);
        return juce::MemoryBlock (bytes.data(), bytes.size());
    };

    auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;
    if (component == nullptr)
        return patch (saved);

    juce::MemoryBlock block;
    block.fromBase64Encoding (component->getAllSubText());
    component->deleteAllTextElements();
    component->addTextElement (patch (block).toBase64Encoding());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

/** Whether the product's block of what the host saved holds text. */
bool stateHolds (const juce::MemoryBlock& saved, const std::string& text)
{
    const auto marked = patchedState (saved, text, std::string (text.size(), '#'));
    return ! (marked == saved);
}

TEST_P (HostedMidi, TheMidiFilePlayersChordSoundsAgainWhenTheHostResumesMidChord)
{
    HostedPlugin hosted (GetParam());
    ASSERT_TRUE (hosted.loaded());

    // The player plays its first library file, a chord per bar, into the default preset.
    const auto saved = hosted.saveState();
    ASSERT_TRUE (stateHolds (saved, playerOff));
    hosted.restoreState (patchedState (saved, playerOff, playerOn));
    hosted.run ({ {} });
    ASSERT_TRUE (HostedPlugin::waitUntil ([&] { return stateHolds (hosted.saveState(), "\"active\": true"); }));

    // From the start, 110 blocks, to beat 2.35; then the host stops for twenty blocks and plays
    // on from there.
    hosted.playHead().timeInSamples = 0;
    ASSERT_FALSE (Kelo::Test::noteOns (hosted.run (std::vector<HostedPlugin::Block> (110))).empty());
    const auto resumed = hosted.playHead().timeInSamples;
    std::vector<HostedPlugin::Block> paused (20);
    paused.front().transport = [] (Kelo::Host::ScriptedPlayHead& head) { head.playing = false; };
    hosted.run (paused);
    ASSERT_EQ (hosted.playHead().timeInSamples, resumed);

    std::vector<HostedPlugin::Block> after (40);
    after.front().transport = [] (Kelo::Host::ScriptedPlayHead& head) { head.playing = true; };
    const auto ons = Kelo::Test::noteOns (hosted.run (after));

    // The bar's chord is held again at once: the pattern's eighth that spans the resumption
    // sounds there, and the next one on beat 2.5.
    ASSERT_GE (ons.size(), 2u);
    EXPECT_EQ (ons[0].first, resumed);
    EXPECT_EQ (ons[1].first, 5 * beat / 2);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedMidi, testing::Values (PluginFormat::vst3, PluginFormat::vst2),
                          [] (const auto& format) { return std::string (Kelo::Test::toString (format.param)); });
} // namespace
