#pragma once

#include "sound/dsp/SmoothedGain.h"
#include "sound/dsp/StateVariableFilter.h"
#include "sound/synth/Params.h"
#include "sound/voice/MPEVoiceWithADSR.h"
#include "sound/wavetables/SampleList.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Kelo::Audio::WavetableSynth
{
/** What the voices read, set by the output chain before every block. The product-level
    unison values, when given, are read in place of each oscillator's own (which the host
    would otherwise have to be told about from the audio thread). Any pointer may be null:
    a voice without oscillator parameters renders silence. */
struct ParamRefs
{
    FilterParams* filter = nullptr;
    OscillatorParams* oscillators = nullptr;
    SubOSCParams* sub = nullptr;
    juce::AudioParameterInt* unison = nullptr;
    juce::AudioParameterFloat* unisonAmount = nullptr;
};

struct UnisonSettings
{
    struct One
    {
        float frequency = 0.0f;
        float pan = 0.5f;
        float gain = 1.0f;
    };

    std::array<One, 2> voices;
    int count = 1;
};

/** Frequencies, pans and gains of an oscillator's unison voices for a note of frequency f:
    shifted by Tune + 12 x Octave semitones; two voices detuned by 0.01 to 0.1 semitone each
    way, spread apart in the stereo field and at half gain each. Audio thread. */
UnisonSettings computeUnison (const OSCParams& oscillator, float f, int unisonCount, float spread) noexcept;

/** Catmull-Rom read of one table channel at phase p (0 to 1 over the whole channel); 0 past
    1.5, the last sample from 1 on, 0 for an empty channel. Inline: it runs per sample. */
inline float readTable (const float* samples, int numSamples, double phase) noexcept
{
    if (numSamples <= 0 || ! (phase <= 1.5))
        return 0.0f;

    if (phase >= 1.0)
        return samples[numSamples - 1];

    const double pos = std::max (0.0, phase) * (double) (numSamples - 1);
    const int i = (int) pos;
    const float t = (float) (pos - i);
    const float p0 = samples[std::max (i - 1, 0)];
    const float p1 = samples[i];
    const float p2 = samples[std::min (i + 1, numSamples - 1)];
    const float p3 = samples[std::min (i + 2, numSamples - 1)];

    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t
                   + (3.0f * (p1 - p2) + p3 - p0) * t * t * t);
}


/** One voice of the preview synthesizer: four wavetable oscillators of one or two unison
    voices, a sine sub-oscillator, a key-tracked two-stage low-pass and the velocity; the
    base applies the envelope.

    prepare runs on the host's thread while no block is rendered (it alone allocates); the note
    callbacks and renderVoice run on the audio thread inside the synthesizer's render: no
    locks, no allocation. */
class Voice : public MPEVoiceWithADSR
{
public:
    Voice();

    void notePitchbendChanged() override;
    void onNoteStarted() override;
    void renderVoice (juce::AudioBuffer<float>& output) override;
    void prepare (int numChannels, double sampleRate, int blockSize) override;

    const ParamRefs* params = nullptr;

    /** The render of up to two voices (b may be null) into their own buffers, as the
        synthesizer's render of each alone would give it, with their filters run side by side.
        Read the result from getRendered. Audio thread. */
    static void renderPair (Voice* a, Voice* b, int numSamples) noexcept;
    const juce::AudioBuffer<float>& getRendered() const noexcept { return rendered; }

    float getNoteFrequency() const noexcept { return noteFrequency; }
    float getVelocityGain() const noexcept { return velocityGain; }
    int getPreparedBlockSize() const noexcept { return blockSize; }

private:
    struct UnisonVoice
    {
        SmoothedGain pan { 0.05, 0.5f };
        double phase = 0.0;
        double inverseSampleRate = 0.0;
        std::vector<double> phases;
        float cachedPan = -1.0f;
        float cachedLeft = 0.0f;
        float cachedRight = 1.0f;

        void panGains (float p, float& left, float& right) noexcept;
    };

    struct UnisonCache
    {
        UnisonSettings settings;
        float frequency = 0.0f;
        float spread = 0.0f;
        int shift = 0;
        int count = 0;
        bool valid = false;
    };

    struct Oscillator
    {
        UnisonCache unisonCache;
        juce::AudioBuffer<float> buffer;
        SmoothedGain gain { 0.1, 0.0f };
        std::array<UnisonVoice, 2> unison;
    };

    /** renderVoice up to the filter; false when nothing was rendered (no gain follows). */
    bool renderSource (juce::AudioBuffer<float>& output);
    /** One oscillator's share added into output, through mix unless it takes the direct path. */
    void renderOscillator (Oscillator& osc, const OSCParams& p, juce::AudioBuffer<float>& mix, juce::AudioBuffer<float>& output);
    /** One unison voice read into voiceBuffer, panned, and added to mix at its gain. */
    void renderUnisonVoice (UnisonVoice& u, const UnisonSettings::One& settings, const SubTable* table,
                            juce::AudioBuffer<float>& voiceBuffer, juce::AudioBuffer<float>& mix);
    /** The sub-oscillator's share added into output, through mix unless it takes the direct path. */
    void renderSub (juce::AudioBuffer<float>& mix, juce::AudioBuffer<float>& output);
    void updateSubFrequency() noexcept;
    /** Adds mix into output over the channels both have. */
    static void addMix (const juce::AudioBuffer<float>& mix, juce::AudioBuffer<float>& output) noexcept;
    /** True, with the coefficients set, when the filter is to run this block. */
    bool setUpFilter() noexcept;
    void filterAlone (juce::AudioBuffer<float>& output) noexcept;
    /** The oscillator's and the sub's share added straight into output, when the common case
        allows; false (nothing rendered) otherwise. */
    bool addOscillatorDirect (Oscillator& osc, const UnisonSettings& settings, const SubTable* table, float volume,
                              juce::AudioBuffer<float>& output, int n) noexcept;
    bool addSubDirect (juce::AudioBuffer<float>& output, int n) noexcept;

    void computeNoteFrequency() noexcept;
    int unisonCountFor (const OSCParams& osc) const noexcept;
    /** computeUnison for the oscillator, worked out again only when an input changed. */
    const UnisonSettings& unisonFor (Oscillator& osc, const OSCParams& p) noexcept;
    float spreadFor (const OSCParams& osc) const noexcept;
    static void runPhase (double& phase, double increment, double* phases, int n) noexcept;
    /** Every channel of destination from the table channel of the same index modulo the
        table's channels, at the phases. */
    static void readChannels (juce::AudioBuffer<float>& destination, const juce::AudioBuffer<float>& table,
                              const double* phases, int n) noexcept;
    /** runPhase then the read of one mono table into dst, in one pass. Needs a table of at
        least 4 samples and an increment from 0 up to 1. */
    static void readMono (double& phase, double increment, const float* src, int tableLength, float* dst, int n) noexcept;
    /** runPhase then readChannels, in one pass for a mono table (phases is scratch then). */
    static void renderTable (double& phase, double increment, juce::AudioBuffer<float>& destination,
                             const juce::AudioBuffer<float>& table, double* phases, int n) noexcept;

    juce::AudioBuffer<float> scratch;
    juce::AudioBuffer<float> rendered;
    bool sourceRendered = false;
    float noteFrequency = 0.0f;
    float velocityGain = 1.0f;
    std::array<Oscillator, OscillatorParams::numOscillators> oscillators;
    SmoothedGain subGain { 0.1, 0.0f };
    double subPhase = 0.0;
    float subFrequency = 0.0f;
    float subFrequencyNote = -1.0f;
    int subFrequencyShift = 0;
    double inverseSampleRate = 0.0;
    std::vector<double> subPhases;
    Filters::StateVariableFilter<2> filter { 44100.0, 1000.0f, 0.1f, 2, 0 };
    int blockSize = 0;
    const SampleList* library = nullptr;
    const SubTable* subTable = nullptr;
};

} // namespace Kelo::Audio::WavetableSynth
