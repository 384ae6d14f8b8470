/*
 * Builds a wavetable synth with its own parameter set, renders MIDI through it in fixed-size
 * blocks, and measures the rendered buffers. The constructor sets the rig's defaults, collects
 * pointers into the parameter groups that setParameters takes, prepares the synth and applies the
 * parameters once. render calls apply before every block, so any parameter or envelope change made
 * between renders reaches the synth at the next block. Tests change parameters through set, which
 * turns a plain value into the 0-to-1 range first. zeroCrossings and rms work on one channel over
 * the half-open range from..to.
 */
#pragma once

#include "sound/preset/SynthParams.h"
#include "sound/synth/Synth.h"

#include <cmath>

namespace Kelo::Test
{
/** A synthesizer with its own parameter tree, set up as the output chain sets it: one sine
    oscillator, no sub, filter off, instant envelope, unless a test changes it. */
struct SynthRig
{
    // Defaults: 8 voices, stereo, 48 kHz, 512-sample blocks. The oscillator, sub and filter are
    // set before prepare, and the first apply comes after it.
    explicit SynthRig (int voices = 8, int channels = 2, double rate = 48000.0, int block = 512)
        : synth (voices), numChannels (channels), sampleRate (rate)
    {
        auto& osc = params.synth.oscillators.oscillators[0];
        set (osc.enable.get(), 1.0f);
        set (osc.type.get(), (float) tableIndex ("Basics - Sine.wav"));
        set (params.synth.sub.volume.get(), 0.0f);
        set (params.synth.filter.enable.get(), 0.0f);
        refs = { &params.synth.filter, &params.synth.oscillators, &params.synth.sub, &params.unison.get(),
                 &params.unisonAmount.get() };
        synth.prepare (channels, rate, block);
        apply();
    }

    // Takes a plain value in the parameter's own range, such as semitones or hertz.
    static void set (juce::RangedAudioParameter& p, float plain) { p.setValueNotifyingHost (p.convertTo0to1 (plain)); }

    // Linear search of the sample library by exact name. Returns -1 when no entry matches.
    static int tableIndex (const char* name)
    {
        const auto& library = Audio::WavetableSynth::SampleList::get();
        for (int i = 0; i < library.size(); ++i)
            if (library[i].name == name)
                return i;
        return -1;
    }

    void apply() { synth.setParameters (refs, envelope); }

    /** Renders length samples in blocks of block, with midi events at absolute positions. */
    juce::AudioBuffer<float> render (int length, const juce::MidiBuffer& midi = {}, int block = 512)
    {
        juce::AudioBuffer<float> out (numChannels, length);
        juce::AudioBuffer<float> b (numChannels, block);
        for (int start = 0; start < length; start += block)
        {
            const int n = std::min (block, length - start);
            // A view over the scratch buffer's first n samples, so the last block can be shorter
            // than block without reallocating.
            juce::AudioBuffer<float> view (b.getArrayOfWritePointers(), numChannels, n);
            juce::MidiBuffer part;
            part.addEvents (midi, start, n, -start);
            // Runs before every block, so parameter or envelope changes made between render calls,
            // or in tests, take effect at the next block.
            apply();
            synth.renderNextBlock (view, part);
            for (int c = 0; c < numChannels; ++c)
                out.copyFrom (c, start, view, c, 0, n);
        }
        return out;
    }

    Audio::Plugins::OrvexArp::SynthParams params;
    Audio::WavetableSynth::ParamRefs refs;
    // Fast rise and release, so rendered levels settle within a few hundred samples.
    Audio::ExtendedADSR::Parameters envelope { 0.005f, 0.0f, 1.0f, 1.0f, 0.005f, false };
    Audio::WavetableSynth::Synth synth;
    int numChannels;
    double sampleRate;
};

// Counts adjacent pairs from..to-1 whose signs differ. Zero counts as non-negative, so a sine
// needs only about two crossings per cycle.
inline int zeroCrossings (const juce::AudioBuffer<float>& b, int channel, int from, int to)
{
    int n = 0;
    for (int i = from + 1; i < to; ++i)
        n += (b.getSample (channel, i - 1) < 0.0f) != (b.getSample (channel, i) < 0.0f);
    return n;
}

// RMS of one channel over the half-open range [from, to).
inline float rms (const juce::AudioBuffer<float>& b, int channel, int from, int to)
{
    return b.getRMSLevel (channel, from, to - from);
}

} // namespace Kelo::Test
