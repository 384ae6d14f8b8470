// Whole sources resampled to a target rate, synchronously and on the worker pool, and handed
// to a reader through the five-slot ring.
#include "sound/sampler/ResampledBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

using namespace Kelo;
using namespace Kelo::Audio::Sampler;

namespace
{
/** A source over a buffer in memory; counts how often it is opened and can hold an opening
    until released, to catch a job in the act. */
class MemorySource final : public Source::Base
{
public:
    // The constructor fills every channel with a constant that rises by 0.001 per channel: 0.5 and
    // then 0.501 with the default dc. This lets a test tell channels apart after resampling. A
    // sourceRate of zero or below makes the source invalid.
    MemorySource (int channels, int length, double sourceRate, float dc = 0.5f) : content (channels, length), rate (sourceRate)
    {
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < length; ++i)
                content.setSample (c, i, dc + 0.001f * (float) c);
    }

    // Like a real source, an invalid one reports zeros.
    bool isValid() override { return rate > 0.0 && content.getNumChannels() > 0; }
    double getSampleRate() override { return isValid() ? rate : 0.0; }
    int getNumChannels() override { return isValid() ? content.getNumChannels() : 0; }
    int getLength() override { return isValid() ? content.getNumSamples() : 0; }

    Kelo::OwningPointer<Source::SourceReader> createSourceReader() override
    {
        // The count goes up before the hold loop. A test that waits for opens to reach a value
        // therefore knows the job has entered this call and is blocked in it.
        ++opens;
        // This spins in 1 ms steps while held is set. Another thread clears held to let the job go
        // on, which is how a test catches a pool job part way through.
        while (held.load())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        // The Copier keeps a reference to content, so it must not outlive this source.
        return std::make_unique<Copier> (content);
    }

    // These fields are atomic because the test thread writes them while a pool thread reads them
    // inside createSourceReader.
    std::atomic<int> opens { 0 };
    std::atomic<bool> held { false };

private:
    // The Copier reshapes the destination to the source's channel count and the range's length,
    // zeroes it, and copies only the positions that fall inside the content. For example, the
    // range {-2, 3} over 10 samples gives 5 samples, and the first 2 of them stay zero.
    struct Copier final : Source::SourceReader
    {
        explicit Copier (const juce::AudioBuffer<float>& b) : from (b) {}
        void read (juce::AudioBuffer<float>& buffer, juce::Range<int> range) override
        {
            // The arguments are keepExistingContent false, clearExtraSpace false and
            // avoidReallocating true. The old contents may therefore remain, which is why clear
            // follows.
            buffer.setSize (from.getNumChannels(), range.getLength(), false, false, true);
            buffer.clear();
            for (int c = 0; c < from.getNumChannels(); ++c)
                for (int i = 0; i < range.getLength(); ++i)
                    if (juce::isPositiveAndBelow (range.getStart() + i, from.getNumSamples()))
                        buffer.setSample (c, i, from.getSample (c, range.getStart() + i));
        }
        const juce::AudioBuffer<float>& from;
    };

    juce::AudioBuffer<float> content;
    double rate;
};

// This polls every millisecond for up to ten seconds. It returns false on timeout so that a test
// can ASSERT on it instead of hanging.
bool waitFor (const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return true;
}

// An empty view, with zero channels or zero samples, counts as silent. Any sample that is not
// exactly zero makes the view not silent.
bool isSilent (const BufferView& v)
{
    for (int c = 0; c < v.numChannels; ++c)
        for (int i = 0; i < v.numSamples; ++i)
            if (v.channels[c][i] != 0.0f)
                return false;
    return true;
}
} // namespace

// Each case traces source length times target over source rate, rounded to the nearest sample with
// a floor of one. For example, 5394 samples at 44100 Hz taken to 1920000 Hz give 5394 × 1920000 /
// 44100 = 234840.8, which becomes 234841. A two-sample source taken from 48000 Hz down to 16000 Hz
// gives 0.67, which still becomes one sample.
TEST (ResampledBuffer, ResultLengthIsTheSourceLengthTimesTheRateRatioRoundedToEven)
{
    struct Case
    {
        double sourceRate;
        int length;
        double target;
        int expected;
    };

    const Case cases[] = {
        { 192000.0, 5879, 1920000.0, 58790 },
        { 44100.0, 5394, 1920000.0, 234841 }, // 234840.8
        { 96000.0, 1211, 1920000.0, 24220 },
        { 48000.0, 2, 16000.0, 1 },     // 0.67 -> at least one sample
        { 48000.0, 3, 32000.0, 2 },     // 2.0
        { 48000.0, 5, 20000.0, 2 },     // 2.083
        { 40000.0, 5, 10000.0, 1 },     // 1.25
        { 48000.0, 9, 16000.0, 3 },     // exactly 3
        { 44100.0, 0, 48000.0, 1 },     // a valid source of 0 samples gives one sample
        { 48000.0, 1000, 48000.0, 1000 }, // same rate: a copy
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sourceRate << " Hz x " << c.length << " -> " << c.target << " Hz");
        auto source = std::make_shared<MemorySource> (2, c.length, c.sourceRate);
        ResampledInternalBuffer buffer (source);
        // With async false, prepare resamples on the calling thread, so getLatest straight
        // afterwards already holds the finished result.
        buffer.async = false;
        buffer.prepare (512, c.target);

        const auto view = buffer.getLatest();
        EXPECT_EQ (view.numChannels, 2);
        ASSERT_EQ (view.numSamples, c.expected);

        // Short cases have no samples far enough from the edges, so only the longer sources are
        // checked for the constant.
        if (c.length > 100)
        {
            // A constant stays that constant away from the edges, channel by channel.
            EXPECT_NEAR (view.channels[0][view.numSamples / 2], 0.5f, 0.01f);
            EXPECT_NEAR (view.channels[1][view.numSamples / 2], 0.501f, 0.01f);
        }
    }
}

// The exact equality means a same-rate prepare must pass samples through unaltered.
TEST (ResampledBuffer, SourceAtTheTargetRateIsCopiedSampleForSample)
{
    auto source = std::make_shared<MemorySource> (1, 64, 48000.0);
    ResampledInternalBuffer buffer (source);
    buffer.async = false;
    buffer.prepare (64, 48000.0);

    const auto view = buffer.getLatest();
    ASSERT_EQ (view.numSamples, 64);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (view.channels[0][i], 0.5f);
}

TEST (ResampledBuffer, PrepareWithUnchangedValuesDoesNothing)
{
    auto source = std::make_shared<MemorySource> (2, 100, 44100.0);
    ResampledInternalBuffer buffer (source);
    buffer.async = false;

    buffer.prepare (512, 96000.0);
    buffer.prepare (512, 96000.0);
    // opens counts resampling runs here. A prepare with the same block size and rate as before
    // starts none.
    EXPECT_EQ (source->opens.load(), 1);

    buffer.prepare (256, 96000.0); // the block size alone counts as a change
    EXPECT_EQ (source->opens.load(), 2);
    EXPECT_EQ (buffer.getBlockSize(), 256);
}

// No source, or an invalid one, gives an empty view. A rate of zero or below gives silence shaped
// like the source. Up to two channels share the static scratch buffer, while three channels get
// storage of their own. No case opens the source.
TEST (ResampledBuffer, WithoutAUsableSourceOrRateOnlyASilentPlaceholderIsPublished)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<Source::Base> source;
        double rate;
        int channels, samples;
        bool onScratch;
    };

    const Case cases[] = {
        { "no source", nullptr, 48000.0, 0, 0, true },
        { "invalid source", std::make_shared<MemorySource> (2, 100, 0.0), 48000.0, 0, 0, true },
        { "rate 0", std::make_shared<MemorySource> (2, 100, 44100.0), 0.0, 2, 100, true },
        { "negative rate", std::make_shared<MemorySource> (1, 7, 44100.0), -1.0, 1, 7, true },
        { "more than two channels take storage of their own", std::make_shared<MemorySource> (3, 10, 44100.0), 0.0, 3, 10, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResampledInternalBuffer buffer (c.source);
        buffer.async = false;
        buffer.prepare (512, c.rate);

        const auto view = buffer.getLatest();
        EXPECT_EQ (view.numChannels, c.channels);
        EXPECT_EQ (view.numSamples, c.samples);
        EXPECT_TRUE (isSilent (view));
        if (c.channels > 0)
        {
            // Pointer identity shows whether the placeholder's first channel lives in the shared
            // scratch buffer.
            EXPECT_EQ (view.channels[0] == ResampledInternalBuffer::getScratchBuffer()->getReadPointer (0), c.onScratch);
        }
        // The cast yields null for the case with no source, so opens is only checked when a
        // MemorySource exists.
        if (auto* s = dynamic_cast<MemorySource*> (c.source.get()))
        {
            EXPECT_EQ (s->opens.load(), 0);
        }
    }
}

TEST (ResampledBuffer, RatesThatCannotGiveABufferAreRefused)
{
    auto source = std::make_shared<MemorySource> (2, 1000, 44100.0);
    ResampledInternalBuffer buffer (source);
    buffer.async = false;
    buffer.prepare (512, 88200.0);
    // 1000 samples at 44100 Hz taken to 88200 Hz give exactly 2000.
    ASSERT_EQ (buffer.getLatest().numSamples, 2000);

    // Not finite: ignored altogether.
    for (double bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        // NaN and infinity leave both the stored rate and the published buffer from the 88200 Hz
        // prepare in place.
        buffer.prepare (512, bad);
        EXPECT_EQ (buffer.getSampleRate(), 88200.0);
        EXPECT_EQ (buffer.getLatest().numSamples, 2000);
    }

    // A result beyond an int: the silent placeholder stays.
    buffer.prepare (512, 1.0e300);
    const auto view = buffer.getLatest();
    EXPECT_EQ (view.numSamples, 1000);
    EXPECT_TRUE (isSilent (view));
}

TEST (ResampledBuffer, BeforeAnyPrepareTheReaderSeesAnEmptyBuffer)
{
    ResampledInternalBuffer buffer (std::make_shared<MemorySource> (2, 100, 44100.0));
    // Before any prepare, the rate reads as the unpreparedRate constant and the view has neither
    // channels nor samples.
    EXPECT_EQ (buffer.getSampleRate(), ResampledBuffer::unpreparedRate);
    const auto view = buffer.getLatest();
    EXPECT_EQ (view.numChannels, 0);
    EXPECT_EQ (view.numSamples, 0);
}

TEST (ResampledBuffer, PoolJobPublishesTheResultAfterThePlaceholder)
{
    auto source = std::make_shared<MemorySource> (2, 4410, 44100.0);
    // The hold is set before prepare, so the pool job blocks inside createSourceReader.
    source->held = true;
    ResampledInternalBuffer buffer (source);
    // async is left at its default here, so the resampling runs on the worker pool and prepare
    // returns while the job is still held.
    buffer.prepare (512, 96000.0);

    // The job is held inside its opening: the reader sees the placeholder.
    ASSERT_TRUE (waitFor ([&] { return source->opens.load() == 1; }));
    EXPECT_EQ (buffer.getLatest().numSamples, 4410);

    source->held = false;
    // Once released, the job publishes 4410 × 96000 / 44100 = 9600 samples.
    ASSERT_TRUE (waitFor ([&] { return buffer.getLatest().numSamples == 9600; }));
}

TEST (ResampledBuffer, NewPrepareWaitsForTheRunningJobAndOnlyTheNewestResultStays)
{
    // The source has 1000 samples at 10 kHz, so the first prepare yields 2000 samples and the
    // second yields 3000.
    auto source = std::make_shared<MemorySource> (1, 1000, 10000.0);
    source->held = true;
    ResampledInternalBuffer buffer (source);
    buffer.prepare (512, 20000.0);
    ASSERT_TRUE (waitFor ([&] { return source->opens.load() == 1; }));

    // The hold is released from another thread because the main thread is about to block inside
    // the second prepare until the first job ends.
    std::thread release ([&] {
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        source->held = false;
    });
    buffer.prepare (512, 30000.0); // returns once the first job is done
    release.join();

    ASSERT_TRUE (waitFor ([&] { return buffer.getLatest().numSamples == 3000; }));
    // The wait and second check show that the first job's 2000-sample result never lands on top of
    // the newer 3000.
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    EXPECT_EQ (buffer.getLatest().numSamples, 3000);
}

TEST (ResampledBuffer, DestroyingTheBufferCancelsItsJobAndReleasesTheSource)
{
    auto source = std::make_shared<MemorySource> (2, 100000, 44100.0);
    // Each buffer gets a different rate, so every prepare starts a job, and the buffer is
    // destroyed straight away.
    for (int i = 0; i < 20; ++i)
    {
        auto buffer = std::make_unique<ResampledInternalBuffer> (source);
        buffer->prepare (512, 48000.0 + i);
        buffer.reset();
    }
    // A use count of one means neither the buffers nor their jobs still hold the source once each
    // buffer is gone.
    EXPECT_EQ (source.use_count(), 1);
}

TEST (ResampledBuffer, ReaderNeverSeesAHalfMadeBufferWhilePreparesFollowEachOther)
{
    auto source = std::make_shared<MemorySource> (2, 2000, 20000.0);
    ResampledInternalBuffer buffer (source);
    std::atomic<bool> stop { false };
    std::atomic<int> bad { 0 };

    // Every view is the empty start, a placeholder of the source's size, or a finished
    // result at one of the two rates, with readable channels.
    std::thread reader ([&] {
        while (! stop.load())
        {
            const auto v = buffer.getLatest();
            // The known sizes are 0 before the first publish, 2000 for the placeholder at the
            // source's size, 4000 for 40 kHz and 6000 for 60 kHz.
            const bool knownSize = v.numSamples == 0 || v.numSamples == 2000 || v.numSamples == 4000 || v.numSamples == 6000;
            // The content is 0.5 and 0.501, or silence in the placeholder, so a last sample above
            // 1 is taken as a sign of a buffer caught half made.
            if (! knownSize || (v.numSamples > 0 && (v.numChannels != 2 || v.channels[1][v.numSamples - 1] > 1.0f)))
                ++bad;
        }
    });

    // The prepares alternate rates so that every call changes the rate. The last call, i = 59,
    // asks for 60000 Hz, so the final result is 6000 samples.
    for (int i = 0; i < 60; ++i)
        buffer.prepare (512, i % 2 == 0 ? 40000.0 : 60000.0);

    ASSERT_TRUE (waitFor ([&] { return buffer.getLatest().numSamples == 6000; }));
    stop = true;
    reader.join();
    EXPECT_EQ (bad.load(), 0);
}
