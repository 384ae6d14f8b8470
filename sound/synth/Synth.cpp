/*
 * Builds the voice pool, with the count limited to 0 .. maxVoices, points the voices at the
 * parameters, and renders the active voices in pairs through two shared work sets. A sub-block
 * longer than the voices were prepared for goes to the base's render instead. prepare must run
 * first so that the work sets exist and every voice uses one.
 */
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
        // The rates are worked out again after setting, so the envelope follows the new times.
        v.envelope.recalculateRates();
        // Only the address is kept, so refs must stay alive while the voices render.
        v.params = &refs;
    }
}

void Synth::prepare (int numChannels, double newSampleRate, int newBlockSize)
{
    MPESynth::prepare (numChannels, newSampleRate, newBlockSize);

    // The base has already prepared; invalid sizes or rates leave the work sets and the voices'
    // sets as they were.
    if (numChannels <= 0 || newBlockSize <= 0 || ! (newSampleRate > 0.0) || ! std::isfinite (newSampleRate))
        return;

    for (auto& w : work)
        w.prepare (numChannels, newBlockSize);

    // Every voice has a set before its first render, even on the base's path.
    for (int i = 0; i < getNumVoices(); ++i)
        getVoice (i).useWork (work[0]);
}

void Synth::renderNextSubBlock (juce::AudioBuffer<float>& output, int start, int count)
{
    // The work sets hold the prepared block size, which the base never exceeds. The base
    // renders one voice at a time, so all voices can share the first set there.
    if (getNumVoices() > 0 && count > getVoice (0).getPreparedBlockSize())
    {
        for (int i = 0; i < getNumVoices(); ++i)
            getVoice (i).useWork (work[0]);

        MPESynth::renderNextSubBlock (output, start, count);
        return;
    }

    // Cleared first because each voice's output is added into this range.
    for (int c = 0; c < output.getNumChannels(); ++c)
        output.clear (c, start, count);

    // Holds the first active voice of an unfinished pair: with active voices 0, 3 and 5, voices 0
    // and 3 render together in the loop and 5 renders alone after it.
    Voice* pending = nullptr;

    for (int i = 0; i < getNumVoices(); ++i)
    {
        auto& voice = getVoice (i);

        if (! voice.isActive())
            continue;

        if (pending == nullptr)
        {
            pending = &voice;
            continue;
        }

        // Set on every pair because both work sets are shared by all voices.
        pending->useWork (work[0]);
        voice.useWork (work[1]);
        Voice::renderPair (pending, &voice, count);
        addVoice (output, *pending, start, count);
        addVoice (output, voice, start, count);
        pending = nullptr;
    }

    if (pending != nullptr)
    {
        pending->useWork (work[0]);
        Voice::renderPair (pending, nullptr, count);
        addVoice (output, *pending, start, count);
    }
}

void Synth::addVoice (juce::AudioBuffer<float>& output, const Voice& voice, int start, int count) noexcept
{
    const auto& rendered = voice.getRendered();
    // The smaller channel count bounds the copy, so neither buffer is read or written past its
    // channels.
    const int channels = std::min (rendered.getNumChannels(), output.getNumChannels());

    for (int c = 0; c < channels; ++c)
        output.addFrom (c, start, rendered, c, 0, count);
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

        // Capping at maxVoices + 1 keeps the value from overflowing: "300" steps 3, 30, then 257,
        // which the clamp below turns into 256; "12abc" gives 12, "-5" and "abc" give 0.
        value = std::min<juce::int64> (value * 10 + (c - '0'), maxVoices + 1);
    }

    return negative ? 0 : (int) std::clamp<juce::int64> (value, 0, maxVoices);
}

int Synth::readVoiceCount()
{
    const auto file = Files::getSpecialLocation (juce::File::userDesktopDirectory).getChildFile ("Voices.txt");

    // Without the file the count is defaultVoices (64).
    if (! file.existsAsFile())
        return defaultVoices;

    return parseVoiceCount (file.loadFileAsString());
}

} // namespace Kelo::Audio::WavetableSynth
