// Ramped gains, equal-power pans, buffer sums and the state-variable filter, against values
// worked out from their formulas.
#include "sound/dsp/SmoothedGain.h"
#include "sound/dsp/StateVariableFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <limits>
#include <vector>

using namespace Kelo::Audio;

namespace
{
// A buffer with every sample of every channel set to value, so any gain shows up directly as a
// product.
juce::AudioBuffer<float> filled (int channels, int samples, float value)
{
    juce::AudioBuffer<float> b (channels, samples);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (b.getWritePointer (c), value, samples);
    return b;
}

// Counts next() calls until the ramp ends, so the result is the ramp length in samples; 0 means
// setTarget jumped at once. The cap stops the loop if a ramp never ended.
int stepsToReach (SmoothedGain& g, float target)
{
    g.setTarget (target);
    int steps = 0;
    while (g.isRamping() && steps < 10000000)
    {
        g.next();
        ++steps;
    }
    return steps;
}

// Shared non-finite values for the tests that expect such input to be refused.
const float notANumber = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();
} // namespace

//==============================================================================
TEST (SmoothedGain, RampLengthIsTheFlooredProductOfRateAndSeconds)
{
    struct Case
    {
        const char* name;
        double rampSeconds;
        double rate;
        int steps;
    };

    // Steps are rate x seconds rounded down: 44100.1 x 0.1 = 4410.01 gives 4410, 0.01 x 0.1 =
    // 0.001 gives 0, and 1e300 x 0.1 is far past the int range, so that rate is refused and the
    // ramp stays unprepared.
    const Case cases[] = {
        { "0.1 s at 48 kHz", 0.1, 48000.0, 4800 },
        { "0.1 s at 44.1 kHz", 0.1, 44100.0, 4410 },
        { "0.05 s at 96 kHz (unison pan)", 0.05, 96000.0, 4800 },
        { "0.1 s at 44.1001 kHz is floored", 0.1, 44100.1, 4410 },
        { "a rate of 0.01 leaves the ramp without steps: jump", 0.1, 0.01, 0 },
        { "an infinite rate is refused: still no steps", 0.1, std::numeric_limits<double>::infinity(), 0 },
        { "a NaN rate is refused", 0.1, std::numeric_limits<double>::quiet_NaN(), 0 },
        { "a rate whose step count passes an int is refused", 0.1, 1.0e300, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SmoothedGain g (c.rampSeconds);
        g.prepare (c.rate);
        EXPECT_EQ (stepsToReach (g, 1.0f), c.steps);
        // Even after thousands of float steps the ramp must end on exactly the target, not close
        // to it.
        EXPECT_EQ (g.getCurrent(), 1.0f);
    }
}

TEST (SmoothedGain, RefusedRatesLeaveAPreparedRampAsItWas)
{
    SmoothedGain g (0.1);
    g.prepare (48000.0);

    // Each refused rate must leave the earlier 48 kHz preparation in place.
    for (double bad : { std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN(), 1.0e300 })
    {
        g.prepare (bad);
        EXPECT_EQ (g.sampleRate, 48000.0);
    }

    // An infinite ramp time is refused too, leaving the gain unprepared with a rate of 0.
    SmoothedGain endless (std::numeric_limits<double>::infinity());
    endless.prepare (48000.0);
    EXPECT_EQ (endless.sampleRate, 0.0);

    // 48000 x 0.1 = 4800 steps shows the refused calls also left the ramp length as it was.
    EXPECT_EQ (stepsToReach (g, 0.5f), 4800);
}

TEST (SmoothedGain, NeverPreparedTakesANewTargetAtOnce)
{
    SmoothedGain g (0.1);
    auto b = filled (2, 16, 1.0f);
    // Unprepared, the gain has no ramp, so 0.25 applies to every sample of both channels.
    g.process (b, 0.25f);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ (b.getSample (c, i), 0.25f);
}

TEST (SmoothedGain, EverySampleOfARunningRampGetsItsOwnStepAcrossBlocks)
{
    // 48 kHz, 0.1 s: 4800 steps of 1/4800 from 0 to 1. The first sample of the call already
    // gets the first step; the second block continues where the first stopped.
    SmoothedGain g (0.1);
    g.prepare (48000.0);

    auto first = filled (2, 512, 1.0f);
    g.process (first, 1.0f);
    auto second = filled (2, 512, 1.0f);
    g.process (second, 1.0f);

    for (int c = 0; c < 2; ++c)
    {
        for (int i = 0; i < 512; ++i)
        {
            // The tolerance allows for float rounding as 1/4800 steps build up; sample i of the
            // first block gets step i + 1, and the second block continues at step 513.
            ASSERT_NEAR (first.getSample (c, i), (float) (i + 1) / 4800.0f, 2.0e-6f) << i;
            ASSERT_NEAR (second.getSample (c, i), (float) (i + 513) / 4800.0f, 2.0e-6f) << i;
        }
    }
}

TEST (SmoothedGain, ARampEndingInsideTheBufferGivesTheTargetToTheRest)
{
    // 100 Hz x 0.1 s: 10 steps from 1 to 0.5.
    SmoothedGain g (0.1, 1.0f);
    g.prepare (100.0);
    auto b = filled (1, 16, 2.0f);
    g.process (b, 0.5f);

    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR (b.getSample (0, i), 2.0f * (1.0f - 0.05f * (float) (i + 1)), 1.0e-6f) << i;
    for (int i = 10; i < 16; ++i)
        EXPECT_EQ (b.getSample (0, i), 1.0f) << i;
}

TEST (SmoothedGain, SameTargetDuringARampDoesNotRestartIt)
{
    SmoothedGain g (0.1);
    // 1000 x 0.1 = 100 steps; 40 are taken, so 60 remain if neither repeated target restarts the
    // ramp.
    g.prepare (1000.0); // 100 steps
    g.setTarget (1.0f);
    for (int i = 0; i < 40; ++i)
        g.next();

    g.setTarget (1.0f);
    g.setTarget (1.0f + 1.0e-8f); // approximately equal
    EXPECT_EQ (stepsToReach (g, 1.0f), 60);
}

TEST (SmoothedGain, PrepareDuringARampEndsItAtTheTarget)
{
    SmoothedGain g (0.1);
    g.prepare (1000.0);
    g.setTarget (0.8f);
    g.next();
    // Preparing mid-ramp jumps to the target 0.8; the next ramp uses the new rate: 2000 x 0.1 =
    // 200 steps.
    g.prepare (2000.0);
    EXPECT_FALSE (g.isRamping());
    EXPECT_EQ (g.getCurrent(), 0.8f);
    EXPECT_EQ (stepsToReach (g, 0.0f), 200);
}

TEST (SmoothedGain, TargetsThatAreNotFiniteNeverReachTheOutput)
{
    for (float bad : { notANumber, inf, -inf })
    {
        SmoothedGain g (0.1, 0.5f);
        g.prepare (48000.0);
        auto b = filled (2, 64, 1.0f);
        // Starting at 0.5, a refused target leaves the gain at 0.5, so every sample of 1 becomes
        // 0.5.
        g.process (b, bad);

        for (int i = 0; i < 64; ++i)
            ASSERT_EQ (b.getSample (1, i), 0.5f);

        g.setCurrentAndTarget (bad);
        EXPECT_EQ (g.getCurrent(), 0.5f);
    }
}

TEST (SmoothedGain, GainsOfOneAndZeroAreExact)
{
    SmoothedGain g (0.1, 1.0f);
    auto b = filled (1, 8, 0.3f);
    b.setSample (0, 3, std::numeric_limits<float>::denorm_min());
    // Unprepared, a gain of 1 must leave samples bit for bit as they were, even the smallest
    // denormal.
    g.process (b, 1.0f);
    EXPECT_EQ (b.getSample (0, 0), 0.3f);
    EXPECT_EQ (b.getSample (0, 3), std::numeric_limits<float>::denorm_min());

    g.process (b, 0.0f);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (b.getSample (0, i), 0.0f);
    // Gain 0 writes zeros into the samples rather than clearing the buffer, so its cleared flag
    // stays false.
    EXPECT_FALSE (b.hasBeenCleared());
}

//==============================================================================
TEST (EqualPowerPan, ChannelGainsAreCosineAndSineOfTheQuarterTurn)
{
    struct Case
    {
        float pan, left, right;
    };

    // cos / sin (p x pi / 2) in single precision.
    const Case cases[] = {
        { 0.0f, 1.0f, 0.0f },
        { 0.25f, 0.92387953f, 0.38268343f },
        { 0.5f, 0.70710677f, 0.70710677f },
        { 0.75f, 0.38268343f, 0.92387953f },
        { 1.0f, -4.3711388e-08f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pan);
        SmoothedGain pan (0.05, c.pan);
        auto b = filled (3, 8, 1.0f);
        // Only samples 2 to 5 of channels 0 and 1 are panned; samples outside the range and
        // channel 2 keep their 1.
        WavetableSynth::applyPan (b, pan, 2, 6);

        for (int i = 0; i < 8; ++i)
        {
            const bool inside = i >= 2 && i < 6;
            EXPECT_FLOAT_EQ (b.getSample (0, i), inside ? c.left : 1.0f) << i;
            EXPECT_FLOAT_EQ (b.getSample (1, i), inside ? c.right : 1.0f) << i;
            EXPECT_EQ (b.getSample (2, i), 1.0f) << "a third channel is left";
        }
    }
}

TEST (EqualPowerPan, MonoBufferIsUnchangedButTheRampSteps)
{
    SmoothedGain pan (0.1);
    // 40 x 0.1 = 4 steps of 0.25 from 0 to 1.
    pan.prepare (40.0); // 4 steps
    pan.setTarget (1.0f);

    auto b = filled (1, 8, 1.0f);
    WavetableSynth::applyPan (b, pan, 0, 8);

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (b.getSample (0, i), 1.0f);
    // A mono buffer is not scaled, yet the pan still takes one step per call with a non-empty
    // range, whatever its length.
    EXPECT_EQ (pan.getCurrent(), 0.25f);

    WavetableSynth::applyPan (b, pan, 3, 3);
    EXPECT_EQ (pan.getCurrent(), 0.25f) << "an empty range takes no step";
}

TEST (EqualPowerPan, RampedPanStepsPerSampleThenCoversTheRestInOneGo)
{
    SmoothedGain pan (0.1);
    pan.prepare (40.0); // 4 steps from 0 to 1: 0.25, 0.5, 0.75, 1
    pan.setTarget (1.0f);

    auto b = filled (2, 8, 1.0f);
    int ranges = 0;
    splitWhileRamping (
        b.getNumSamples(), [&] { return pan.isRamping(); },
        [&] (int from, int to) {
            ++ranges;
            WavetableSynth::applyPan (b, pan, from, to);
        });

    // While the pan ramps, splitWhileRamping hands over one sample at a time (four ranges for the
    // four steps); once it stops, the remaining four samples come as one fifth range. Since
    // applyPan steps once per range, each sample gets its own pan value.
    EXPECT_EQ (ranges, 5);
    const float expected[] = { 0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ (b.getSample (1, i), std::sin (expected[i] * 1.5707964f)) << i;
}

//==============================================================================
TEST (AddWithGain, AddsOnlyWhatBothBuffersHold)
{
    struct Case
    {
        const char* name;
        int srcChannels, srcSamples, dstChannels, dstSamples;
        float gain;
        bool adds;
    };

    // Only min(channels) x min(samples) is added; a gain of zero, below zero or not finite adds
    // nothing. E.g. a 1 x 8 source into 2 x 16 raises just channel 0, samples 0 to 7, from 7 to 8.
    const Case cases[] = {
        { "same shape, half gain", 2, 16, 2, 16, 0.5f, true },
        { "a wider source adds its first channels only", 3, 16, 2, 16, 0.5f, true },
        { "a longer source adds the destination's length only", 2, 32, 2, 16, 2.0f, true },
        { "a narrower, shorter source leaves the rest", 1, 8, 2, 16, 1.0f, true },
        { "gain 0 does nothing", 2, 16, 2, 16, 0.0f, false },
        { "a negative gain does nothing", 2, 16, 2, 16, -1.0f, false },
        { "a NaN gain does nothing", 2, 16, 2, 16, notANumber, false },
        { "an infinite gain does nothing", 2, 16, 2, 16, inf, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto source = filled (c.srcChannels, c.srcSamples, 1.0f);
        // Guard channels and samples around the destination show any write out of range.
        juce::AudioBuffer<float> storage (c.dstChannels + 1, c.dstSamples + 8);
        storage.clear();
        for (int ch = 0; ch <= c.dstChannels; ++ch)
            juce::FloatVectorOperations::fill (storage.getWritePointer (ch), 7.0f, c.dstSamples + 8);
        // The destination refers to the storage's channel memory, so any write past its channels
        // or samples would show in the guard values of 7.
        juce::AudioBuffer<float> destination (storage.getArrayOfWritePointers(), c.dstChannels, c.dstSamples);

        addWithGain (source, destination, c.gain);

        for (int ch = 0; ch <= c.dstChannels; ++ch)
        {
            for (int i = 0; i < c.dstSamples + 8; ++i)
            {
                const bool inside = c.adds && ch < std::min (c.srcChannels, c.dstChannels) && i < std::min (c.srcSamples, c.dstSamples);
                ASSERT_EQ (storage.getSample (ch, i), inside ? 7.0f + c.gain : 7.0f) << ch << " " << i;
            }
        }
    }
}

TEST (AddWithGain, RefusedGainKeepsTheClearFlag)
{
    auto source = filled (2, 16, 1.0f);
    juce::AudioBuffer<float> destination (2, 16);
    destination.clear();

    addWithGain (source, destination, 0.0f);
    // A refused gain must not write, so the buffer still reports it was cleared.
    EXPECT_TRUE (destination.hasBeenCleared());

    addWithGain (source, destination, 0.25f);
    EXPECT_FALSE (destination.hasBeenCleared());
    // An accepted gain writes into the buffer, dropping the cleared flag: 0 + 0.25 x 1 = 0.25.
    EXPECT_EQ (destination.getSample (1, 15), 0.25f);
}

//==============================================================================
namespace
{
using SVF1 = Filters::StateVariableFilter<1>;
using SVF2 = Filters::StateVariableFilter<2>;

// Feeds a single 1 followed by zeros into one channel and returns each output.
std::vector<float> impulseResponse (SVF2& f, int channel, int n)
{
    std::vector<float> out;
    for (int i = 0; i < n; ++i)
        out.push_back (f.processSample (channel, i == 0 ? 1.0f : 0.0f));
    return out;
}

/** Steady-state peak of a sine at frequency hz through the filter. */
float sineGain (SVF2& f, double rate, double hz)
{
    // The peak is taken over the last four cycles only, e.g. 192 samples for 1 kHz at 48 kHz,
    // after the start-up has died away.
    const int n = (int) rate; // one second: long settled
    float peak = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const float y = f.processSample (0, (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate));
        if (i > n - (int) (4.0 * rate / hz))
            peak = std::max (peak, std::abs (y));
    }
    return peak;
}
} // namespace

TEST (StateVariableFilter, ImpulseResponseFollowsTheStageEquations)
{
    // Cutoff at a quarter of the rate: g = tan (pi / 4) = 1; resonance 1: R2 = 1, h = 1/3.
    // x = 1, 0, 0 with s1 = s2 = 0:
    //   yHP = 1/3,  yBP = 1/3,  s1 = 2/3,  yLP = 1/3,  s2 = 2/3
    //   yHP = -2/3, yBP = 0,    s1 = -2/3, yLP = 2/3,  s2 = 2/3
    //   yHP = 2/9,  yBP = -4/9, s1 = -2/9, yLP = 2/9,  s2 = -2/9
    struct Case
    {
        int type;
        std::vector<float> expected;
    };

    const Case cases[] = {
        { SVF2::lowPass, { 1.0f / 3, 2.0f / 3, 2.0f / 9 } },
        { SVF2::bandPass, { 1.0f / 3, 0.0f, -4.0f / 9 } },
        { SVF2::highPass, { 1.0f / 3, -2.0f / 3, 2.0f / 9 } },
        { 3, { 1.0f, 0.0f, 0.0f } }, // any other type passes the signal
        { -1, { 1.0f, 0.0f, 0.0f } },
    };

    // Setting the cutoff to a quarter of each rate keeps g = 1, so the same expected values hold
    // at all three rates.
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, type " << c.type);
            SVF2 f (rate, (float) (rate / 4.0), 1.0f, 1, c.type);
            EXPECT_NEAR (f.getG(), 1.0f, 1.0e-6f);
            EXPECT_NEAR (f.getH(), 1.0f / 3.0f, 1.0e-6f);
            EXPECT_EQ (f.getR2(), 1.0f);

            const auto y = impulseResponse (f, 0, 3);
            for (size_t i = 0; i < 3; ++i)
                EXPECT_NEAR (y[i], c.expected[i], 1.0e-6f) << i;
        }
    }
}

TEST (StateVariableFilter, GainAtTheCutoffIsTheResonancePerStage)
{
    // The prewarped transfer functions all have |H| = 1 / R2 = resonance at the cutoff, and
    // unity (low-pass) or zero (high-pass) far below it.
    struct Case
    {
        int type, stages;
        float resonance;
        double hz;
        float gain;
    };

    const Case cases[] = {
        { SVF2::lowPass, 1, 0.707f, 1000.0, 0.707f },
        { SVF2::bandPass, 1, 2.0f, 1000.0, 2.0f },
        { SVF2::highPass, 1, 0.5f, 1000.0, 0.5f },
        { SVF2::lowPass, 2, 2.0f, 1000.0, 4.0f },
        { SVF2::lowPass, 1, 1.0f, 20.0, 1.0f },
        { SVF2::highPass, 1, 1.0f, 20.0, 0.0004f },
    };

    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, type " << c.type << ", " << c.stages << " stages, sine " << c.hz);
            SVF2 f (rate, 1000.0f, c.resonance, c.stages, c.type);
            // The tolerance is 1% of the expected gain, but never under 0.001; that floor covers
            // the high-pass at 20 Hz, whose expected 0.0004 is (20 / 1000) squared. Two stages
            // multiply: 2 x 2 = 4.
            EXPECT_NEAR (sineGain (f, rate, c.hz), c.gain, 0.01f * std::max (c.gain, 0.1f));
        }
    }
}

TEST (StateVariableFilter, UnpreparedFilterRunsAt44100AndPrepareMovesTheRate)
{
    SVF2 f (44100.0, 1000.0f, 0.1f, 2, SVF2::lowPass);
    // R2 is 1 / resonance, so 0.1 gives 10.
    EXPECT_FLOAT_EQ (f.getG(), std::tan (juce::MathConstants<float>::pi * 1000.0f / 44100.0f));
    EXPECT_FLOAT_EQ (f.getR2(), 10.0f);

    impulseResponse (f, 1, 10);
    f.prepare (96000.0);
    EXPECT_FLOAT_EQ (f.getG(), std::tan (juce::MathConstants<float>::pi * 1000.0f / 96000.0f));
    SVF2 fresh (96000.0, 1000.0f, 0.1f, 2, SVF2::lowPass);
    // After ten samples on channel 1, prepare must reset the state so the output matches a fresh
    // filter at 96 kHz.
    EXPECT_EQ (impulseResponse (f, 1, 8), impulseResponse (fresh, 1, 8)) << "prepare clears the state";
}

TEST (StateVariableFilter, UnchangedSettingsKeepTheCoefficients)
{
    SVF1 f (48000.0, 300.0f, 1.0f, 1, SVF1::lowPass);
    const float g = f.getG(), h = f.getH();
    // Setting the same cutoff and resonance keeps g and h bit for bit; a new cutoff recomputes
    // them.
    f.setCutoffAndResonance (300.0f, 1.0f);
    EXPECT_EQ (f.getG(), g);
    EXPECT_EQ (f.getH(), h);

    f.setCutoffAndResonance (600.0f, 1.0f);
    EXPECT_NE (f.getG(), g);
}

TEST (StateVariableFilter, ResonanceZeroAndExtremeSettingsStayFinite)
{
    struct Case
    {
        const char* name;
        float cutoff, resonance;
    };

    const Case cases[] = {
        { "resonance 0", 1000.0f, 0.0f },
        { "negative resonance", 1000.0f, -3.0f },
        { "cutoff at half the rate", 24000.0f, 1.0f },
        { "cutoff past half the rate (key tracking)", 40000.0f, 0.1f },
        { "cutoff 0", 0.0f, 1.0f },
        { "negative cutoff", -100.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        for (int type : { 0, 1, 2 })
        {
            SCOPED_TRACE (testing::Message() << c.name << ", type " << type);
            SVF2 f (48000.0, 1000.0f, 1.0f, 2, type);
            f.setCutoffAndResonance (c.cutoff, c.resonance);
            EXPECT_TRUE (std::isfinite (f.getG()) && std::isfinite (f.getH()) && std::isfinite (f.getR2()));

            juce::Random random (7);
            for (int i = 0; i < 48000; ++i)
            {
                // Alternating channels 0 and 1 with i & 1 drives both states; each output must
                // stay finite and below 1e4 for a full second of noise.
                const float y = f.processSample (i & 1, random.nextFloat() * 2.0f - 1.0f);
                ASSERT_TRUE (std::isfinite (y) && std::abs (y) < 1.0e4f) << i;
            }
        }
    }
}

TEST (StateVariableFilter, SettingsThatAreNotFiniteAreRefused)
{
    SVF2 f (48000.0, 1000.0f, 1.0f, 2, SVF2::lowPass);
    const float g = f.getG(), r2 = f.getR2();

    const std::pair<float, float> refused[] = { { notANumber, 1.0f }, { inf, 1.0f }, { 1000.0f, notANumber }, { 500.0f, -inf } };

    for (auto [cutoff, resonance] : refused)
    {
        // Each refused pair leaves g, R2 and the stored cutoff at their earlier values.
        f.setCutoffAndResonance (cutoff, resonance);
        EXPECT_EQ (f.getG(), g);
        EXPECT_EQ (f.getR2(), r2);
        EXPECT_EQ (f.getCutoff(), 1000.0f);
    }

    // A NaN rate is refused as well, keeping 48 kHz.
    f.prepare (std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (f.getSampleRate(), 48000.0);
}

TEST (StateVariableFilter, ChannelsBeyondTheStateAreLeftUntouched)
{
    SVF2 f (48000.0, 1000.0f, 1.0f, 2, SVF2::lowPass);
    // The copy keeps the starting state to compare channels 0 and 1 against afterwards.
    SVF2 reference = f;

    for (int channel : { 2, 3, 31, -1 })
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ (f.processSample (channel, 0.5f + (float) i), 0.5f + (float) i);

    // The state of channels 0 and 1 was not touched by the calls above.
    for (int channel : { 0, 1 })
        EXPECT_EQ (impulseResponse (f, channel, 8), impulseResponse (reference, channel, 8));
}

TEST (StateVariableFilter, StageCountIsLimitedToTheTemplateMaximum)
{
    SVF2 f (48000.0, 1000.0f, 1.0f, 5, SVF2::lowPass);
    // A stage count of 5 is cut to the template's 2, and -1 is raised to 0; with no stages the
    // input passes unchanged.
    EXPECT_EQ (f.getStages(), 2);
    f.setStages (-1);
    EXPECT_EQ (f.getStages(), 0);
    EXPECT_EQ (f.processSample (0, 0.25f), 0.25f);
}

TEST (StateVariableFilter, VoiceDefaultImpulseResponseMatchesStoredValues)
{
    // The voice's filter as built: 1000 Hz, resonance 0.1, two low-pass stages, at 48 kHz.
    // Stored values from a double-precision evaluation of the stage equations;
    // ORVEX_PRINT_GOLDEN=1 prints fresh values after an intended change.
    SVF2 f (48000.0, 1000.0f, 0.1f, 2, SVF2::lowPass);
    const auto y = impulseResponse (f, 0, 12);

    const std::vector<float> golden = {
        6.69949923e-06f, 4.28746268e-05f, 0.00013062119f, 0.000263879171f, 0.000418299f, 0.00057695837f,
        0.000733806972f, 0.000887087934f, 0.00103637918f, 0.00118163156f, 0.00132289331f, 0.00146023637f,
    };

    if (std::getenv ("ORVEX_PRINT_GOLDEN") != nullptr)
    {
        for (float v : y)
            std::cout << std::setprecision (9) << v << "f, ";
        std::cout << "\n";
    }

    // The tolerance is 1e-9 absolute plus 1e-5 relative, so the smallest early values are still
    // checked closely. Setting the environment variable prints the values to nine digits before
    // the comparison.
    ASSERT_EQ (y.size(), golden.size());
    for (size_t i = 0; i < y.size(); ++i)
        EXPECT_NEAR (y[i], golden[i], 1.0e-9f + 1.0e-5f * std::abs (golden[i])) << i;
}
