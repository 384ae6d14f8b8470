#pragma once

#include "core/Ownership.h"
#include "core/resources/BinaryRegistry.h"
#include "sound/sampler/FileReader.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>

namespace Kelo::Audio::Sampler::Source
{
/** Copies a range of a source into a buffer. */
class SourceReader
{
public:
    virtual ~SourceReader() = default;

    /** Makes the buffer the source's channels by the range's length (reusing its memory when
        large enough; the content is not kept) and fills it with the range. Positions outside
        the source read as silence. */
    virtual void read (juce::AudioBuffer<float>& buffer, juce::Range<int> range) = 0;
};

/** One audio file or embedded file. Reports its rate, channels and length without staying
    open, and opens the data anew for every reader. Used by one thread at a time (the message
    thread, or a worker-pool thread while a resampled buffer reads it). */
class Base
{
public:
    virtual ~Base() = default;

    /** The cached values: meaningful once isValid or createSourceReader has run. */
    virtual double getSampleRate() = 0;
    virtual int getNumChannels() = 0;

    /** Opens the source once, the first time, and tells whether a format can read it. */
    virtual bool isValid() = 0;

    /** Samples per channel. */
    virtual int getLength() = 0;

    /** Opens the source again, refreshes the cached values and returns a reader over it (also
        for a source that is not valid: its read then gives 0 channels). */
    virtual OwningPointer<SourceReader> createSourceReader() = 0;
};

/** A source over a file or an embedded file, opened through DefaultFormatManager's reader
    choice. A source longer than getLength can express (2^31 - 1 samples per channel) is not
    valid. */
class Reader : public Base
{
public:
    using Factory = std::function<OwningPointer<FileReader>()>;

    explicit Reader (const juce::File& file);

    /** Reads the embedded bytes in place: they must live as long as the source. */
    explicit Reader (const Binaries::BinaryInfo& binary);

    double getSampleRate() override { return sampleRate; }
    int getNumChannels() override { return numChannels; }
    bool isValid() override;
    int getLength() override { return (int) length; }
    OwningPointer<SourceReader> createSourceReader() override;

private:
    void cacheProperties (const FileReader& opened);

    bool opened = false;
    bool valid = false;
    double sampleRate = 0.0;
    int bitsPerSample = 0;
    int numChannels = 0;
    juce::int64 length = 0;
    Factory factory;
};

/** Reads through one opened FileReader, which it owns. */
class FileSourceReader : public SourceReader
{
public:
    explicit FileSourceReader (OwningPointer<FileReader> fileToRead);

    void read (juce::AudioBuffer<float>& buffer, juce::Range<int> range) override;

private:
    OwningPointer<FileReader> file;
};

} // namespace Kelo::Audio::Sampler::Source
