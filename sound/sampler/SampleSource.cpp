/*
 * Opens audio files and embedded data as sample sources. A Reader keeps a factory that opens the
 * data anew through DefaultFormatManager. isValid runs it once to cache rate, depth, channels and
 * length. createSourceReader runs it again, refreshes that cache and gives the open reader to a
 * FileSourceReader, which copies ranges into buffers.
 */
#include "sound/sampler/SampleSource.h"

#include "core/files/Files.h"
#include "sound/sampler/DefaultFormatManager.h"

#include <cmath>
#include <limits>

namespace Kelo::Audio::Sampler::Source
{
namespace
{
bool isReadable (const juce::AudioFormatReader* r)
{
    // A rate that is zero, negative or not finite, or zero channels, makes a reader unusable.
    return r != nullptr && r->sampleRate > 0.0 && std::isfinite (r->sampleRate) && r->numChannels != 0;
}
} // namespace

Reader::Reader (const juce::File& file)
    : factory ([file] {
          auto result = std::make_unique<FileReader>();
          result->url = juce::URL (file);
          result->reader = DefaultFormatManager::createReaderFor (Files::createInputSource (result->url));
          return result;
      })
{
}

Reader::Reader (const Binaries::BinaryInfo& binary)
    : factory ([binary] {
          auto result = std::make_unique<FileReader>();

          // Null or empty embedded data leaves the FileReader without a reader, so the source is
          // invalid.
          if (binary.data != nullptr && binary.size > 0)
              result->reader = DefaultFormatManager::createReaderFor (
                  std::make_unique<juce::MemoryInputStream> (binary.data, (size_t) binary.size, false));

          return result;
      })
{
}

void Reader::cacheProperties (const FileReader& file)
{
    const auto* r = file.reader.get();

    // A length beyond what getLength can express is refused rather than cut to its low bits.
    valid = isReadable (r) && r->lengthInSamples >= 0 && r->lengthInSamples <= std::numeric_limits<int>::max();

    sampleRate = valid ? r->sampleRate : 0.0;
    bitsPerSample = valid ? (int) r->bitsPerSample : 0;
    numChannels = valid ? (int) r->numChannels : 0;
    length = valid ? r->lengthInSamples : 0;
}

bool Reader::isValid()
{
    if (opened)
        return valid;

    opened = true;
    cacheProperties (*factory()); // closes the reader and its stream at once
    return valid;
}

OwningPointer<SourceReader> Reader::createSourceReader()
{
    auto file = factory();
    // The cache then matches the data just opened; a resampling job reads getLength and
    // getSampleRate after this call.
    cacheProperties (*file);
    return std::make_unique<FileSourceReader> (std::move (file));
}

//==============================================================================
FileSourceReader::FileSourceReader (OwningPointer<FileReader> fileToRead) : file (std::move (fileToRead)) {}

void FileSourceReader::read (juce::AudioBuffer<float>& buffer, juce::Range<int> range)
{
    auto* r = file != nullptr ? file->reader.get() : nullptr;
    const int n = range.getLength();
    const int c = isReadable (r) ? (int) r->numChannels : 0;

    if (buffer.getNumChannels() != c || buffer.getNumSamples() != n)
        buffer.setSize (c, n, false, false, true);

    if (c == 0 || n < 1)
        return;

    // For the range {100, 1100}, reader samples 100 to 1099 of each channel land at buffer
    // positions 0 to 999.
    r->read (&buffer, 0, n, range.getStart(), true, true);
}

} // namespace Kelo::Audio::Sampler::Source
