#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>
#include <vector>

/** The system's own lossless audio format, extension ".trzn".

    Layout (little-endian): the five bytes "TRZN" and a zero; sampleRate float64;
    bitsPerSample int32 (16 or 24); numChannels int32; lengthInSamples int64 (per channel);
    blockSize int32; tableCount int32; then one block table per channel (int32 blockCount,
    then per block int64 offset into the data section, int64 compressedSize, int64 rawSize);
    then the data section: the compressed blocks of channel 0 in order, then those of
    channel 1, and so on.

    A block holds blockSize samples (the last of a channel fewer), delta coded into a raw block
    of 2 (16 bits, little-endian) or 3 (24 bits, big-endian) bytes per sample and compressed as
    one LZ4 block. Only the top 16 or 24 bits of JUCE's left-justified samples are stored. */
namespace Kelo::Audio::Formats::TRZN
{
constexpr int defaultBlockSize = 4096;

/** What a reader accepts. A file beyond these is refused, so that no field can make the reader
    allocate more than the file itself justifies. The writer refuses the same. */
constexpr int maxBlockSize = 1 << 20;
constexpr int maxChannels = 64;
constexpr int64_t maxLengthInSamples = 2147483647;

/** Bytes before the first block table. */
constexpr int fixedHeaderBytes = 37;
constexpr int blockRecordBytes = 24;

struct BlockInfo
{
    int64_t offset = 0;         // from the first byte of the data section
    int64_t compressedSize = 0;
    int64_t rawSize = 0;
};

using BlockTable = std::vector<BlockInfo>;

struct Header
{
    int64_t dataStart = 0; // stream position of the data section (reader only)
    double sampleRate = 0.0;
    int32_t bitsPerSample = 0;
    int32_t numChannels = 0;
    int64_t lengthInSamples = 0;
    int32_t blockSize = defaultBlockSize;
    std::vector<BlockTable> tables;
    juce::MemoryBlock data; // the compressed blocks while a file is written (writer only)
};

/** Bytes per sample in a raw block: 2 at 16 bits, 3 at 24; 0 for depths the format cannot
    hold. */
int rawBytesPerSample (int bitsPerSample) noexcept;

/** Samples in block k of a channel of length samples. */
int64_t samplesInBlock (int64_t length, int blockSize, int64_t k) noexcept;

/** Reads the header and block tables from the stream's present position, which counts as the
    start of the file, and checks every field before it is used: the magic, the rate, the
    depth, the channel, table and block counts against the length, and every block record
    against its block and, when the stream knows its length, against the data that is there.
    False for anything malformed or cut short; the stream position is then undefined. */
bool readHeader (juce::InputStream& in, Header& header);

/** Working storage of one reader or writer, reused from block to block; it only grows and
    keeps nothing a later block relies on. */
struct Cache
{
    std::vector<char> compressed;
    std::vector<uint8_t> raw;
};

/** Delta codes n left-justified samples into raw (n x rawBytesPerSample bytes). */
void buildRawBlock (const int* samples, int n, int bitsPerSample, uint8_t* raw) noexcept;

/** Undoes the delta coding of the first count values of a raw block and writes values
    first .. count - 1 as left-justified samples to dest[0 ..]. */
void decodeRawBlock (const uint8_t* raw, int bitsPerSample, int first, int count, int* dest) noexcept;

class Writer;

/** Compresses the block of n samples of channel c and appends it to the writer's data and its
    record to table c. False when nothing could be appended (no samples, a depth the format
    cannot hold, or the compressor failed). Called by the writer while it writes the file. */
bool encodeBlock (Writer& writer, int channel, const int* samples, int n);

class Format final : public juce::AudioFormat
{
public:
    Format();
    ~Format() override;

    juce::Array<int> getPossibleSampleRates() override;
    juce::Array<int> getPossibleBitDepths() override;
    bool canDoStereo() override;
    bool canDoMono() override;

    /** A reader when the stream starts with the magic and a header that passes every check.
        Otherwise none: the stream is deleted when deleteStreamIfOpeningFails is true, else it
        is left to the caller at its old position. */
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;

    /** A writer owning the stream, or none (and the stream stays the caller's) for a rate that
        is not above 0, a depth other than 16 or 24, or a channel count outside 1 to
        maxChannels. Metadata and quality are ignored. */
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream* streamToWriteTo, double sampleRateToUse,
                                              unsigned int numberOfChannels, int bitsPerSample,
                                              const juce::StringPairArray& metadataValues,
                                              int qualityOptionIndex) override;

    using juce::AudioFormat::createWriterFor;
};

/** Decodes the blocks a read touches, every time, from each block's first sample. One thread
    at a time per reader; readers share nothing. */
class Reader final : public juce::AudioFormatReader
{
public:
    Reader (juce::InputStream* stream, Header checkedHeader);
    ~Reader() override;

    /** Fills the requested range of every destination channel. Positions beyond the length
        read as 0. A block that cannot be read or decoded leaves zeros in its part of the
        range and makes the read return false; nothing outside the range is written. */
    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

    const Header& getHeader() const noexcept { return header; }

private:
    bool decodeBlock (int channel, int64_t block, int first, int count, int* dest);

    Header header;
    Cache cache;
};

/** Collects every sample in memory; the file is written in one pass by finish, or by the
    destructor when finish was not called. */
class Writer final : public juce::AudioFormatWriter
{
public:
    Writer (juce::OutputStream* stream, double sampleRate, int numChannels, int bitsPerSample);

    /** Writes the file unless finish has run. */
    ~Writer() override;

    /** Appends numSamples of every channel. A channel without data (the array ends early or
        holds a null pointer) is written as silence. Refused, with nothing appended, when the
        length would pass maxLengthInSamples, memory runs out, or the file was finished. */
    bool write (const int** samplesToWrite, int numSamples) override;

    /** Writes the whole file and frees the collected samples. True when every byte reached
        the stream; false when encoding or a stream write failed. Later calls return the same
        result and write nothing. */
    bool finish();

private:
    friend bool encodeBlock (Writer&, int, const int*, int);

    bool writeFile();

    std::vector<std::vector<int32_t>> channelData;
    Header header;
    Cache cache;
    bool finished = false;
    bool finishResult = false;
};

} // namespace Kelo::Audio::Formats::TRZN
