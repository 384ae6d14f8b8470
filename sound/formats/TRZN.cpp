/*
 * Reads and writes the block-compressed audio files laid out in TRZN.h. readHeader parses and
 * range-checks the fixed header and every block record before any of it is used, and
 * Format::createReaderFor hands a passing header to a Reader or gives the stream back. The Writer
 * keeps every channel's samples in memory through write; finish then runs writeFile once, which
 * first compresses every block into the header's data buffer through encodeBlock and only then
 * emits the header, the tables and the data, so every offset is known before the tables go out.
 */
#include "sound/formats/TRZN.h"

#include <lz4.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace Kelo::Audio::Formats::TRZN
{
namespace
{
// The trailing zero is part of the magic: five bytes are compared on read, and sizeof (magic),
// also five, are written.
const char magic[5] = { 'T', 'R', 'Z', 'N', 0 };

bool readBytes (juce::InputStream& in, void* dest, int n)
{
    // A short read counts as failure; the partial count is not reported.
    return in.read (dest, n) == n;
}

/** A little-endian number of the given width; false when the stream ends first. */
bool readLE (juce::InputStream& in, int bytes, uint64_t& v)
{
    // Every caller passes at most 8 bytes. Byte i lands at bit 8 x i, so the bytes 0x34 0x12 read
    // as 0x1234.
    uint8_t b[8];
    if (! readBytes (in, b, bytes))
        return false;

    v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= (uint64_t) b[i] << (8 * i);
    return true;
}

bool readInt32 (juce::InputStream& in, int32_t& v)
{
    uint64_t raw = 0;
    const bool ok = readLE (in, 4, raw);
    // The value is assigned even when the read failed; callers test the returned flag before using
    // it.
    v = (int32_t) (uint32_t) raw;
    return ok;
}

bool readInt64 (juce::InputStream& in, int64_t& v)
{
    uint64_t raw = 0;
    const bool ok = readLE (in, 8, raw);
    v = (int64_t) raw;
    return ok;
}

bool readFloat64 (juce::InputStream& in, double& v)
{
    uint64_t raw = 0;
    const bool ok = readLE (in, 8, raw);
    // The bit pattern is copied, not converted, so a rate round-trips exactly with writeFloat64.
    std::memcpy (&v, &raw, sizeof (v));
    return ok;
}

bool writeLE (juce::OutputStream& out, uint64_t v, int bytes)
{
    char b[8];
    for (int i = 0; i < bytes; ++i)
        b[i] = (char) ((v >> (8 * i)) & 0xff);
    return out.write (b, (size_t) bytes);
}

bool writeInt32 (juce::OutputStream& out, int32_t v) { return writeLE (out, (uint32_t) v, 4); }
bool writeInt64 (juce::OutputStream& out, int64_t v) { return writeLE (out, (uint64_t) v, 8); }

bool writeFloat64 (juce::OutputStream& out, double v)
{
    uint64_t raw = 0;
    std::memcpy (&raw, &v, sizeof (v));
    return writeLE (out, raw, 8);
}

int64_t blockCountFor (int64_t length, int blockSize)
{
    // Rounds up, with blockSize at least 1: a length of 10000 in blocks of 4096 gives 3 blocks,
    // and a length of 0 gives 0.
    return (length + blockSize - 1) / blockSize;
}
} // namespace

int rawBytesPerSample (int bitsPerSample) noexcept
{
    // Any other depth gives 0, which both the reader and the writer treat as a refusal.
    return bitsPerSample == 16 ? 2 : (bitsPerSample == 24 ? 3 : 0);
}

int64_t samplesInBlock (int64_t length, int blockSize, int64_t k) noexcept
{
    // The last block holds the remainder: with length 10000 and blockSize 4096, block 2 holds
    // 10000 - 8192 = 1808 samples. k must be below blockCountFor (length, blockSize).
    return std::min ((int64_t) blockSize, length - k * (int64_t) blockSize);
}

bool readHeader (juce::InputStream& in, Header& header)
{
    // Positions are measured from here, so a file that starts partway through a larger stream is
    // checked against the bytes that follow it.
    const int64_t fileStart = in.getPosition();

    char m[5];
    if (! readBytes (in, m, 5) || std::memcmp (m, magic, 5) != 0)
        return false;

    Header h;
    int32_t tableCount = 0;

    // Fields are read in layout order; the || chain stops at the first short read.
    if (! readFloat64 (in, h.sampleRate) || ! readInt32 (in, h.bitsPerSample) || ! readInt32 (in, h.numChannels)
        || ! readInt64 (in, h.lengthInSamples) || ! readInt32 (in, h.blockSize) || ! readInt32 (in, tableCount))
        return false;

    const int bytesPerSample = rawBytesPerSample (h.bitsPerSample);

    // tableCount must equal numChannels, so each channel has exactly one table.
    if (! (std::isfinite (h.sampleRate) && h.sampleRate > 0.0) || bytesPerSample == 0
        || h.numChannels < 1 || h.numChannels > maxChannels
        || h.lengthInSamples < 0 || h.lengthInSamples > maxLengthInSamples
        || h.blockSize < 1 || h.blockSize > maxBlockSize
        || tableCount != h.numChannels)
        return false;

    const int64_t blocksPerChannel = blockCountFor (h.lengthInSamples, h.blockSize);
    const int64_t totalLength = in.getTotalLength();

    // With a known length, the tables must fit into what is there before anything is
    // allocated for them. Without one, tables grow only as far as records are actually read.
    if (totalLength >= 0)
    {
        // The fixed part is 5 + 8 + 4 + 4 + 8 + 4 + 4 = 37 bytes (fixedHeaderBytes), and each
        // table costs a 4-byte count plus 24 bytes per record. With at most 64 tables of under
        // 2^31 blocks, the product stays far inside int64.
        const int64_t tableBytes = (int64_t) tableCount * (4 + blocksPerChannel * blockRecordBytes);
        if (tableBytes > totalLength - fileStart - fixedHeaderBytes)
            return false;
    }

    h.tables.resize ((size_t) tableCount);

    for (auto& table : h.tables)
    {
        int32_t blockCount = 0;
        if (! readInt32 (in, blockCount) || blockCount != blocksPerChannel)
            return false;

        // The reservation is capped at 65536 records, so a stream of unknown length cannot force a
        // large allocation up front; past that the vector grows only as records are actually read.
        table.reserve ((size_t) std::min<int64_t> (blockCount, 1 << 16));

        for (int64_t k = 0; k < blockCount; ++k)
        {
            BlockInfo b;
            if (! readInt64 (in, b.offset) || ! readInt64 (in, b.compressedSize) || ! readInt64 (in, b.rawSize))
                return false;

            // The raw size must be exactly this block's samples times the bytes per sample. The
            // compressed size must lie between 1 and LZ4's worst case for that raw size. Together
            // these bound every later read and decompression; expectedRaw is at most 3 x 2^20, so
            // it fits the int cast.
            const int64_t expectedRaw = samplesInBlock (h.lengthInSamples, h.blockSize, k) * bytesPerSample;

            if (b.rawSize != expectedRaw || b.offset < 0 || b.compressedSize < 1
                || b.compressedSize > LZ4_compressBound ((int) expectedRaw))
                return false;

            table.push_back (b);
        }
    }

    // Taken only after every table has been consumed, so it is the first byte after them.
    h.dataStart = in.getPosition();
    // Without a known total length, the limit only keeps offset + compressedSize from overflowing
    // int64.
    const int64_t dataLength = totalLength >= 0 ? totalLength - h.dataStart : std::numeric_limits<int64_t>::max() - h.dataStart;

    // The test is written as offset > dataLength - compressedSize, so the sum is never formed and
    // cannot overflow.
    for (const auto& table : h.tables)
        for (const auto& b : table)
            if (b.offset > dataLength - b.compressedSize)
                return false;

    // The caller's header is replaced only on success; on any failure it is left as it was.
    header = std::move (h);
    return true;
}

//==============================================================================
Format::Format() : juce::AudioFormat ("TRZN", ".trzn") {}
Format::~Format() = default;

juce::Array<int> Format::getPossibleSampleRates() { return { 44100, 48000, 88200, 96000 }; }
juce::Array<int> Format::getPossibleBitDepths() { return { 16 }; }
bool Format::canDoStereo() { return true; }
bool Format::canDoMono() { return true; }

juce::AudioFormatReader* Format::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    if (sourceStream == nullptr)
        return nullptr;

    // Remembered so that the stream can be rewound when opening fails and the caller keeps it.
    const auto start = sourceStream->getPosition();
    Header header;

    try
    {
        // Only on this path does the Reader take the stream; on every other path it goes back as
        // described for deleteStreamIfOpeningFails.
        if (readHeader (*sourceStream, header))
            return new Reader (sourceStream, std::move (header));
    }
    catch (const std::bad_alloc&)
    {
        // Tables of a huge but well-formed file: refused like a malformed one.
    }

    if (deleteStreamIfOpeningFails)
        delete sourceStream;
    else
        sourceStream->setPosition (start);

    return nullptr;
}

juce::AudioFormatWriter* Format::createWriterFor (juce::OutputStream* streamToWriteTo, double sampleRateToUse,
                                                  unsigned int numberOfChannels, int bitsPerSample,
                                                  const juce::StringPairArray&, int)
{
    // These are the same limits the reader enforces: a finite positive rate, 16 or 24 bits, and 1
    // to maxChannels channels. On refusal the stream stays the caller's.
    if (streamToWriteTo == nullptr || ! (std::isfinite (sampleRateToUse) && sampleRateToUse > 0.0)
        || rawBytesPerSample (bitsPerSample) == 0 || numberOfChannels < 1 || numberOfChannels > (unsigned int) maxChannels)
        return nullptr;

    return new Writer (streamToWriteTo, sampleRateToUse, (int) numberOfChannels, bitsPerSample);
}

//==============================================================================
Reader::Reader (juce::InputStream* stream, Header checkedHeader)
    : juce::AudioFormatReader (stream, "TRZN"), header (std::move (checkedHeader))
{
    // Copies the checked header into the fields that AudioFormatReader exposes to callers; samples
    // are integers, not floats.
    sampleRate = header.sampleRate;
    bitsPerSample = (unsigned int) header.bitsPerSample;
    numChannels = (unsigned int) header.numChannels;
    lengthInSamples = header.lengthInSamples;
    usesFloatingPointData = false;
}

Reader::~Reader() = default;

//==============================================================================
Writer::Writer (juce::OutputStream* stream, double rate, int channels, int bits)
    : juce::AudioFormatWriter (stream, "TRZN", rate, (unsigned int) channels, (unsigned int) bits),
      channelData ((size_t) channels)
{
    // lengthInSamples stays 0 until writeFile counts the collected samples. Each channel gets one
    // empty table, which encodeBlock fills.
    header.sampleRate = rate;
    header.bitsPerSample = bits;
    header.numChannels = channels;
    header.blockSize = defaultBlockSize;
    header.tables.resize ((size_t) channels);
}

Writer::~Writer()
{
    // When finish has already run, this returns its stored result without writing again.
    finish();
}

bool Writer::write (const int** samplesToWrite, int numSamples)
{
    if (finished || numSamples < 0)
        return false;

    // Each call grows every channel by the same numSamples, so channel 0's size is the length of
    // all of them.
    const auto length = channelData.empty() ? (size_t) 0 : channelData[0].size();

    // Checked before anything is appended, so a refused call leaves every channel unchanged.
    if ((int64_t) length + numSamples > maxLengthInSamples)
        return false;

    try
    {
        bool ended = samplesToWrite == nullptr;

        for (size_t c = 0; c < channelData.size(); ++c)
        {
            // The channel array ends at its first null entry; later channels are silent.
            const int* source = ended ? nullptr : samplesToWrite[c];
            // Once a null entry is seen, ended stays true, so every later channel is padded with
            // zeros even when its own pointer is not null.
            ended = ended || source == nullptr;

            auto& data = channelData[c];
            if (source != nullptr)
                data.insert (data.end(), source, source + numSamples);
            else
                data.resize (data.size() + (size_t) numSamples, 0);
        }
    }
    catch (const std::bad_alloc&)
    {
        // Truncating each channel back to the old length undoes a partial append and keeps all
        // channels the same length.
        for (auto& data : channelData)
            data.resize (length);
        return false;
    }

    return true;
}

bool Writer::finish()
{
    if (finished)
        return finishResult;

    // Set before writing, so a write that fails or throws is not attempted again by the destructor
    // or a later call.
    finished = true;

    try
    {
        finishResult = writeFile();
    }
    catch (const std::bad_alloc&)
    {
        finishResult = false;
    }

    // Releases every collected sample and compressed block; neither buffer is used after finish.
    channelData = {};
    header.data.reset();
    return finishResult;
}

bool Writer::writeFile()
{
    if (output == nullptr)
        return false;

    // All channels have the same length, so channel 0's size serves for the header.
    header.lengthInSamples = channelData.empty() ? 0 : (int64_t) channelData[0].size();

    for (size_t c = 0; c < channelData.size(); ++c)
    {
        const auto& data = channelData[c];

        // j steps through block starts, so j / blockSize is the block index. A length of 10000
        // with the default size gives blocks at 0, 4096 and 8192 of 4096, 4096 and 1808 samples.
        // Going channel by channel puts channel 0's blocks first in the data, as the layout
        // requires.
        for (int64_t j = 0; j < header.lengthInSamples; j += header.blockSize)
        {
            const int n = (int) samplesInBlock (header.lengthInSamples, header.blockSize, j / header.blockSize);
            if (! encodeBlock (*this, (int) c, data.data() + j, n))
                return false;
        }
    }

    // Every block is already in header.data, so each table is complete, with known offsets, before
    // the header is written.
    auto& out = *output;
    // The && chains stop writing at the first stream failure, and ok then stays false through the
    // rest.
    bool ok = out.write (magic, sizeof (magic))
              && writeFloat64 (out, header.sampleRate)
              && writeInt32 (out, header.bitsPerSample)
              && writeInt32 (out, header.numChannels)
              && writeInt64 (out, header.lengthInSamples)
              && writeInt32 (out, header.blockSize)
              && writeInt32 (out, (int32_t) header.tables.size());

    for (const auto& table : header.tables)
    {
        ok = ok && writeInt32 (out, (int32_t) table.size());

        for (const auto& b : table)
            ok = ok && writeInt64 (out, b.offset) && writeInt64 (out, b.compressedSize) && writeInt64 (out, b.rawSize);
    }

    // An empty data section, from a length of 0, skips the write.
    ok = ok && (header.data.getSize() == 0 || out.write (header.data.getData(), header.data.getSize()));
    out.flush();

    // For a file stream, its status also has to report success for the result to be true.
    if (auto* file = dynamic_cast<juce::FileOutputStream*> (output))
        ok = ok && file->getStatus().wasOk();

    return ok;
}

} // namespace Kelo::Audio::Formats::TRZN
