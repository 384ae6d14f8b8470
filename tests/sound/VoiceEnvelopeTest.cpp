// The voice envelope, rendered the way the synthesizer drives it: a voice whose raw signal is
// 1.0 on every sample, rates recalculated before every block of 64 samples, so the output is
// the envelope itself.
#include "sound/voice/MPEVoiceWithADSR.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace Kelo::Audio;

namespace
{
class OnesVoice final : public MPEVoiceWithADSR
{
public:
    void renderVoice (juce::AudioBuffer<float>& buffer) override
    {
        ++renders;
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            juce::FloatVectorOperations::add (buffer.getWritePointer (c), 1.0f, buffer.getNumSamples());
    }

    /** What the synthesizer does on a note-on: the note is copied in, then noteStarted. */
    void keyDown()
    {
        currentlyPlayingNote = juce::MPENote (1, 60, juce::MPEValue::from7BitInt (100), juce::MPEValue::centreValue(),
                                              juce::MPEValue::centreValue(), juce::MPEValue::centreValue());
        noteStarted();
    }

    int renders = 0;
};

struct Player
{
    Player (double rate, ExtendedADSR::Parameters p) : parameters (p)
    {
        voice.setCurrentSampleRate (rate);
        voice.envelope.setParameters (p);
        voice.envelope.recalculateRates();
    }

    /** Renders n samples in blocks of at most 64, recalculating the rates before each. */
    void render (int n)
    {
        while (n > 0)
        {
            const int block = std::min (n, 64);
            voice.envelope.setParameters (parameters);
            voice.envelope.recalculateRates();

            juce::AudioBuffer<float> buffer (2, block);
            buffer.clear();
            if (voice.isActive())
                voice.renderNextBlock (buffer, 0, block);

            for (int i = 0; i < block; ++i)
            {
                EXPECT_EQ (buffer.getSample (0, i), buffer.getSample (1, i));
                out.push_back (buffer.getSample (0, i));
            }
            n -= block;
        }
    }

    /** First rendered index at or after from whose value satisfies the test; -1 if none. */
    int firstWhere (int from, const std::function<bool (float)>& test) const
    {
        for (size_t i = (size_t) from; i < out.size(); ++i)
            if (test (out[i]))
                return (int) i;
        return -1;
    }

    ExtendedADSR::Parameters parameters;
    OnesVoice voice;
    std::vector<float> out;
};

ExtendedADSR::Parameters params (float attack, float decay, float sustain, float release, float minLength = 0.0f, bool hold = false)
{
    return { attack, minLength, decay, sustain, release, hold };
}

const double rates[] = { 44100.0, 48000.0, 96000.0 };

/** A stage of the given length spans about seconds x rate samples; the steps are single
    precision sums, so the last one may land a sample or two either way. */
void expectStageLength (int samples, double seconds, double rate)
{
    EXPECT_NEAR (samples, seconds * rate, 2.0);
}
} // namespace

TEST (VoiceEnvelope, StagesReachTheirLevelsAtTheSamplesTheirTimesGive)
{
    // Each stage's length in samples is time x rate.
    for (double rate : rates)
    {
        SCOPED_TRACE (rate);

        {
            // Attack 5 ms, decay rate 0 at sustain 1: the level rises to 1 and stays.
            Player p (rate, params (0.005f, 1.0f, 1.0f, 0.1f));
            p.voice.keyDown();
            p.render (2000);
            const int top = p.firstWhere (0, [] (float v) { return v == 1.0f; });
            expectStageLength (top + 1, 0.005, rate);
            EXPECT_EQ (p.out.back(), 1.0f);
        }
        {
            // No attack: decay 10 ms from 1 to a sustain of 0.5.
            Player p (rate, params (0.0f, 0.01f, 0.5f, 0.1f));
            p.voice.keyDown();
            p.render (2000);
            EXPECT_NEAR (p.out[0], 1.0f - 0.5f / (float) (0.01 * rate), 1.0e-6f);
            const int sustainAt = p.firstWhere (0, [] (float v) { return v == 0.5f; });
            expectStageLength (sustainAt + 1, 0.01, rate);
            EXPECT_EQ (p.out.back(), 0.5f);
        }
        {
            // Release 10 ms from a sustain of 1 falls to 0 and frees the voice in that render.
            Player p (rate, params (0.0f, 0.0f, 1.0f, 0.01f));
            p.voice.keyDown();
            p.render (128);
            EXPECT_EQ (p.out[0], 1.0f) << "no attack, no decay: straight to sustain";
            p.voice.noteStopped (true);
            p.render ((int) (0.02 * rate));
            const int silentAt = p.firstWhere (128, [] (float v) { return v == 0.0f; });
            expectStageLength (silentAt - 128 + 1, 0.01, rate);
            EXPECT_FALSE (p.voice.isActive());
        }
    }
}

TEST (VoiceEnvelope, ReleaseLastsTheReleaseTimeFromAnyLevel)
{
    // A key let go during the decay releases from that level; the rates are recalculated
    // before every block and must not stretch the release (nor cut it off when the sustain
    // level is 0).
    struct Case
    {
        const char* name;
        float attack, decay, sustain, release;
        double keyUpSeconds;
    };

    const Case cases[] = {
        { "released during the decay, above a low sustain", 0.0f, 0.1f, 0.2f, 0.01f, 0.02 },
        { "released during the decay towards a sustain of 0", 0.0f, 0.1f, 0.0f, 0.01f, 0.02 },
        { "released during the attack, below the sustain", 0.05f, 0.1f, 1.0f, 0.02f, 0.01 },
        { "released at the sustain level", 0.0f, 0.01f, 0.6f, 0.05f, 0.05 },
    };

    for (double rate : rates)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.name << " at " << rate);
            Player p (rate, params (c.attack, c.decay, c.sustain, c.release));
            p.voice.keyDown();
            const int keyUp = (int) (c.keyUpSeconds * rate);
            p.render (keyUp);
            const float startLevel = p.out.back();
            ASSERT_GT (startLevel, 0.0f);

            p.voice.noteStopped (true);
            p.render ((int) (4.0 * c.release * rate));

            const int silentAt = p.firstWhere (keyUp, [] (float v) { return v == 0.0f; });
            ASSERT_GE (silentAt, 0) << "the release never ended";
            expectStageLength (silentAt - keyUp + 1, c.release, rate);
            EXPECT_NEAR (p.out[(size_t) keyUp], startLevel * (1.0f - 1.0f / (float) (c.release * rate)), 1.0e-5f);
            EXPECT_FALSE (p.voice.isActive());
        }
    }
}

TEST (VoiceEnvelope, ReleaseTimeZeroSilencesAtOnceAndFreesTheVoice)
{
    Player p (48000.0, params (0.0f, 0.0f, 0.8f, 0.0f));
    p.voice.keyDown();
    p.render (64);
    EXPECT_EQ (p.out[63], 0.8f);

    p.voice.noteStopped (true);
    EXPECT_TRUE (p.voice.isActive()) << "freed by the next render, not by the key";
    p.render (64);
    for (int i = 64; i < 128; ++i)
        ASSERT_EQ (p.out[(size_t) i], 0.0f);
    EXPECT_FALSE (p.voice.isActive());
}

TEST (VoiceEnvelope, HoldReleasesAfterOneSampleOfSustainWhateverTheKey)
{
    // 100 Hz keeps the numbers small: attack 0.05 s = 5 samples, decay 0.05 s = 5 samples to
    // 0.5, then one sample of sustain, then a release of 0.1 s = 10 samples from 0.5.
    Player p (100.0, params (0.05f, 0.05f, 0.5f, 0.1f, 0.0f, true));
    p.voice.keyDown();
    p.render (40);

    const std::vector<float> expected = { 0.2f, 0.4f, 0.6f, 0.8f, 1.0f,      // attack
                                          0.9f, 0.8f, 0.7f, 0.6f, 0.5f,      // decay
                                          0.5f,                              // sustain
                                          0.45f, 0.4f, 0.35f, 0.3f, 0.25f, 0.2f, 0.15f, 0.1f, 0.05f, 0.0f };
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (p.out[i], expected[i], 1.0e-5f) << i;
    EXPECT_FALSE (p.voice.isActive());
}

TEST (VoiceEnvelope, MinimumLengthKeepsAShortNoteAtTheSustainLevel)
{
    // 1000 Hz: minimum length 0.5 s = 500 samples of sustain; the key goes up after 100.
    Player p (1000.0, params (0.0f, 0.0f, 0.7f, 0.01f, 0.5f));
    p.voice.keyDown();
    p.render (100);
    p.voice.noteStopped (true);
    p.render (600);

    for (int i = 0; i < 500; ++i)
        ASSERT_EQ (p.out[(size_t) i], 0.7f) << i;
    EXPECT_NEAR (p.out[500], 0.7f - 0.07f, 1.0e-5f);
    EXPECT_NEAR (p.firstWhere (0, [] (float v) { return v == 0.0f; }), 509, 1);
}

TEST (VoiceEnvelope, RetriggerDuringReleaseContinuesTheAttackFromTheCurrentLevel)
{
    // 1000 Hz: attack 0.01 s (0.1 per sample), release 0.1 s from 1 (0.01 per sample).
    Player p (1000.0, params (0.01f, 1.0f, 1.0f, 0.1f));
    p.voice.keyDown();
    p.render (20);
    p.voice.noteStopped (true);
    p.render (30);
    EXPECT_NEAR (p.out.back(), 0.7f, 1.0e-5f);

    p.voice.keyDown();
    p.render (5);
    EXPECT_NEAR (p.out[50], 0.8f, 1.0e-5f);
    EXPECT_NEAR (p.out[51], 0.9f, 1.0e-5f);
    EXPECT_EQ (p.out[53], 1.0f);
}

TEST (VoiceEnvelope, StopWithoutTailFreesTheVoiceAndLeavesTheEnvelope)
{
    Player p (48000.0, params (0.01f, 1.0f, 1.0f, 0.1f));
    p.voice.keyDown();
    p.render (64);
    const float level = p.voice.envelope.level;

    p.voice.noteStopped (false);
    EXPECT_FALSE (p.voice.isActive());
    EXPECT_EQ (p.voice.envelope.state, ExtendedADSR::release);
    EXPECT_EQ (p.voice.envelope.level, level);
}

TEST (VoiceEnvelope, ActiveVoiceWithIdleEnvelopeRendersSilenceAndIsFreed)
{
    Player p (48000.0, params (0.01f, 1.0f, 1.0f, 0.1f));
    p.voice.keyDown();
    p.voice.envelope.state = ExtendedADSR::idle;

    juce::AudioBuffer<float> buffer (2, 32);
    buffer.clear();
    p.voice.renderNextBlock (buffer, 8, 16);

    EXPECT_EQ (p.voice.renders, 1);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (buffer.findMinMax (c, 0, 32), juce::Range<float> (0.0f, 0.0f));
    EXPECT_FALSE (p.voice.isActive());
}

TEST (VoiceEnvelope, RenderTouchesOnlyTheRequestedRange)
{
    Player p (48000.0, params (0.0f, 0.0f, 0.5f, 0.1f));
    p.voice.keyDown();

    juce::AudioBuffer<float> buffer (2, 32);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 3.0f, 32);

    p.voice.renderNextBlock (buffer, 8, 16);
    p.voice.renderNextBlock (buffer, 30, 8); // past the end: refused

    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (buffer.getSample (1, i), i >= 8 && i < 24 ? 2.0f : 3.0f) << i;
}

TEST (VoiceEnvelope, SampleRateTakesEffectAtTheNextRecalculationAndBadRatesAreIgnored)
{
    OnesVoice voice;
    voice.envelope.setParameters (params (0.01f, 1.0f, 1.0f, 0.1f));
    voice.envelope.recalculateRates();
    const float atDefault = voice.envelope.attackRate;
    EXPECT_FLOAT_EQ (atDefault, 1.0f / 441.0f);

    voice.setCurrentSampleRate (96000.0);
    EXPECT_EQ (voice.envelope.attackRate, atDefault);
    voice.envelope.recalculateRates();
    EXPECT_FLOAT_EQ (voice.envelope.attackRate, 1.0f / 960.0f);

    for (double bad : { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        voice.setCurrentSampleRate (bad);
        voice.envelope.recalculateRates();
        EXPECT_FLOAT_EQ (voice.envelope.attackRate, 1.0f / 960.0f);
    }
}
