#include "sound/sampler/ResampledBuffer.h"

#include "core/threads/Threads.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <new>

namespace Kelo::Audio::Sampler
{
ResampledBuffer::ResampledBuffer (std::shared_ptr<Source::Base> sourceToUse) : source (std::move (sourceToUse)) {}

ResampledBuffer::~ResampledBuffer() = default;

void ResampledBuffer::prepare (int newBlockSize, double newSampleRate)
{
    if (! std::isfinite (newSampleRate))
        return;

    if (blockSize.load() == newBlockSize && sampleRate.load() == newSampleRate)
        return;

    blockSize.exchange (newBlockSize);
    sampleRate.exchange (newSampleRate);

    // A job still running on the source or the ring must be out of the way before the source
    // is asked anything or a placeholder is published: both allow one thread only.
    cancelPendingWork();

    if (source != nullptr && source->isValid() && newSampleRate > 0.0)
        resampleReader();
    else
        resetBuffer();
}

//==============================================================================
namespace
{
/** Calloc'd storage: untouched pages cost no memory, and placeholders read silence. */
struct Scratch
{
    Scratch() : storage ((size_t) 2 * ResampledInternalBuffer::scratchLength, true)
    {
        float* channels[] = { storage.get(), storage.get() + ResampledInternalBuffer::scratchLength };
        buffer.setDataToReferTo (channels, 2, ResampledInternalBuffer::scratchLength);
    }

    juce::HeapBlock<float> storage;
    juce::AudioBuffer<float> buffer;
};
} // namespace

std::shared_ptr<juce::AudioBuffer<float>> ResampledInternalBuffer::getScratchBuffer()
{
    static const auto scratch = std::make_shared<Scratch>();
    return { scratch, &scratch->buffer };
}

ResampledInternalBuffer::ResampledInternalBuffer (std::shared_ptr<Source::Base> sourceToUse)
    : ResampledBuffer (std::move (sourceToUse))
{
    publish (std::make_shared<juce::AudioBuffer<float>>());
}

ResampledInternalBuffer::~ResampledInternalBuffer()
{
    // Before anything is released: a running job writes sourceBuffer and the ring.
    Threads::PoolJobMap::remove (ownerKey());
}

void ResampledInternalBuffer::cancelPendingWork()
{
    Threads::PoolJobMap::remove (ownerKey());
}

BufferView ResampledInternalBuffer::getLatest()
{
    const auto& latest = ring.read();

    if (latest == nullptr)
        return {};

    return { latest->getArrayOfReadPointers(), latest->getNumChannels(), latest->getNumSamples() };
}

void ResampledInternalBuffer::resetBuffer()
{
    const int length = source != nullptr ? source->getLength() : 0;
    const int channels = source != nullptr ? std::max (0, source->getNumChannels()) : 0;
    const int len = length < 0 ? scratchLength : length;

    if (len <= scratchLength && channels <= 2)
    {
        auto scratch = getScratchBuffer();
        publish (std::make_shared<juce::AudioBuffer<float>> (scratch->getArrayOfWritePointers(), channels, len));
        return;
    }

    auto own = std::make_shared<juce::AudioBuffer<float>> (channels, len);
    own->clear();
    publish (std::move (own));
}

void ResampledInternalBuffer::resampleReader()
{
    if (async)
        cancelPendingWork();

    resetBuffer();

    auto job = [this, target = sampleRate.load(), sourceToRead = source] { run (target, sourceToRead); };

    if (! async)
    {
        job();
        return;
    }

    if (pool == nullptr)
        pool = &Threads::getPool();

    Threads::PoolJobMap::add (ownerKey(), CallbackFunc (std::move (job)), *pool);
}

void ResampledInternalBuffer::run (double targetRate, const std::shared_ptr<Source::Base>& sourceToRead)
{
    if (sourceToRead == nullptr)
        return;

    // Out of memory leaves the placeholder in place: an exception must not leave a pool
    // thread, and nothing half-made is published.
    try
    {
        {
            auto reader = sourceToRead->createSourceReader();
            reader->read (sourceBuffer, { 0, std::max (sourceToRead->getLength(), 0) });
        }

        const double sourceRate = sourceToRead->getSampleRate();
        const int channels = sourceBuffer.getNumChannels();
        const int length = sourceBuffer.getNumSamples();

        // The source stopped being readable since prepare looked at it.
        if (! (sourceRate > 0.0) || channels == 0)
            return;

        auto result = std::make_shared<juce::AudioBuffer<float>>();

        if (std::abs (sourceRate - targetRate) >= DBL_EPSILON)
        {
            const double ratio = sourceRate / targetRate;
            const double outLength = std::nearbyint (std::max (1.0, (double) length / ratio));

            // Sizes beyond an int (the result, or the resampler's own block of length x ratio
            // samples) cannot be made: keep the placeholder.
            constexpr double maxSize = (double) std::numeric_limits<int>::max() - 64.0;
            if (outLength > maxSize || (double) length * ratio > maxSize)
                return;

            result->setSize (channels, (int) outLength);

            juce::MemoryAudioSource memory (sourceBuffer, false, false);
            juce::ResamplingAudioSource resampler (&memory, false, channels);
            resampler.setResamplingRatio (ratio);
            resampler.prepareToPlay (length, sourceRate);
            resampler.getNextAudioBlock (juce::AudioSourceChannelInfo (result.get(), 0, (int) outLength));
        }
        else
        {
            result->makeCopyOf (sourceBuffer);
        }

        publish (std::move (result));
    }
    catch (const std::bad_alloc&)
    {
    }
}

} // namespace Kelo::Audio::Sampler
