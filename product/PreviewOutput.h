#pragma once

#include "frame/midi/HeldNotes.h"
#include "sound/delay/FeedbackDelay.h"
#include "sound/dsp/SmoothedGain.h"
#include "sound/preset/SynthParams.h"
#include "sound/synth/Synth.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace Kelo::Audio::Plugins::OrvexArp
{
struct OutputLevel;

/** The last stage of a block: the preview synthesizer plays the block's outgoing MIDI (a copy;
    the MIDI itself is left alone), the filtered delay adds its echoes, then come the dry/wet mix
    and the master volume, and the output level is published for the editor's meters while any
    meter reads it. Every gain change ramps over 0.1 s.

    Switching the synthesizer off ends its notes; the voices finish their release before the
    output falls silent.

    Built with the processor (the voices fetch the wavetable library on the message thread);
    prepare on the host's thread while no block runs; render on the audio thread: no locks, no
    allocation for blocks up to the prepared size. */
class PreviewOutput
{
public:
    PreviewOutput (SynthParams& params, OutputLevel& outputLevel);
    /** The same with a fixed number of voices instead of the default (or "Voices.txt"). */
    PreviewOutput (SynthParams& params, OutputLevel& outputLevel, int numVoices);

    PreviewOutput (const PreviewOutput&) = delete;
    PreviewOutput& operator= (const PreviewOutput&) = delete;

    /** Host thread, while no block runs. */
    void prepare (int numChannels, double sampleRate, int blockSize);

    /** Renders audio (cleared by the caller) from midi; bpm is the block's tempo for the
        synchronised delay. At most the prepared block size. Audio thread. */
    void render (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi, double bpm);

    const WavetableSynth::Synth& getSynth() const noexcept { return synth; }

    static constexpr double rampSeconds = 0.1;

private:
    SynthParams& params;
    OutputLevel& level;

    juce::MidiBuffer synthMidi;
    Midi::HeldNotes synthNotes;
    WavetableSynth::Synth synth;
    WavetableSynth::ParamRefs synthParamRefs;
    SmoothedGain dryGain { rampSeconds };
    SmoothedGain wetGain { rampSeconds };
    juce::AudioBuffer<float> dryBuffer;
    AnalogDelay::Delay delay;
    SmoothedGain masterGain { rampSeconds };
};

} // namespace Kelo::Audio::Plugins::OrvexArp
