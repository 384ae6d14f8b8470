// The preview chain's mix and master volume over the synthesizer's sound: what is heard of the
// delay at either end of "Mix", and the ramp of a "Master" change.
#include "product/PreviewOutput.h"
#include "product/State.h"

#include <gtest/gtest.h>

namespace
{
using Kelo::Audio::Plugins::OrvexArp::OutputLevel;
using Kelo::Audio::Plugins::OrvexArp::PreviewOutput;
using Kelo::Audio::Plugins::OrvexArp::SynthParams;

constexpr double previewRate = 48000.0;
constexpr int previewBlock = 480; // 10 ms

void set (juce::RangedAudioParameter& p, float plain) { p.setValueNotifyingHost (p.convertTo0to1 (plain)); }

/** One enabled oscillator, the delay free-running at 0.3 s, everything else at its default. */
struct Chain
{
    Chain()
    {
        params.synth.oscillators.oscillators[0].enable.get().setValueNotifyingHost (1.0f);
        set (params.synth.delay.mode.get(), 1.0f);
        set (params.synth.delay.time.get(), 0.3f);
        set (params.synth.delay.feedback.get(), 0.4f);
        preview.prepare (2, previewRate, previewBlock);

        // Long enough for the gains to reach their targets from 0.
        for (int i = 0; i < 30; ++i)
            block();
    }

    /** Peak of one 10 ms block. */
    float block (const juce::MidiBuffer& midi = {})
    {
        audio.clear();
        preview.render (audio, midi, 120.0);
        return audio.getMagnitude (0, previewBlock);
    }

    /** Peaks of blocks [first, last) after a note starts. */
    std::vector<float> noteThenBlocks (int count)
    {
        juce::MidiBuffer on;
        on.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 120), 0);
        std::vector<float> peaks { block (on) };
        while ((int) peaks.size() < count)
            peaks.push_back (block());
        return peaks;
    }

    SynthParams params;
    OutputLevel level;
    PreviewOutput preview { params, level, 8 };
    juce::AudioBuffer<float> audio { 2, previewBlock };
};

float loudest (const std::vector<float>& peaks, int from, int to)
{
    float m = 0.0f;
    for (int i = from; i < to; ++i)
        m = std::max (m, peaks[(size_t) i]);
    return m;
}

TEST (PreviewOutput, MixChoosesBetweenTheDrySoundAndItsEchoes)
{
    Chain dry;
    set (dry.params.synth.delay.mix.get(), 0.0f);
    for (int i = 0; i < 20; ++i)
        dry.block(); // the mix ramp settles
    const auto dryPeaks = dry.noteThenBlocks (40);

    Chain wet;
    set (wet.params.synth.delay.mix.get(), 1.0f);
    for (int i = 0; i < 20; ++i)
        wet.block();
    const auto wetPeaks = wet.noteThenBlocks (40);

    // Before the first echo (0.3 s = 30 blocks) only the dry sound is heard.
    EXPECT_GT (loudest (dryPeaks, 0, 25), 0.01f);
    EXPECT_LT (loudest (wetPeaks, 0, 25), 1.0e-4f);
    EXPECT_GT (loudest (wetPeaks, 31, 40), 0.01f) << "the echo comes after the delay time";
}

TEST (PreviewOutput, AMasterChangeRampsOverATenthOfASecond)
{
    Chain chain;
    const auto peaks = chain.noteThenBlocks (10);
    ASSERT_GT (peaks.back(), 0.01f);

    chain.params.master.get().setValueNotifyingHost (0.0f); // -100 dB: silence
    const float first = chain.block();
    EXPECT_GT (first, 0.005f) << "the first 10 ms still sound";

    for (int i = 0; i < 10; ++i)
        chain.block();
    EXPECT_EQ (chain.block(), 0.0f);
}

TEST (PreviewOutput, TheLevelIsPublishedOnlyWhileAMeterReadsIt)
{
    Chain chain;
    chain.noteThenBlocks (5);
    EXPECT_EQ (chain.level.level.load(), 0.0f);

    chain.level.readers.store (2);
    chain.block();
    const float level = chain.level.level.load();
    EXPECT_GT (level, 0.0f);
    EXPECT_LE (level, chain.audio.getMagnitude (0, previewBlock));

    chain.level.readers.store (0);
    chain.params.master.get().setValueNotifyingHost (0.0f);
    for (int i = 0; i < 20; ++i)
        chain.block();
    EXPECT_EQ (chain.level.level.load(), level) << "left as it was";
}

} // namespace
