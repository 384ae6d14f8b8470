#pragma once

#include "core/realtime/GUIToRealTime.h"
#include "sound/sampler/SampleSource.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace Kelo::Audio::Sampler
{
/** A published buffer as a reader sees it; it owns nothing. */
struct BufferView
{
    const float* const* channels = nullptr;
    int numChannels = 0;
    int numSamples = 0;
};

/** The whole content of a sample source, converted to a requested rate. */
class ResampledBuffer
{
public:
    explicit ResampledBuffer (std::shared_ptr<Source::Base> sourceToUse);
    virtual ~ResampledBuffer();

    ResampledBuffer (const ResampledBuffer&) = delete;
    ResampledBuffer& operator= (const ResampledBuffer&) = delete;

    /** When the block size or the rate differs from the last call: for a valid source and a
        rate above 0, resamples it (resampleReader); otherwise publishes a placeholder
        (resetBuffer). A rate that is not finite is ignored. Message thread. */
    void prepare (int newBlockSize, double newSampleRate);

    /** The newest published buffer. Called on the reading thread (the audio thread too):
        no locks, no allocation. The view stays valid until the next getLatest. */
    virtual BufferView getLatest() = 0;

    virtual void resampleReader() = 0;
    virtual void resetBuffer() {}

    int getBlockSize() const noexcept { return blockSize.load(); }
    double getSampleRate() const noexcept { return sampleRate.load(); }

    /** The rate of a buffer that was never prepared. */
    static constexpr double unpreparedRate = -500.0;

protected:
    /** Called by prepare before it looks at the source: a subclass that works on another
        thread stops that work here, so that only one thread uses the source and publishes. */
    virtual void cancelPendingWork() {}

    std::atomic<int> blockSize { 0 };
    std::atomic<double> sampleRate { unpreparedRate };
    std::shared_ptr<Source::Base> source;
};

/** Resamples with JUCE's resampling source, on the calling thread (async false) or as the
    buffer's one pending job on the worker pool (async true, the default), and hands finished
    buffers to the reader through a five-slot ring.

    Threads: prepare, the async flag and destruction belong to one owning thread (the message
    thread). The pool job reads the source and writes sourceBuffer and the ring; a new prepare
    and the destructor first cancel a queued job or wait for a running one, so the ring has
    one writer at a time. getLatest is the reader's side and never waits. Buffers are freed by
    the writer when it reuses their slot. */
class ResampledInternalBuffer : public ResampledBuffer
{
public:
    explicit ResampledInternalBuffer (std::shared_ptr<Source::Base> sourceToUse);
    ~ResampledInternalBuffer() override;

    BufferView getLatest() override;

    /** Publishes a placeholder, then reads and resamples the source. */
    void resampleReader() override;

    /** Publishes a placeholder of the source's size, silent. Placeholders of up to
        scratchLength samples and two channels refer to the shared scratch buffer and allocate
        nothing. */
    void resetBuffer() override;

    /** Set by the owner before prepare. */
    bool async = true;

    static constexpr int scratchLength = 10000000;

    /** The shared silent buffer of 2 x scratchLength samples behind small placeholders, made
        on first use and kept until the process ends. Nobody writes to it. */
    static std::shared_ptr<juce::AudioBuffer<float>> getScratchBuffer();

protected:
    void cancelPendingWork() override;

private:
    using BufferPtr = std::shared_ptr<juce::AudioBuffer<float>>;

    /** Reads the whole source and publishes it at the target rate. Runs on the pool or the
        calling thread. */
    void run (double targetRate, const std::shared_ptr<Source::Base>& sourceToRead);
    void publish (BufferPtr buffer) { ring.push (std::move (buffer)); }
    const void* ownerKey() const noexcept { return &pool; }

    juce::AudioBuffer<float> sourceBuffer;
    /** Fetched when the first job is queued: a buffer prepared on the calling thread (the
        wavetable library's) never starts the pool's threads. */
    juce::ThreadPool* pool = nullptr;
    GUIToRealTime<BufferPtr> ring;
};

} // namespace Kelo::Audio::Sampler
