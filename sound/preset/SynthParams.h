#pragma once

#include "sound/synth/Params.h"

namespace Kelo::Audio::Plugins::OrvexArp
{
/** The product-level synth settings and the synthesizer's own tree under "Synth". Built with
    the product state on the message thread; read on the audio thread without locks. "Master"
    travels with the host state and undo snapshots, not with sound presets. */
struct SynthParams : ParamList
{
    SynthParams();

    ParamHolder<juce::AudioParameterInt> unison { "Unison", "Unison", 1, 2, 1 };
    ParamHolder<juce::AudioParameterFloat> unisonAmount { "UnisonAmount", "Unison Amount", linear (0.0f, 1.0f), 0.5f };
    ParamHolder<juce::AudioParameterBool> synthEnable { "SynthEnable", "Synth Enable", true };
    ParamHolder<VolumeParameter> master { "Master", "Master", -100.0f, 3.0f, 0.0f, 0.0f };
    WavetableSynth::Params synth;
};

} // namespace Kelo::Audio::Plugins::OrvexArp
