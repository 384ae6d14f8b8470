#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace Kelo::Host
{
/** A MIDI message at an absolute sample position of a render. */
struct TimedMidi
{
    juce::int64 sample = 0;
    juce::MidiMessage message;
};

/** Musical time at a fixed tempo. Beats are quarter notes. */
double samplesToBeats (juce::int64 samples, double bpm, double sampleRate);
juce::int64 beatsToSamples (double beats, double bpm, double sampleRate);

/** Reads a standard MIDI file into sample-timed messages, all tracks merged, meta events dropped.
    A file timed in ticks per quarter note plays at `bpm`, whatever tempo it stores (the host's
    tempo rules the render); a file timed in SMPTE frames keeps its seconds. Returns false with
    `error` set, and leaves `events` untouched, when the file cannot be read. */
bool readMidiFile (const juce::File& file, double bpm, double sampleRate,
                   std::vector<TimedMidi>& events, juce::String& error);

/** Writes the messages as a single-track MIDI file of 960 ticks per quarter note that starts
    with `bpm` and 4/4, so that it plays back as it was rendered. Returns false with `error` set
    when the file cannot be written. */
bool writeMidiFile (const std::vector<TimedMidi>& events, double bpm, double sampleRate,
                    const juce::File& file, juce::String& error);

} // namespace Kelo::Host
