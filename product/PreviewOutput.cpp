/*
 * Runs the preview sound for each block. It copies the block's in-range MIDI, tracks held notes,
 * renders the synthesizer and keeps a dry copy. It then runs the delay over the audio, mixes dry
 * and wet with equal-power gains, applies the master gain and publishes an RMS level. prepare must
 * size the buffers before render runs.
 */
#include "product/PreviewOutput.h"

#include "product/State.h"
#include "frame/midi/MidiProcessor.h"

#include <algorithm>
#include <cmath>

namespace Kelo::Audio::Plugins::OrvexArp
{
using WavetableSynth::indexOf;
using WavetableSynth::valueOf;

// The voice count comes from readVoiceCount.
PreviewOutput::PreviewOutput (SynthParams& p, OutputLevel& outputLevel)
    : PreviewOutput (p, outputLevel, WavetableSynth::Synth::readVoiceCount())
{
}

PreviewOutput::PreviewOutput (SynthParams& p, OutputLevel& outputLevel, int numVoices)
    : params (p), level (outputLevel), synth (numVoices)
{
    synthMidi.ensureSize (Midi::defaultReserveBytes);
    synthNotes.reserve (Midi::defaultReserveBytes);

    // The product-level unison settings stand in for the oscillators' own, so nothing has to
    // write the oscillators' parameters (and tell the host) from the audio thread.
    auto& tree = params.synth;
    // The parameter trees are held by pointer, so params must outlive this object.
    synthParamRefs = { &tree.filter, &tree.oscillators, &tree.sub, &params.unison.get(), &params.unisonAmount.get() };
}

void PreviewOutput::prepare (int numChannels, double sampleRate, int blockSize)
{
    const auto bytes = Midi::bytesForBlock (blockSize);
    // synthMidi gets the larger of the block's need and what the held-note tracker reserves,
    // because both the incoming messages and the tracker's note-offs land in it.
    synthMidi.ensureSize (std::max (bytes, synthNotes.reserve (bytes)));

    synth.prepare (numChannels, sampleRate, blockSize);

    // The buffer is resized only when its shape changes.
    if (dryBuffer.getNumChannels() != numChannels || dryBuffer.getNumSamples() != blockSize)
        dryBuffer.setSize (numChannels, blockSize);

    dryGain.prepare (sampleRate);
    wetGain.prepare (sampleRate);
    delay.prepareToPlay (numChannels, sampleRate, blockSize);
    masterGain.prepare (sampleRate);
}

void PreviewOutput::render (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi, double bpm)
{
    const int n = audio.getNumSamples();
    synthMidi.clear();

    if (! valueOf (params.synthEnable))
    {
        // Ends the notes the synthesizer still holds; the voices play out their release.
        synthNotes.process (synthMidi, false, false);

        // When nothing still sounds, the chain is skipped and the level drops to 0 so the meters
        // fall.
        if (synth.getNumActiveVoices() == 0 && synthMidi.isEmpty())
        {
            level.level.store (0.0f);
            return;
        }
    }
    else
    {
        Midi::BufferWriter writer (synthMidi);
        for (const auto m : midi)
        {
            // MIDI buffers are in time order, so the first message past the block ends the loop;
            // messages at negative positions are skipped.
            if (m.samplePosition >= n)
                break;
            if (m.samplePosition >= 0)
                writer.add (m);
        }

        synthNotes.process (synthMidi, true, false);
    }

    const auto& adsr = params.synth.adsr;
    synth.setParameters (synthParamRefs, { valueOf (adsr.attack), 0.0f, valueOf (adsr.decay), valueOf (adsr.sustain),
                                           valueOf (adsr.release), false });

    synth.renderNextBlock (audio, synthMidi);

    // The copy is limited to the channels the dry buffer has.
    const int channels = std::min (audio.getNumChannels(), dryBuffer.getNumChannels());
    for (int c = 0; c < channels; ++c)
        dryBuffer.copyFrom (c, 0, audio, c, 0, n);

    const auto& d = params.synth.delay;
    delay.filter.setCutoffAndResonance (AnalogDelay::cutoffForAnalog (valueOf (d.analog)), 1.0f);
    const auto seconds = AnalogDelay::delaySeconds (indexOf (d.mode.get()), valueOf (d.time),
                                                    indexOf (d.timeSync.get()), bpm);
    delay.setTargets ((float) seconds, valueOf (d.feedback));
    delay.process (audio);

    // Mix 0 gives dry gain 1 and wet gain 0, mix 0.5 gives about 0.707 for both, and mix 1 gives
    // wet only.
    const float a = valueOf (d.mix) * juce::MathConstants<float>::halfPi;
    // This wraps dryBuffer's memory for n samples without copying it.
    juce::AudioBuffer<float> dry (dryBuffer.getArrayOfWritePointers(), channels, 0, n);
    dryGain.process (dry, std::cos (a));
    wetGain.process (audio, std::sin (a));
    for (int c = 0; c < channels; ++c)
        audio.addFrom (c, 0, dry, c, 0, n);

    masterGain.process (audio, valueOf (params.master));

    // The RMS is computed only while at least one meter reads it; otherwise the stored level is
    // left as it was.
    if (level.readers.load() >= 1)
    {
        float loudest = 0.0f;
        if (n > 0 && ! audio.hasBeenCleared())
            for (int c = 0; c < audio.getNumChannels(); ++c)
                loudest = std::max (loudest, audio.getRMSLevel (c, 0, n));

        level.level.store (loudest);
    }
}

} // namespace Kelo::Audio::Plugins::OrvexArp
