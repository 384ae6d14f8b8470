/*
 * Converts between sample positions and quarter-note beats at a fixed tempo, and moves MIDI
 * between files and sample-timed messages. Reading merges every track into one list, drops meta
 * events and sorts it by sample. Writing puts everything in one track with a tempo and a 4/4 time
 * signature, then times each message in ticks of 960 per quarter.
 */
#include "tools/host/MidiTiming.h"

#include <cmath>

namespace Kelo::Host
{
namespace
{
constexpr int ticksPerQuarter = 960;
} // namespace

double samplesToBeats (juce::int64 samples, double bpm, double sampleRate)
{
    // Samples over the rate give seconds, and bpm / 60 gives beats per second. At 48 kHz and 120
    // bpm, 48000 samples is 1 s, which is 2 beats.
    return static_cast<double> (samples) / sampleRate * bpm / 60.0;
}

juce::int64 beatsToSamples (double beats, double bpm, double sampleRate)
{
    // This is the inverse of samplesToBeats, rounded to the nearest sample. Half a beat at 120 bpm
    // and 44.1 kHz is 0.25 s, which is 11025 samples.
    return std::llround (beats * 60.0 / bpm * sampleRate);
}

bool readMidiFile (const juce::File& file, double bpm, double sampleRate,
                   std::vector<TimedMidi>& events, juce::String& error)
{
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
    {
        error = "cannot open " + file.getFullPathName();
        return false;
    }

    juce::MidiFile midi;
    // With false, JUCE is asked not to add matching note-offs, so the messages are those stored in
    // the file.
    if (! midi.readFrom (stream, false))
    {
        error = file.getFullPathName() + " is not a readable MIDI file";
        return false;
    }

    const auto timeFormat = midi.getTimeFormat();
    // A positive format is ticks per quarter note and a negative one is SMPTE. Zero leaves nothing
    // to divide ticks by.
    if (timeFormat == 0)
    {
        error = file.getFullPathName() + " has no time base";
        return false;
    }
    if (timeFormat < 0)
        midi.convertTimestampTicksToSeconds();

    std::vector<TimedMidi> read;
    for (int t = 0; t < midi.getNumTracks(); ++t)
    {
        for (const auto* holder : *midi.getTrack (t))
        {
            const auto& message = holder->message;
            if (message.isMetaEvent())
                continue;

            const auto time = message.getTimeStamp();
            // Ticks over ticks-per-quarter give beats, so 480 ticks at a format of 960 is half a
            // beat. SMPTE times are already seconds after the conversion above.
            const auto sample = timeFormat > 0 ? beatsToSamples (time / timeFormat, bpm, sampleRate)
                                               : std::llround (time * sampleRate);
            read.push_back ({ sample, message });
        }
    }

    // Stable: at one sample the tracks keep their order, and a track its own.
    std::stable_sort (read.begin(), read.end(), [] (const auto& a, const auto& b) { return a.sample < b.sample; });
    // The output vector is replaced only here, so every failure above leaves it as it was.
    events = std::move (read);
    return true;
}

bool writeMidiFile (const std::vector<TimedMidi>& events, double bpm, double sampleRate,
                    const juce::File& file, juce::String& error)
{
    juce::MidiMessageSequence track;
    // The tempo is stored in microseconds per quarter note, so 120 bpm is 500000.
    track.addEvent (juce::MidiMessage::tempoMetaEvent (juce::roundToInt (60'000'000.0 / bpm)), 0.0);
    track.addEvent (juce::MidiMessage::timeSignatureMetaEvent (4, 4), 0.0);

    for (const auto& event : events)
    {
        auto message = event.message;
        // 48000 samples at 120 bpm and 48 kHz is 2 beats, which gives tick 1920.
        message.setTimeStamp (std::round (samplesToBeats (event.sample, bpm, sampleRate) * ticksPerQuarter));
        track.addEvent (message);
    }
    // Written as the plug-in sent it: no note-offs added for repeated note-ons, and JUCE's
    // writer closes the track itself.

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (ticksPerQuarter);
    midi.addTrack (track);

    juce::FileOutputStream stream (file);
    // Rewinding and truncating stops an existing, longer file from keeping old bytes after the new
    // data.
    if (! stream.openedOk() || ! stream.setPosition (0) || stream.truncate().failed())
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }
    // Type 0 writes a single-track file.
    if (! midi.writeTo (stream, 0))
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }
    // The write is flushed before the status check, so that errors from buffered data also show
    // up.
    stream.flush();
    if (stream.getStatus().failed())
    {
        error = "cannot write " + file.getFullPathName() + ": " + stream.getStatus().getErrorMessage();
        return false;
    }
    return true;
}

} // namespace Kelo::Host
