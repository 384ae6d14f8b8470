// The filtered feedback delay: echoes at the expected samples, gliding times, channel bounds,
// and the delay time for every tempo a host may report.
#include "sound/delay/FeedbackDelay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Kelo::Audio;

namespace
{
constexpr double delayRate = 48000.0;

/** Runs an impulse (1 at sample 0) through the delay in blocks and returns the output. */
std::vector<float> impulseResponse (AnalogDelay::Delay& delay, int length, int block = 512)
{
    // Only channel 0 carries the impulse and is read back; the buffer is cleared before every
    // block, so the 1 at sample 0 enters once and later blocks feed silence. Output is gathered in
    // whole blocks and then trimmed, e.g. 40000 samples in blocks of 512 run 79 blocks (40448
    // samples) and keep the first 40000.
    std::vector<float> out;
    juce::AudioBuffer<float> b (2, block);
    for (int start = 0; start < length; start += block)
    {
        b.clear();
        if (start == 0)
            b.setSample (0, 0, 1.0f);
        delay.process (b);
        for (int i = 0; i < block; ++i)
            out.push_back (b.getSample (0, i));
    }
    out.resize ((size_t) length);
    return out;
}

// Returns the index of the largest magnitude in [from, to); the strict comparison keeps the
// earliest index on ties, and an empty range returns from.
int peakIn (const std::vector<float>& v, int from, int to)
{
    int best = from;
    for (int i = from; i < to; ++i)
        if (std::abs (v[(size_t) i]) > std::abs (v[(size_t) best]))
            best = i;
    return best;
}

// Sum of squares over [from, to), used to show a stretch is silent (near 0) or carries signal.
float energyIn (const std::vector<float>& v, int from, int to)
{
    float sum = 0.0f;
    for (int i = from; i < to; ++i)
        sum += v[(size_t) i] * v[(size_t) i];
    return sum;
}
} // namespace

TEST (FilteredDelay, EchoesAnImpulseAfterTheDelayTimeFilteredAndFedBack)
{
    AnalogDelay::Delay delay;
    // At 48 kHz a 0.25 s target is 12000 samples; with feedback 0 only one echo should appear.
    delay.setTargets (0.25f, 0.0f);
    delay.prepareToPlay (2, delayRate, 512);
    // Per the cutoff test below, "Analog" 0 gives about 20 kHz, so the loop filter barely smears
    // the echo and the peak lands within 2 samples.
    delay.filter.setCutoffAndResonance (AnalogDelay::cutoffForAnalog (0.0f), 1.0f);
    auto out = impulseResponse (delay, 40000);

    // Stopping at 11990 leaves ten samples before 12000 for any spread of the filtered echo.
    EXPECT_LT (energyIn (out, 0, 11990), 1e-12f) << "nothing before the echo";
    EXPECT_NEAR (peakIn (out, 11000, 13000), 12000, 2);
    EXPECT_LT (energyIn (out, 12100, 40000), 1e-6f) << "no feedback: one echo only";

    AnalogDelay::Delay fed;
    fed.setTargets (0.25f, 0.4f);
    fed.prepareToPlay (2, delayRate, 512);
    // "Analog" 0.5 gives about 1 kHz, which spreads the echo, so the peak tolerances widen to 40
    // and then 80 samples.
    fed.filter.setCutoffAndResonance (AnalogDelay::cutoffForAnalog (0.5f), 1.0f);
    out = impulseResponse (fed, 40000);
    EXPECT_NEAR (peakIn (out, 11000, 13000), 12000, 40);
    const int second = peakIn (out, 23000, 25000);
    // The second echo has gone round the loop twice: 2 x 12000 = 24000 samples.
    EXPECT_NEAR (second, 24000, 80);
    // Feedback 0.4 and a second pass through the filter make the second echo smaller than the
    // first.
    EXPECT_LT (std::abs (out[(size_t) second]), std::abs (out[(size_t) peakIn (out, 11000, 13000)]));
    EXPECT_GT (energyIn (out, 23000, 25000), 0.0f);
}

// With no setTargets call the delay time stays at zero, so each output sample must equal the input
// sample pushed in the same step.
TEST (FilteredDelay, ZeroDelayOutputsTheSampleJustPushed)
{
    AnalogDelay::Delay delay;
    delay.prepareToPlay (1, delayRate, 64);
    delay.filter.setType (-1); // passes unchanged
    juce::AudioBuffer<float> b (1, 4);
    for (int i = 0; i < 4; ++i)
        b.setSample (0, i, (float) (i + 1));
    delay.process (b);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ (b.getSample (0, i), (float) (i + 1));
}

TEST (FilteredDelay, ATimeChangeGlidesOverATenthOfASecondShiftingThePitch)
{
    AnalogDelay::Delay delay;
    delay.setTargets (0.2f, 0.0f); // never prepared: jumps
    delay.prepareToPlay (1, delayRate, 4800);
    delay.filter.setCutoffAndResonance (AnalogDelay::cutoffForAnalog (0.0f), 1.0f);

    // A steady 1 kHz tone; once the line is full, shorten the delay to 0.15 s. While the
    // length falls by half a sample per sample the echo plays 1.5 times as fast.
    juce::AudioBuffer<float> b (1, 4800);
    int phase = 0;
    auto runBlock = [&]
    {
        // The phase counter runs on across calls, so the tone continues without a break from block
        // to block.
        for (int i = 0; i < 4800; ++i, ++phase)
            b.setSample (0, i, std::sin (6.2831853f * 1000.0f * (float) phase / (float) delayRate));
        delay.process (b);
        // Counts sign changes: a 1 kHz sine has two per cycle, so a 4800-sample block (0.1 s)
        // holds 200.
        int crossings = 0;
        for (int i = 1; i < 4800; ++i)
            crossings += (b.getSample (0, i - 1) < 0.0f) != (b.getSample (0, i) < 0.0f);
        return crossings;
    };

    // Four blocks (19200 samples) more than fill the 0.2 s line of 9600 samples before anything is
    // measured.
    for (int i = 0; i < 4; ++i)
        runBlock();
    EXPECT_NEAR (runBlock(), 200, 2) << "steady: 100 cycles in 0.1 s";
    delay.setTargets (0.15f, 0.0f);
    // The line shrinks from 9600 to 7200 samples, 2400 samples over one 4800-sample block, i.e.
    // half a sample per sample, so the echo reads at 1.5 x speed: 300 crossings.
    EXPECT_NEAR (runBlock(), 300, 3) << "gliding: the echo is pitched up by half";
    // The glide lasts 0.1 s, exactly one block here, so the next block is steady again.
    EXPECT_NEAR (runBlock(), 200, 2) << "the glide ends after 0.1 s";
}

TEST (FilteredDelay, ChannelsBeyondThosePreparedAreSilencedNotReadPast)
{
    AnalogDelay::Delay delay;
    // Only one channel is prepared; channels 1 to 3 of the four-channel buffer must come out as
    // zeros.
    delay.prepareToPlay (1, delayRate, 64);
    delay.setTargets (0.0f, 0.3f);
    juce::AudioBuffer<float> b (4, 64);
    for (int c = 0; c < 4; ++c)
        juce::FloatVectorOperations::fill (b.getWritePointer (c), 0.5f, 64);
    delay.process (b);
    EXPECT_GT (b.getMagnitude (0, 0, 64), 0.0f);
    for (int c = 1; c < 4; ++c)
        EXPECT_EQ (b.getMagnitude (c, 0, 64), 0.0f) << c;
}

TEST (FilteredDelay, StaysStableWhenTheLoopCutoffIsAboveNyquist)
{
    AnalogDelay::Delay delay;
    // 8 kHz makes 0.01 s only 80 samples, so over 200 blocks (51200 samples) the feedback loop is
    // passed hundreds of times; a fixed random seed keeps the run the same each time.
    delay.prepareToPlay (2, 8000.0, 256); // "Analog" 0 asks for 20 kHz, far above 4 kHz
    delay.filter.setCutoffAndResonance (AnalogDelay::cutoffForAnalog (0.0f), 1.0f);
    delay.setTargets (0.01f, 0.4f);
    juce::AudioBuffer<float> b (2, 256);
    juce::Random random (7);
    for (int block = 0; block < 200; ++block)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                b.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
        delay.process (b);
        for (int c = 0; c < 2; ++c)
            ASSERT_LT (b.getMagnitude (c, 0, 256), 10.0f) << "block " << block;
    }
}

TEST (DelayTiming, SecondsForEveryModeAndHostTempo)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { const char* what; int mode; float free; int sync; double bpm; double seconds; };
    // Mode 0 follows tempo and uses the sync index into the names checked below; mode 1 uses the
    // free seconds. E.g. 1/4 at 120 bpm is 60 / 120 = 0.5 s, 1/2 at 20 bpm is 2 x 3 = 6 s, 1/8D at
    // 60 bpm is 0.5 x 1.5 = 0.75 s, and a tempo that is zero, negative or not finite gives the 0.6
    // s of 100 bpm.
    const Case cases[] {
        { "1/4 at the default 100 bpm", 0, 0.3f, 2, AnalogDelay::defaultBpm, 0.6 },
        { "1/4 at 120 bpm", 0, 0.3f, 2, 120.0, 0.5 },
        { "1/2 at 20 bpm", 0, 0.3f, 0, 20.0, 6.0 },
        { "1/32 at 120 bpm", 0, 0.3f, 7, 120.0, 0.0625 },
        { "1/8D at 60 bpm", 0, 0.3f, 3, 60.0, 0.75 },
        { "free ignores tempo and sync", 1, 0.25f, 0, 20.0, 0.25 },
        { "tempo 0 counts as 100", 0, 0.3f, 2, 0.0, 0.6 },
        { "negative tempo counts as 100", 0, 0.3f, 2, -120.0, 0.6 },
        { "NaN tempo counts as 100", 0, 0.3f, 2, nan, 0.6 },
        { "infinite tempo counts as 100", 0, 0.3f, 2, inf, 0.6 },
        { "an index past the list takes its last entry", 0, 0.3f, 99, 120.0, 0.0625 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (AnalogDelay::delaySeconds (c.mode, c.free, c.sync, c.bpm), c.seconds, 1e-9) << c.what;

    const auto& map = AnalogDelay::TimeMap::get();
    // The names' order fixes the sync indices the cases above rely on: 0 is "1/2", 2 is "1/4", 3
    // is "1/8D" and 7 is "1/32".
    EXPECT_EQ (map.getNames(), juce::StringArray ({ "1/2", "1/4D", "1/4", "1/8D", "1/8", "1/16D", "1/16", "1/32" }));
}

TEST (DelayTiming, AnalogSetsTheLoopCutoff)
{
    EXPECT_NEAR (AnalogDelay::cutoffForAnalog (0.0f), 20000.0f, 0.5f);
    EXPECT_NEAR (AnalogDelay::cutoffForAnalog (0.5f), 1000.0f, 1.0f);
    EXPECT_NEAR (AnalogDelay::cutoffForAnalog (1.0f), 100.0f, 0.01f);
    // An "Analog" amount below 0 gives the same cutoff as 0.
    EXPECT_NEAR (AnalogDelay::cutoffForAnalog (-3.0f), 20000.0f, 0.5f);
}
