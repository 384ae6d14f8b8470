#include "sound/synth/Synth.h"

#include "core/files/Files.h"

namespace Kelo::Audio::WavetableSynth
{
Synth::Synth() : Synth (readVoiceCount()) {}

Synth::Synth (int numVoices) : MPESynth (std::clamp (numVoices, 0, maxVoices)) {}

void Synth::setParameters (const ParamRefs& refs, const ExtendedADSR::Parameters& envelope) noexcept
{
    for (int i = 0; i < getNumVoices(); ++i)
    {
        auto& v = getVoice (i);
        v.envelope.setParameters (envelope);
        v.envelope.recalculateRates();
        v.params = &refs;
    }
}

int Synth::parseVoiceCount (const juce::String& text)
{
    auto t = text.trimStart();
    bool negative = false;

    if (t.startsWithChar ('+') || t.startsWithChar ('-'))
    {
        negative = t.startsWithChar ('-');
        t = t.substring (1);
    }

    // Digits only as far as they go; a huge number is capped rather than wrapped.
    juce::int64 value = 0;

    for (auto c : t)
    {
        if (c < '0' || c > '9')
            break;

        value = std::min<juce::int64> (value * 10 + (c - '0'), maxVoices + 1);
    }

    return negative ? 0 : (int) std::clamp<juce::int64> (value, 0, maxVoices);
}

int Synth::readVoiceCount()
{
    const auto file = Files::getSpecialLocation (juce::File::userDesktopDirectory).getChildFile ("Voices.txt");

    if (! file.existsAsFile())
        return defaultVoices;

    return parseVoiceCount (file.loadFileAsString());
}

} // namespace Kelo::Audio::WavetableSynth
