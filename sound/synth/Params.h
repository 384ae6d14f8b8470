#pragma once

#include "frame/parameters/ParamHolder.h"
#include "frame/parameters/ParamList.h"
#include "frame/parameters/VolumeParameter.h"
#include "sound/wavetables/OSCForwarder.h"

#include <array>
#include <memory>

namespace Kelo::Audio
{
/** A linear float range without steps, so stored texts keep the value's precision. */
inline juce::NormalisableRange<float> linear (float minimum, float maximum) { return { minimum, maximum }; }
} // namespace Kelo::Audio

namespace Kelo::Audio::WavetableSynth
{
/** The parameter trees of the preview synthesizer. Built on the message thread with the
    product state (the wavetable library is built then, for the "Type" choices); the voices
    and the output chain read the parameters' current values on the audio thread without
    locks. Keys and child names are those stored in sound presets. */

struct UnisonParams : ParamList
{
    UnisonParams();

    ParamHolder<juce::AudioParameterInt> unison { "Unison", "Unison", 1, 2, 1 };
    ParamHolder<juce::AudioParameterFloat> depth { "UnisonDepth", "Unison Depth", linear (0.0f, 1.0f), 0.5f };
    ParamHolder<juce::AudioParameterFloat> spread { "UnisonSpread", "Unison Spread", linear (0.0f, 1.0f), 0.5f };
};

struct OSCParams : ParamList
{
    OSCParams();

    ParamHolder<juce::AudioParameterBool> enable { "Enable", "Enable", false };
    ParamHolder<OscillatorParam> type { "Type", "Type", OscillatorParam::makeChoices(), 0 };
    ParamHolder<juce::AudioParameterInt> octave { "Octave", "Octave", -3, 3, 0 };
    ParamHolder<VolumeParameter> volume { "Volume", "Volume", -100.0f, 6.0f, -15.0f, 0.0f };
    ParamHolder<juce::AudioParameterInt> tune { "Tune", "Tune", -24, 24, 0 };
    std::shared_ptr<UnisonParams> unison = std::make_shared<UnisonParams>();
};

struct OscillatorParams : ParamList
{
    static constexpr int numOscillators = 4;

    OscillatorParams();

    std::array<OSCParams, numOscillators> oscillators;
    /** Stored with the sound; the engine does not read it. */
    ParamHolder<juce::AudioParameterBool> sync { "Sync", "Sync", false };
};

struct FilterParams : ParamList
{
    FilterParams();

    ParamHolder<juce::AudioParameterBool> enable { "Enable", "Enable", true };
    ParamHolder<juce::AudioParameterFloat> cutoff { "Cutoff", "Cutoff", linear (10.0f, 12000.0f), 8000.0f };
    ParamHolder<juce::AudioParameterFloat> resonance { "Resonance", "Resonance", linear (0.1f, 3.0f), 1.0f };
    ParamHolder<juce::AudioParameterFloat> keyTracking { "KeyTracking", "Key Tracking", linear (0.0f, 1.0f), 1.0f };
};

struct ADSRParams : ParamList
{
    ADSRParams();

    ParamHolder<juce::AudioParameterFloat> attack { "Attack", "Attack", linear (0.005f, 1.0f), 0.005f };
    ParamHolder<juce::AudioParameterFloat> decay { "Decay", "Decay", linear (0.005f, 1.0f), 1.0f };
    ParamHolder<juce::AudioParameterFloat> sustain { "Sustain", "Sustain", linear (0.005f, 1.0f), 1.0f };
    ParamHolder<juce::AudioParameterFloat> release { "Release", "Release", linear (0.005f, 1.0f), 0.01f };
};

struct SubOSCParams : ParamList
{
    SubOSCParams();

    ParamHolder<VolumeParameter> volume { "SubVolume", "SubVolume", -100.0f, 3.0f, 0.0f, 0.0f };
    ParamHolder<juce::AudioParameterInt> octave { "SubOctave", "SubOctave", -3, 3, -2 };
};

} // namespace Kelo::Audio::WavetableSynth

namespace Kelo::Audio::AnalogDelay
{
struct Params : ParamList
{
    Params();

    ParamHolder<juce::AudioParameterChoice> mode { "Mode", "Mode", juce::StringArray { "Sync", "Free" }, 0 };
    ParamHolder<juce::AudioParameterFloat> time { "Time", "Time", linear (0.01f, 1.0f), 0.1f };
    ParamHolder<juce::AudioParameterChoice> timeSync { "TimeSync", "TimeSync", timeMapNames(), 2 };
    ParamHolder<juce::AudioParameterFloat> feedback { "Feedback", "Feedback", linear (0.0f, 0.4f), 0.1f };
    ParamHolder<juce::AudioParameterFloat> mix { "Mix", "Mix", linear (0.0f, 1.0f), 0.0f };
    ParamHolder<juce::AudioParameterFloat> analog { "Analog", "Analog", linear (0.0f, 1.0f), 0.5f };

private:
    static juce::StringArray timeMapNames();
};

} // namespace Kelo::Audio::AnalogDelay

namespace Kelo::Audio::WavetableSynth
{
struct Params : ParamList
{
    Params();

    OscillatorParams oscillators;
    FilterParams filter;
    ADSRParams adsr;
    AnalogDelay::Params delay;
    SubOSCParams sub;
};

/** Plain reads of a parameter's current value, as the audio thread makes them. */
inline float valueOf (const ParamHolder<juce::AudioParameterFloat>& p) noexcept { return p.get().get(); }
inline float valueOf (const ParamHolder<VolumeParameter>& p) noexcept { return p.get().get(); }
inline bool valueOf (const ParamHolder<juce::AudioParameterBool>& p) noexcept { return p.get().get(); }
inline int valueOf (const ParamHolder<juce::AudioParameterInt>& p) noexcept { return p.get().get(); }
inline int indexOf (const juce::AudioParameterChoice& p) noexcept { return p.getIndex(); }

} // namespace Kelo::Audio::WavetableSynth
