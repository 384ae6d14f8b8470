// MIDI files in and out of the render tool, and the musical time between samples and beats.
#include "tools/host/MidiTiming.h"

#include <gtest/gtest.h>

namespace
{
using Kelo::Host::TimedMidi;

juce::File tempFile (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name);
}

void writeFile (const juce::File& file, const juce::MidiFile& midi)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk());
    ASSERT_TRUE (midi.writeTo (stream, 1));
}

/** Writes `midi` to a file and reads it as the render tool reads its input, at 48 kHz. */
std::vector<TimedMidi> readBack (const juce::MidiFile& midi, double bpm)
{
    const auto file = tempFile ("input.mid");
    writeFile (file, midi);

    std::vector<TimedMidi> events;
    juce::String error;
    EXPECT_TRUE (Kelo::Host::readMidiFile (file, bpm, 48000.0, events, error)) << error;
    return events;
}

using Timeline = std::vector<std::pair<juce::int64, juce::String>>;

/** Sample positions and descriptions, so a whole result compares in one expectation. */
Timeline timeline (const std::vector<TimedMidi>& events)
{
    Timeline result;
    for (const auto& event : events)
        result.emplace_back (event.sample, event.message.getDescription());
    return result;
}

juce::MidiMessage at (juce::MidiMessage message, double ticks)
{
    message.setTimeStamp (ticks);
    return message;
}

TEST (BeatsAndSamples, ConvertAtTheTempo)
{
    struct Case
    {
        double bpm, rate;
        juce::int64 samples;
        double beats;
    };
    // One beat lasts 60 / bpm seconds: 24000 samples at 120 BPM and 48 kHz, 44100 at 60 and 44.1 kHz.
    for (const auto& c : { Case { 120.0, 48000.0, 24000, 1.0 },
                           Case { 120.0, 48000.0, 6000, 0.25 },
                           Case { 60.0, 44100.0, 44100 * 3, 3.0 },
                           Case { 90.0, 96000.0, 16000, 0.25 } })
    {
        EXPECT_DOUBLE_EQ (Kelo::Host::samplesToBeats (c.samples, c.bpm, c.rate), c.beats) << c.bpm << " " << c.rate;
        EXPECT_EQ (Kelo::Host::beatsToSamples (c.beats, c.bpm, c.rate), c.samples) << c.bpm << " " << c.rate;
    }
}

TEST (MidiFileIn, BeatsPlayAtTheHostTempoWhateverTempoTheFileStores)
{
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (480);
    juce::MidiMessageSequence track;
    track.addEvent (at (juce::MidiMessage::tempoMetaEvent (1'000'000), 0)); // 60 BPM in the file
    track.addEvent (at (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 480));
    track.addEvent (at (juce::MidiMessage::noteOff (1, 60), 720));
    midi.addTrack (track);
    const auto events = readBack (midi, 120.0);

    // Beat 1 and beat 1.5 at 120 BPM; the tempo meta event is not passed on.
    EXPECT_EQ (timeline (events), (Timeline { { 24000, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100).getDescription() },
                                              { 36000, juce::MidiMessage::noteOff (1, 60).getDescription() } }));
}

TEST (MidiFileIn, TracksMergeInTimeOrder)
{
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (96);
    juce::MidiMessageSequence first, second;
    first.addEvent (at (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0));
    first.addEvent (at (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 96));
    second.addEvent (at (juce::MidiMessage::noteOn (2, 67, (juce::uint8) 100), 48));
    second.addEvent (at (juce::MidiMessage::controllerEvent (2, 64, 127), 96));
    midi.addTrack (first);
    midi.addTrack (second);
    const auto events = readBack (midi, 120.0);

    // At one sample the first track's event stays ahead of the second's.
    EXPECT_EQ (timeline (events), (Timeline { { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100).getDescription() },
                                              { 12000, juce::MidiMessage::noteOn (2, 67, (juce::uint8) 100).getDescription() },
                                              { 24000, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100).getDescription() },
                                              { 24000, juce::MidiMessage::controllerEvent (2, 64, 127).getDescription() } }));
}

TEST (MidiFileIn, SmpteTimedFilesKeepTheirSeconds)
{
    juce::MidiFile midi;
    midi.setSmpteTimeFormat (25, 40); // 1000 ticks a second
    juce::MidiMessageSequence track;
    track.addEvent (at (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 500));
    midi.addTrack (track);
    EXPECT_EQ (timeline (readBack (midi, 93.0)),
               (Timeline { { 24000, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100).getDescription() } }));
}

TEST (MidiFileIn, UnreadableFilesAreRefusedAndTheEventsKept)
{
    const auto garbage = tempFile ("garbage.mid");
    garbage.replaceWithText ("this is no MIDI file");

    // A header that promises a track the file does not hold.
    const auto truncated = tempFile ("truncated.mid");
    const unsigned char header[] = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 1, 0, 0x90 };
    truncated.replaceWithData (header, sizeof (header));

    for (const auto& file : { tempFile ("missing.mid"), garbage, truncated })
    {
        std::vector<TimedMidi> events { { 7, juce::MidiMessage::noteOn (1, 1, (juce::uint8) 1) } };
        juce::String error;
        EXPECT_FALSE (Kelo::Host::readMidiFile (file, 120.0, 48000.0, events, error)) << file.getFileName();
        EXPECT_TRUE (error.contains (file.getFileName())) << error;
        ASSERT_EQ (events.size(), 1u);
        EXPECT_EQ (events[0].sample, 7);
    }
}

TEST (MidiFileOut, ARenderReadsBackAtTheSameSamples)
{
    // 960 ticks a quarter note: at 97 BPM and 44.1 kHz every sixteenth lands on a tick.
    const double bpm = 97.0, rate = 44100.0;
    std::vector<TimedMidi> written;
    for (int step = 0; step < 16; ++step)
    {
        const auto sample = Kelo::Host::beatsToSamples (step * 0.25, bpm, rate);
        written.push_back ({ sample, juce::MidiMessage::noteOn (1, 60 + step, (juce::uint8) 100) });
        written.push_back ({ sample + 1000, juce::MidiMessage::noteOff (1, 60 + step) });
    }
    written.push_back ({ 0, juce::MidiMessage::controllerEvent (1, 1, 5) });
    // Repeated note-ons stay as they are: no note-off is made up between them.
    written.push_back ({ 0, juce::MidiMessage::noteOn (2, 90, (juce::uint8) 64) });
    written.push_back ({ Kelo::Host::beatsToSamples (1.0, bpm, rate), juce::MidiMessage::noteOn (2, 90, (juce::uint8) 64) });
    std::stable_sort (written.begin(), written.end(), [] (const auto& a, const auto& b) { return a.sample < b.sample; });

    const auto file = tempFile ("render.mid");
    file.replaceWithText (std::string (4096, 'x')); // a longer old file is replaced, not patched
    juce::String error;
    ASSERT_TRUE (Kelo::Host::writeMidiFile (written, bpm, rate, file, error)) << error;

    std::vector<TimedMidi> read;
    ASSERT_TRUE (Kelo::Host::readMidiFile (file, bpm, rate, read, error)) << error;
    ASSERT_EQ (read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i)
    {
        // Note-offs 1000 samples after a tick are off the tick grid: they may move by half a tick.
        const auto tolerance = written[i].message.isNoteOff() ? 15 : 0;
        EXPECT_NEAR (static_cast<double> (read[i].sample), static_cast<double> (written[i].sample), tolerance) << i;
        EXPECT_EQ (read[i].message.getDescription(), written[i].message.getDescription()) << i;
    }

    // The file carries the render's tempo, so other programs play it as it was rendered.
    juce::FileInputStream stream (file);
    juce::MidiFile midi;
    ASSERT_TRUE (midi.readFrom (stream));
    juce::MidiMessageSequence tempos;
    midi.findAllTempoEvents (tempos);
    ASSERT_EQ (tempos.getNumEvents(), 1);
    EXPECT_NEAR (60.0 / tempos.getEventPointer (0)->message.getTempoSecondsPerQuarterNote(), bpm, 0.01);
}

TEST (MidiFileOut, AnUnwritablePathIsReported)
{
    juce::String error;
    const auto file = tempFile ("no-such-folder").getChildFile ("out.mid");
    EXPECT_FALSE (Kelo::Host::writeMidiFile ({}, 120.0, 48000.0, file, error));
    EXPECT_TRUE (error.contains ("out.mid")) << error;
}
} // namespace
