// The product processor as the host's audio thread drives it: accepted layouts, blocks it cannot
// play, blocks larger than prepared, and the preview synthesizer's sound.
#include "product/Processor.h"
#include "tools/host/PluginSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace
{
using Kelo::Audio::Plugins::OrvexArp::Processor;
using ChannelSet = juce::AudioChannelSet;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;


using Events = std::vector<std::pair<int, std::vector<juce::uint8>>>;

Events eventsOf (const juce::MidiBuffer& midi, int offset = 0)
{
    Events events;
    for (const auto m : midi)
        events.push_back ({ m.samplePosition + offset, std::vector<juce::uint8> (m.data, m.data + m.numBytes) });
    return events;
}

juce::MidiBuffer chord (int position, int channel = 1)
{
    juce::MidiBuffer midi;
    for (const int note : { 60, 64, 67, 71 })
        midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100), position);
    return midi;
}

float peak (const juce::AudioBuffer<float>& audio)
{
    return audio.getMagnitude (0, audio.getNumSamples());
}

struct Rig
{
    explicit Rig (int prepared = blockSize)
    {
        processor.setPlayHead (&host);
        processor.prepareToPlay (rate, prepared);
    }

    /** One block of n samples; returns its MIDI out at absolute samples. */
    Events block (int n, juce::MidiBuffer midi = {})
    {
        audio.setSize (2, n, false, false, true);
        processor.processBlock (audio, midi);
        auto events = eventsOf (midi, (int) host.timeInSamples);
        host.timeInSamples += n;
        return events;
    }

    void setSynth (bool on) { state().synthPreset.params.synthEnable.get().setValueNotifyingHost (on ? 1.0f : 0.0f); }
    Kelo::Audio::Plugins::OrvexArp::State& state() { return processor.getTypedState(); }

    Processor processor;
    // 120 bpm, playing.
    Kelo::Host::ScriptedPlayHead host;
    juce::AudioBuffer<float> audio;
};

TEST (ProductProcessor, AcceptsOneStereoOutputWithNoneOrAStereoInput)
{
    struct Case
    {
        std::vector<ChannelSet> inputs, outputs;
        bool accepted;
    };
    const Case cases[] {
        { { ChannelSet::stereo() }, { ChannelSet::stereo() }, true },
        { {}, { ChannelSet::stereo() }, true },
        { { ChannelSet::disabled() }, { ChannelSet::stereo() }, true },
        { { ChannelSet::mono() }, { ChannelSet::stereo() }, false },
        { { ChannelSet::stereo() }, { ChannelSet::mono() }, false },
        { { ChannelSet::mono() }, { ChannelSet::mono() }, false },
        { {}, { ChannelSet::stereo(), ChannelSet::stereo() }, false },
        { { ChannelSet::create5point1() }, { ChannelSet::stereo() }, false },
        { { ChannelSet::stereo() }, { ChannelSet::create5point1() }, false },
        { { ChannelSet::stereo() }, {}, false },
    };

    Processor processor;
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.addArray (cases[i].inputs.data(), (int) cases[i].inputs.size());
        layout.outputBuses.addArray (cases[i].outputs.data(), (int) cases[i].outputs.size());
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), cases[i].accepted) << "case " << i;
    }
}

TEST (ProductProcessor, AMonoOrUnpreparedBlockIsSilentAndKeepsItsMidi)
{
    Processor unprepared;
    Rig rig;

    for (auto* processor : { &unprepared, &rig.processor })
    {
        const int channels = processor == &unprepared ? 2 : 1;
        juce::AudioBuffer<float> audio (channels, blockSize);
        audio.clear();
        audio.setSample (0, 10, 0.5f);
        auto midi = chord (3);
        const auto before = eventsOf (midi);

        processor->processBlock (audio, midi);

        EXPECT_EQ (peak (audio), 0.0f);
        EXPECT_EQ (eventsOf (midi), before);
    }
}

TEST (ProductProcessor, ABlockLargerThanPreparedPlaysAsThePreparedBlocksWould)
{
    // Same input, once in prepared-size blocks and once in blocks four times as large.
    const auto runWith = [] (int size) {
        Rig rig;
        Events out;
        for (int start = 0; start < 100 * 4 * blockSize; start += size)
        {
            juce::MidiBuffer midi;
            if (start == 0)
                midi = chord (5);
            // A keyswitch late in a large block: it must land where the small blocks put it.
            if (start <= 60000 && 60000 < start + size)
                midi.addEvent (juce::MidiMessage::noteOn (1, 26, (juce::uint8) 90), 60000 - start);
            for (auto& e : rig.block (size, midi))
                out.push_back (e);
        }
        return out;
    };

    const auto small = runWith (blockSize);
    ASSERT_FALSE (small.empty());
    const auto large = runWith (4 * blockSize);
    EXPECT_EQ (large, small);
}

TEST (ProductProcessor, AnArmedLearnerCapturesTheNextNoteAndKeyswitchesWaitUntilItIsDone)
{
    Rig rig;
    auto& learner = rig.processor.getLearnSection().learner;
    learner.learnState.store (Kelo::Midi::Learn::LearnerInterface::armed);

    // Controllers other than the sustain pedal and pitch bend never reach the learner.
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 10);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 100), 20);
    midi.addEvent (juce::MidiMessage::noteOn (2, 62, (juce::uint8) 90), 30);
    // Captured: the keyswitch is no keyswitch now; it reaches the arpeggiator as a key.
    midi.addEvent (juce::MidiMessage::noteOn (1, 26, (juce::uint8) 90), 40);
    const auto out = rig.block (blockSize, midi);

    EXPECT_EQ (learner.learnState.load(), Kelo::Midi::Learn::LearnerInterface::captured);
    EXPECT_TRUE (learner.lastMessage.isNoteOn());
    EXPECT_EQ (learner.lastMessage.getNoteNumber(), 62);

    const auto& held = rig.processor.getArpeggiator().getHeldNotes();
    EXPECT_EQ (held, (std::vector<int32_t> { 62, 26 }));

    Events passed;
    for (const auto& e : out)
        if (e.second[0] != 0x90 && e.second[0] != 0x80)
            passed.push_back (e);
    EXPECT_EQ (passed, (Events { { 10, { 0xB0, 1, 64 } }, { 20, { 0xE0, 100, 0 } } }));
}

TEST (ProductProcessor, OfTheHostsMidiOnlyCompleteThreeByteChannelMessagesGoOn)
{
    // Messages other than notes bypass the arpeggiator, so what the copy kept leaves the block.
    const std::vector<juce::uint8> sysex { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
    struct Case
    {
        const char* what;
        std::vector<juce::uint8> bytes;
        bool kept;
    };
    const Case cases[] {
        { "a controller", { 0xB3, 7, 100 }, true },
        { "a pitch bend", { 0xE0, 0, 64 }, true },
        { "poly aftertouch", { 0xA0, 60, 30 }, true },
        { "a program change", { 0xC0, 5 }, false },
        { "channel pressure", { 0xD0, 40 }, false },
        { "a system exclusive message", sysex, false },
        { "a song position (three bytes, not a channel message)", { 0xF2, 1, 2 }, false },
        { "a controller with a data byte above 127", { 0xB0, 7, 0xFF }, false },
        { "a clock tick", { 0xF8 }, false },
    };

    for (const auto& c : cases)
    {
        Rig rig;
        juce::MidiBuffer midi;
        midi.addEvent (c.bytes.data(), (int) c.bytes.size(), 100);
        const auto out = rig.block (blockSize, midi);

        auto expected = c.bytes;
        expected[0] = (juce::uint8) (expected[0] & 0xF0); // on the first channel
        const Events kept { { 100, expected } };
        EXPECT_EQ (out, c.kept ? kept : Events {}) << c.what;
    }
}

TEST (ProductProcessor, ABlockDenserThanItsReserveKeepsTheNoteOffsAndTheLatestControllers)
{
    Rig rig;
    rig.block (blockSize, chord (0));
    ASSERT_EQ (rig.processor.getArpeggiator().getHeldNotes().size(), 4u);

    // A controller sweep of 300 steps, then the chord let go at the end of the same block: far
    // more than the 167 messages a block's reserve holds.
    juce::MidiBuffer midi;
    for (int i = 0; i < 300; ++i)
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, i % 128), i);
    for (const int note : { 60, 64, 67, 71 })
        midi.addEvent (juce::MidiMessage::noteOff (1, note), 400);
    const int start = (int) rig.host.timeInSamples;
    const auto out = rig.block (blockSize, midi);

    EXPECT_TRUE (rig.processor.getArpeggiator().getHeldNotes().empty()) << "a note-off was lost";

    Events sweep;
    for (const auto& e : out)
        if (e.second[0] == 0xB0 && e.second[1] == 1)
            sweep.push_back (e);

    ASSERT_FALSE (sweep.empty());
    EXPECT_LE (sweep.size(), 167u - 4u) << "the controllers take what the note-offs leave";
    EXPECT_EQ (sweep.back(), (Events::value_type { start + 299, { 0xB0, 1, 299 % 128 } })) << "the sweep ends where the host left it";
}

TEST (ProductProcessor, WithoutAHostPositionTheInternalClockPlaysAtTheStatesTempo)
{
    Rig rig;
    rig.processor.setPlayHead (nullptr);
    rig.state().livePatterns.live.transport.bpm.setBpm (120.0f);

    Events out = rig.block (blockSize, chord (0));
    for (int i = 1; i < 100; ++i)
        for (auto& e : rig.block (blockSize))
            out.push_back (e);

    // The default preset's eighth notes: 12000 samples apart at 120 bpm, from wherever the
    // clock stood.
    std::vector<int> onsets;
    for (const auto& e : out)
        if (e.second[0] == 0x90)
            onsets.push_back (e.first);

    ASSERT_GE (onsets.size(), 3u);
    for (size_t i = 1; i < onsets.size(); ++i)
        EXPECT_EQ (onsets[i] - onsets[i - 1], 12000) << i;
}

TEST (ProductProcessor, ThePreviewSynthesizerSoundsTheArpeggioAndPublishesItsLevelToMeters)
{
    Rig rig;
    auto& level = rig.state().outputLevel;

    float loudest = 0.0f;
    rig.block (blockSize, chord (0));
    for (int i = 0; i < 20; ++i)
    {
        rig.block (blockSize);
        loudest = std::max (loudest, peak (rig.audio));
    }
    EXPECT_GT (loudest, 0.001f);
    EXPECT_EQ (level.level.load(), 0.0f) << "no meter reads it";

    level.readers.store (1);
    rig.block (blockSize);
    EXPECT_GT (level.level.load(), 0.0f);
}

TEST (ProductProcessor, SwitchingTheSynthesizerOffLetsItsNotesReleaseThenFallsSilent)
{
    Rig rig;
    rig.state().outputLevel.readers.store (1);
    rig.block (blockSize, chord (0));
    for (int i = 0; i < 10; ++i)
        rig.block (blockSize);
    ASSERT_GT (peak (rig.audio), 0.0f);

    rig.setSynth (false);
    // The release lasts at most a second: two seconds later nothing sounds, and the MIDI goes on.
    Events midi;
    for (int i = 0; i < 200; ++i)
        for (auto& e : rig.block (blockSize))
            midi.push_back (e);

    EXPECT_EQ (peak (rig.audio), 0.0f);
    EXPECT_EQ (rig.state().outputLevel.level.load(), 0.0f);
    EXPECT_FALSE (midi.empty()) << "the arpeggio still leaves the plug-in";
}

TEST (ProductProcessor, TheMidiOutIsTheSameWithTheSynthesizerOnOrOff)
{
    const auto play = [] (bool synth) {
        Rig rig;
        rig.setSynth (synth);
        Events out = rig.block (blockSize, chord (0, 5));
        for (int i = 0; i < 100; ++i)
            for (auto& e : rig.block (blockSize))
                out.push_back (e);
        return std::make_pair (out, peak (rig.audio));
    };

    const auto [withSynth, loud] = play (true);
    const auto [withoutSynth, silent] = play (false);
    EXPECT_EQ (withSynth, withoutSynth);
    EXPECT_GT (loud, 0.0f);
    EXPECT_EQ (silent, 0.0f);
}

/** Writes a MIDI file of one chord, C E G, held over its two 4/4 bars: the player loops it. */
void writeHeldChord (const juce::File& path)
{
    juce::MidiMessageSequence track;
    for (const int note : { 60, 64, 67 })
    {
        track.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0.0);
        track.addEvent (juce::MidiMessage::noteOff (1, note), 8 * 960.0);
    }
    track.updateMatchedPairs();

    juce::MidiFile file;
    file.setTicksPerQuarterNote (960);
    file.addTrack (track);

    juce::FileOutputStream out (path);
    file.writeTo (out);
}

std::vector<int> noteOnSamples (const Events& events)
{
    std::vector<int> samples;
    for (const auto& e : events)
        if ((e.second[0] & 0xF0) == 0x90 && e.second[2] > 0)
            samples.push_back (e.first);
    return samples;
}

TEST (ProductProcessor, TheMidiFilePlayersChordSoundsAgainWhenItsDriveResumesMidChord)
{
    // The player holds C E G for eight beats. Mid-chord, after 110 blocks (beat 2.35), its
    // drive stops for twenty blocks, one way or another, and resumes. The stop ends the chord;
    // the resumption plays it again on its first sample, as after a jump. With the arpeggiator
    // off the chord itself leaves the plug-in there; with it on, the default preset's eighth
    // notes (12000 samples apart at 120 bpm) go on over it: from the resumption itself when
    // the host paused (the pattern resumes the eighth that spans it, as after a jump), from
    // the next eighth when only the player stopped (keys pressed mid-step wait for the step).
    struct Case
    {
        const char* name;
        std::function<void (Rig&, bool)> drive; // on or off
        bool hostPauses;
    };
    const std::vector<Case> cases = {
        { "the host pauses and resumes where it stopped", [] (Rig& rig, bool on) { rig.host.playing = on; }, true },
        { "the player is switched off and on while the host plays",
          [] (Rig& rig, bool on) { rig.state().midiPlayer.active.store (on); }, false },
        { "the player's play state stops and starts while the host plays",
          [] (Rig& rig, bool on) { rig.state().midiPlayer.playing.store (on); }, false },
    };

    const juce::TemporaryFile chordFile (".mid");
    writeHeldChord (chordFile.getFile());

    for (const auto& c : cases)
        for (const bool arpOn : { false, true })
        {
            SCOPED_TRACE (testing::Message() << c.name << (arpOn ? ", arpeggiator on" : ", arpeggiator off"));
            Rig rig;
            auto& arpActive = rig.state().params.arpActive.get();
            arpActive.setValueNotifyingHost (arpActive.convertTo0to1 (arpOn ? 1.0f : 0.0f));
            auto& player = rig.state().midiPlayer;
            ASSERT_TRUE (player.loadExternalFile (chordFile.getFile().getFullPathName()).wasOk());
            player.active.store (true);

            for (int i = 0; i < 110; ++i)
                rig.block (blockSize);
            ASSERT_EQ (rig.processor.getArpeggiator().getHeldNotes().size(), 3u);

            c.drive (rig, false);
            for (int i = 0; i < 20; ++i)
            {
                rig.block (blockSize);
                if (c.hostPauses)
                    rig.host.timeInSamples -= blockSize;
            }
            EXPECT_TRUE (rig.processor.getArpeggiator().getHeldNotes().empty()) << "the stop ends the chord";

            c.drive (rig, true);
            const int resumed = (int) rig.host.timeInSamples;
            Events out = rig.block (blockSize);

            auto held = rig.processor.getArpeggiator().getHeldNotes();
            std::sort (held.begin(), held.end());
            EXPECT_EQ (held, (std::vector<int32_t> { 60, 64, 67 })) << "the chord is held again at once";

            for (int i = 1; i < 60; ++i)
                for (auto& e : rig.block (blockSize))
                    out.push_back (e);
            const auto ons = noteOnSamples (out);

            if (! arpOn)
            {
                EXPECT_EQ (ons, (std::vector<int> { resumed, resumed, resumed }));
                continue;
            }

            // The grid's phase: the song stood still during a pause, and ran on otherwise.
            const int song = c.hostPauses ? 110 * blockSize : resumed;
            int step = resumed + (12000 - song % 12000) % 12000;
            std::vector<int> expected;
            if (c.hostPauses && step != resumed)
                expected.push_back (resumed);
            for (; step < resumed + 60 * blockSize; step += 12000)
                expected.push_back (step);
            EXPECT_EQ (ons, expected);
        }
}

} // namespace
