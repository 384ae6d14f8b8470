#pragma once

#include "sound/synth/MPESynth.h"
#include "sound/synth/Voice.h"

namespace Kelo::Audio::WavetableSynth
{
/** The preview synthesizer: 64 wavetable voices unless the developer file "Voices.txt" on the
    desktop says otherwise. Built on the message thread (the voices fetch the wavetable
    library and the sine table there); see MPESynth for the threads of the rest. */
class Synth : public MPESynth<Voice, DefaultVoiceStealer>
{
public:
    Synth();
    explicit Synth (int numVoices);

    /** Points every voice at the parameters and sets the envelope, as the output chain does
        before every block. Audio thread: no locks, no allocation. */
    void setParameters (const ParamRefs& refs, const ExtendedADSR::Parameters& envelope) noexcept;

    /** 64, or the leading decimal integer of "Voices.txt" on the desktop when that file
        exists (text without a number gives 0), limited to 0 .. maxVoices. */
    static int readVoiceCount();
    static int parseVoiceCount (const juce::String& text);

    /** The base's preparation, and the two work sets the voices render through. */
    void prepare (int numChannels, double newSampleRate, int newBlockSize) override;

    static constexpr int defaultVoices = 64;

protected:
    /** The base's render, voice by voice in the same order and to the same sums, but two
        voices at a time so that their filters run side by side. */
    void renderNextSubBlock (juce::AudioBuffer<float>& output, int start, int count) override;
    using MPESynth::renderNextSubBlock;
    static constexpr int maxVoices = 256;

private:
    void addVoice (juce::AudioBuffer<float>& output, const Voice& voice, int start, int count) noexcept;

    // Shared by all voices: the first and the second voice of the pair being rendered.
    std::array<Voice::Work, 2> work;
};

} // namespace Kelo::Audio::WavetableSynth
