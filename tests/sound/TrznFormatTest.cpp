// The TRZN writer's exact bytes, lossless round trips, block-wise reads, and the reader's
// refusal of malformed files.
#include "TrznTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace Kelo::Audio::Formats;
using namespace Kelo::Test;

namespace
{
// Copies the block's bytes so whole files can be compared with EXPECT_EQ.
std::vector<uint8_t> bytesOf (const juce::MemoryBlock& block)
{
    const auto* p = static_cast<const uint8_t*> (block.getData());
    return { p, p + block.getSize() };
}

// Lowest byte first: 7 over 8 bytes gives 07 followed by seven zero bytes.
void appendLE (std::vector<uint8_t>& v, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        v.push_back ((uint8_t) (value >> (8 * i)));
}

/** The reader keeps its own copy of the bytes, so the file may be a temporary. */
std::unique_ptr<juce::AudioFormatReader> open (const void* data, size_t size)
{
    TRZN::Format format;
    // Because deleteStreamIfOpeningFails is true, the stream is freed even if the format refuses
    // the data.
    return std::unique_ptr<juce::AudioFormatReader> (
        format.createReaderFor (new juce::MemoryInputStream (data, size, true), true));
}

std::unique_ptr<juce::AudioFormatReader> open (const juce::MemoryBlock& file)
{
    return open (file.getData(), file.getSize());
}

std::unique_ptr<juce::AudioFormatReader> open (const std::vector<uint8_t>& file)
{
    return open (file.data(), file.size());
}

/** Reads n samples of every channel from start; false when the read reported failure. */
bool readAll (juce::AudioFormatReader& reader, juce::int64 start, int n, Channels& out)
{
    out.assign (reader.numChannels, std::vector<int> ((size_t) std::max (n, 0), 0x7777));
    std::vector<int*> pointers;
    for (auto& c : out)
        pointers.push_back (c.data());
    pointers.push_back (nullptr);
    return reader.read (pointers.data(), (int) out.size(), start, n, false);
}

/** The fixed part of a file as the writer lays it out, up to and including the table count. */
std::vector<uint8_t> fixedHeader (uint64_t rateBits, int bits, int channels, uint64_t length)
{
    // The fixed header is a 5-byte magic with its trailing zero, 8 bytes of rate, then 4 of bits,
    // 4 of channels, 8 of length, a block size of 4096 and a table count equal to the channel
    // count: 37 bytes in all.
    std::vector<uint8_t> v = { 'T', 'R', 'Z', 'N', 0 };
    appendLE (v, rateBits, 8);
    appendLE (v, (uint64_t) bits, 4);
    appendLE (v, (uint64_t) channels, 4);
    appendLE (v, length, 8);
    appendLE (v, 4096, 4);
    appendLE (v, (uint64_t) channels, 4);
    return v;
}

// The 8-byte rate fields for 44100 and 48000. The NaN and infinity cases below show the field
// holds a double's bits.
constexpr uint64_t rate44100 = 0x40E5888000000000ull, rate48000 = 0x40E7700000000000ull;

const TRZN::Header& headerOf (juce::AudioFormatReader& reader)
{
    // A reference dynamic_cast throws std::bad_cast if the reader is not a TRZN reader.
    return dynamic_cast<TRZN::Reader&> (reader).getHeader();
}
} // namespace

//==============================================================================
TEST (TrznWriter, WritesTheExactBytesOfASmallMono16BitFile)
{
    // Top halves 1234, 1235, 1233 (hexadecimal): raw 34 12 | 01 00 | FE FF. Six bytes are
    // below LZ4's shortest match, so the block is one literal run: token 0x60 and the bytes.
    const Channels samples = { { 0x1234abcd, 0x12350001, 0x1233ffff } };
    auto expected = fixedHeader (rate44100, 16, 1, 3);
    // Each table starts with a 4-byte block count, and each block then has three 8-byte fields:
    // offset, compressed size and raw size. Here there is one block at offset 0, 7 bytes
    // compressed and 6 raw: 3 samples × 2 bytes.
    appendLE (expected, 1, 4); // blocks of channel 0
    appendLE (expected, 0, 8);
    appendLE (expected, 7, 8);
    appendLE (expected, 6, 8);
    for (uint8_t b : { 0x60, 0x34, 0x12, 0x01, 0x00, 0xFE, 0xFF })
        expected.push_back (b);

    EXPECT_EQ (bytesOf (writeTrzn (16, samples)), expected);
}

TEST (TrznWriter, WritesTheExactBytesOfASmallStereo24BitFile)
{
    // Channel 0, top three bytes 12 34 56 then 12 34 57: raw 12 34 56 | 00 00 01 (big-endian).
    // Channel 1, FF FF FF then 00 00 00: the delta wraps to 00 00 01.
    const Channels samples = { { 0x12345600, 0x123457ff }, { (int) 0xffffff00, 0x0000007f } };
    auto expected = fixedHeader (rate48000, 24, 2, 2);
    // Channel 1's only block starts at offset 7, right after channel 0's 7 compressed bytes. Both
    // hold 2 samples × 3 bytes = 6 raw bytes.
    for (uint64_t offset : { 0, 7 })
    {
        appendLE (expected, 1, 4);
        appendLE (expected, offset, 8);
        appendLE (expected, 7, 8);
        appendLE (expected, 6, 8);
    }
    for (uint8_t b : { 0x60, 0x12, 0x34, 0x56, 0x00, 0x00, 0x01, 0x60, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01 })
        expected.push_back (b);

    EXPECT_EQ (bytesOf (writeTrzn (24, samples, 48000.0)), expected);
}

TEST (TrznWriter, WriterWithoutSamplesWritesHeaderAndEmptyTables)
{
    auto expected = fixedHeader (rate44100, 16, 2, 0);
    // Zero samples give each channel's table a block count of 0 and no data.
    appendLE (expected, 0, 4);
    appendLE (expected, 0, 4);

    EXPECT_EQ (bytesOf (writeTrzn (16, { {}, {} })), expected);
}

TEST (TrznWriter, BlocksAreLaidOutChannelByChannelWithChainedOffsets)
{
    const auto file = writeTrzn (16, randomChannels (2, 10000, 3));
    auto reader = open (file);
    ASSERT_NE (reader, nullptr);
    const auto& h = headerOf (*reader);

    ASSERT_EQ (h.tables.size(), 2u);
    int64_t expectedOffset = 0;
    for (const auto& table : h.tables)
    {
        // 10000 samples: 4096, 4096 and 1808.
        ASSERT_EQ (table.size(), 3u);
        // Raw size is samples × 2 bytes at 16 bits: 4096 × 2 = 8192 and 1808 × 2 = 3616.
        EXPECT_EQ (table[0].rawSize, 8192);
        EXPECT_EQ (table[1].rawSize, 8192);
        EXPECT_EQ (table[2].rawSize, 3616);

        // Offsets run on across tables, so channel 1's first offset is the sum of channel 0's
        // compressed sizes.
        for (const auto& b : table)
        {
            EXPECT_EQ (b.offset, expectedOffset);
            expectedOffset += b.compressedSize;
        }
    }
    // The last block ends exactly at the end of the file, with no padding.
    EXPECT_EQ (h.dataStart + expectedOffset, (int64_t) file.getSize());
}

//==============================================================================
TEST (TrznFormat, RoundTripsKeepTheStoredBitsExactly)
{
    for (int bits : { 16, 24 })
    {
        for (int channels : { 1, 2 })
        {
            // Lengths around the 4096-sample block: empty, one short, exact, one over, and 12289 =
            // 3 × 4096 + 1.
            for (int length : { 0, 1, 4095, 4096, 4097, 12289 })
            {
                SCOPED_TRACE (testing::Message() << bits << " bits, " << channels << " channels, " << length << " samples");
                // The seed is different for every combination of bits, channels and length.
                const auto samples = randomChannels (channels, length, bits * 100000 + channels * 10000 + length);
                auto reader = open (writeTrzn (bits, samples, 96000.0));
                ASSERT_NE (reader, nullptr);
                EXPECT_EQ (reader->sampleRate, 96000.0);
                EXPECT_EQ ((int) reader->bitsPerSample, bits);
                EXPECT_EQ ((int) reader->numChannels, channels);
                EXPECT_EQ (reader->lengthInSamples, length);
                EXPECT_FALSE (reader->usesFloatingPointData);

                Channels back;
                ASSERT_TRUE (readAll (*reader, 0, length, back));
                // keptBits gives the expected samples: only the top 16 or 24 bits are kept by the
                // format.
                EXPECT_EQ (back, keptBits (samples, bits));
            }
        }
    }
}

TEST (TrznFormat, ExtremeSamplesAndWrappingDeltasSurvive)
{
    // 7FFF to 8000 in the top half is a delta of +1 that wraps to the most negative sample.
    const Channels samples = { { 0x7fff0000, (int) 0x80000000, 0x7fffffff, (int) 0x80000000, 0, -1, 0x00010000 } };
    for (int bits : { 16, 24 })
    {
        auto reader = open (writeTrzn (bits, samples));
        Channels back;
        ASSERT_TRUE (readAll (*reader, 0, 7, back));
        EXPECT_EQ (back, keptBits (samples, bits)) << bits;
    }
}

TEST (TrznFormat, ReadsOfPartsDeliverTheRightSamplesToTheRightPlaces)
{
    const auto samples = randomChannels (2, 10000, 11);
    const auto kept = keptBits (samples, 16);
    auto reader = open (writeTrzn (16, samples));

    struct Case
    {
        juce::int64 start;
        int n;
    };

    // Inside block 0; across blocks 0 and 1; across all three; the last sample; running past
    // the end (zeros there); starting before 0 (zeros there); wholly past the end.
    const Case cases[] = { { 100, 100 }, { 4000, 200 }, { 4090, 4200 }, { 9999, 1 }, { 9990, 30 }, { -5, 10 }, { 10005, 8 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "start " << c.start << ", " << c.n << " samples");
        Channels back;
        ASSERT_TRUE (readAll (*reader, c.start, c.n, back));

        for (size_t ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < c.n; ++i)
            {
                const auto pos = c.start + i;
                // Positions outside 0..9999 must come back as zero.
                const int expected = pos >= 0 && pos < 10000 ? kept[ch][(size_t) pos] : 0;
                ASSERT_EQ (back[ch][(size_t) i], expected) << i;
            }
        }
    }
}

TEST (TrznFormat, DecodingFromAnyPositionGivesWhatAFullDecodeGivesThere)
{
    // Reads starting inside a block decode the deltas before their first sample without
    // storing them; vector and scalar steps meet at every alignment.
    juce::Random random (3);
    // 192 random bytes: enough for 64 samples at 24 bits (3 bytes each), and more than the 128
    // needed at 16 bits.
    std::vector<uint8_t> raw (3 * 64);
    for (auto& b : raw)
        b = (uint8_t) random.nextInt (256);

    for (int bits : { 16, 24 })
    {
        std::vector<int> full (64);
        // Decodes samples 0 to 63 in one call. That result is the reference for every partial
        // decode.
        TRZN::decodeRawBlock (raw.data(), bits, 0, 64, full.data());

        for (int first = 0; first <= 20; ++first)
        {
            for (int count = first; count <= 64; ++count)
            {
                // count - first samples plus one sentinel slot. The sentinel must survive, which
                // shows the decoder writes nothing past its range.
                std::vector<int> part ((size_t) (count - first) + 1, 0x5a5a5a5a);
                TRZN::decodeRawBlock (raw.data(), bits, first, count, part.data());
                ASSERT_TRUE (std::equal (part.begin(), part.end() - 1, full.begin() + first)) << bits << " " << first << " " << count;
                ASSERT_EQ (part.back(), 0x5a5a5a5a) << "nothing written past count - first";
            }
        }
    }
}

TEST (TrznFormat, FloatBuffersReadTheTopBitsScaledToPlusMinusOne)
{
    // Half and minus half of full scale, in the top bits.
    const Channels samples = { { 0x40000000, (int) 0xc0000000, 0 } };
    auto reader = open (writeTrzn (24, samples));
    juce::AudioBuffer<float> buffer (2, 3);
    // Reads 3 samples into the 2-channel buffer from position 0, using the reader's left and right
    // channels.
    ASSERT_TRUE (reader->read (&buffer, 0, 3, 0, true, true));
    EXPECT_NEAR (buffer.getSample (0, 0), 0.5f, 1.0e-6f);
    EXPECT_NEAR (buffer.getSample (0, 1), -0.5f, 1.0e-6f);
    EXPECT_EQ (buffer.getSample (1, 1), buffer.getSample (0, 1)) << "mono fills both channels";
}

TEST (TrznFormat, ReadingOneChannelOfAStereoFileDecodesOnlyItsTable)
{
    // Channel 1's data is destroyed: a read of channel 0 alone still succeeds.
    const auto samples = randomChannels (2, 5000, 5);
    auto file = writeTrzn (16, samples);
    auto reader = open (file);
    const auto& table1 = headerOf (*reader).tables[1];
    auto* bytes = static_cast<char*> (file.getData());
    // Overwrites channel 1's first compressed block with 0xEE bytes.
    std::memset (bytes + headerOf (*reader).dataStart + table1[0].offset, 0xEE, (size_t) table1[0].compressedSize);

    // The earlier reader keeps its own copy of the bytes, so the damage is only visible to a
    // reader opened again.
    reader = open (file);
    std::vector<int> channel0 (5000);
    // A null pointer for channel 1 asks for channel 0 alone.
    int* dest[] = { channel0.data(), nullptr };
    EXPECT_TRUE (reader->read (dest, 1, 0, 5000, false));
    EXPECT_EQ (channel0, keptBits (samples, 16)[0]);
}

//==============================================================================
TEST (TrznFormat, WriterRefusesWhatTheFormatCannotStore)
{
    struct Case
    {
        const char* name;
        double rate;
        unsigned int channels;
        int bits;
    };

    const Case cases[] = {
        { "8 bits", 44100.0, 2, 8 },
        { "32 bits", 44100.0, 2, 32 },
        { "0 bits", 44100.0, 2, 0 },
        { "no channel", 44100.0, 0, 16 },
        { "more channels than a reader accepts", 44100.0, (unsigned int) TRZN::maxChannels + 1, 16 },
        { "rate 0", 0.0, 2, 16 },
        { "negative rate", -44100.0, 2, 16 },
        { "NaN rate", std::numeric_limits<double>::quiet_NaN(), 2, 16 },
        { "infinite rate", std::numeric_limits<double>::infinity(), 2, 24 },
    };

    TRZN::Format format;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::MemoryOutputStream stream;
        // The stream lives on the stack. The test passes only if no writer is created, so the
        // stream is never taken over.
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (&stream, c.rate, c.channels, c.bits, {}, 0));
        EXPECT_EQ (writer, nullptr);
        EXPECT_EQ (stream.getDataSize(), 0u); // and the stream is still the caller's
    }
}

TEST (TrznFormat, WriterRefusesLengthsBeyondTheFormatLimitAndKeepsWhatItHas)
{
    juce::MemoryBlock file;
    TRZN::Format format;
    // The false argument makes the stream replace the block's contents rather than append to them.
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::MemoryOutputStream (file, false), 44100.0, 1, 16, {}, 0));

    const int first[] = { 0x10000, 0x20000 };
    const int* channels[] = { first, nullptr };
    ASSERT_TRUE (writer->write (channels, 2));
    // Checked before any sample is touched, so the pointer is never read past the two.
    EXPECT_FALSE (writer->write (channels, std::numeric_limits<int>::max()));
    EXPECT_FALSE (writer->write (channels, -1));
    // Destroying the writer writes the file into the block. The reader then sees only the two
    // accepted samples.
    writer.reset();

    auto reader = open (file);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, 2);
}

TEST (TrznFormat, ChannelsMissingFromTheWrittenArrayAreSilent)
{
    const std::vector<int> left (5000, 0x12340000);
    juce::MemoryBlock file;
    {
        TRZN::Format format;
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::MemoryOutputStream (file, false), 44100.0, 2, 16, {}, 0));
        // The array holds a pointer for channel 0 only. Channel 1's null pointer must read back as
        // 5000 zeros.
        const int* channels[] = { left.data(), nullptr };
        ASSERT_TRUE (writer->write (channels, 5000));
    }

    Channels back;
    ASSERT_TRUE (readAll (*open (file), 0, 5000, back));
    EXPECT_EQ (back[0], left);
    EXPECT_EQ (back[1], std::vector<int> (5000, 0));
}

namespace
{
/** A stream whose writes fail once limit bytes have gone through. */
class FailingStream final : public juce::OutputStream
{
public:
    explicit FailingStream (size_t byteLimit) : limit (byteLimit) {}
    void flush() override {}
    // Refuses to seek, so any attempt to go back and patch earlier bytes fails.
    bool setPosition (juce::int64) override { return false; }
    juce::int64 getPosition() override { return (juce::int64) written; }
    bool write (const void*, size_t n) override
    {
        // A write that would cross the limit fails as a whole and counts nothing. With a limit of
        // 0, the first non-empty write fails.
        if (written + n > limit)
            return false;
        written += n;
        return true;
    }

private:
    size_t limit, written = 0;
};
} // namespace

TEST (TrznFormat, FinishReportsAFailedWriteAndNothingIsWrittenAfterIt)
{
    // 0 fails at the first byte, 20 falls inside the 37-byte fixed header, and 60 falls after it,
    // in the first block record.
    for (size_t limit : { (size_t) 0, (size_t) 20, (size_t) 60 })
    {
        SCOPED_TRACE (limit);
        TRZN::Format format;
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new FailingStream (limit), 44100.0, 1, 16, {}, 0));
        const auto samples = randomChannels (1, 100, 1);
        const int* channels[] = { samples[0].data(), nullptr };
        // Writing samples succeeds whatever the limit. The stream failure only shows up at finish.
        ASSERT_TRUE (writer->write (channels, 100));

        auto& trzn = dynamic_cast<TRZN::Writer&> (*writer);
        EXPECT_FALSE (trzn.finish());
        EXPECT_FALSE (trzn.finish()) << "the result stays";
        EXPECT_FALSE (writer->write (channels, 100));
    }

    juce::MemoryBlock file;
    TRZN::Format format;
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::MemoryOutputStream (file, false), 44100.0, 1, 24, {}, 0));
    // A writer with no samples on a working stream finishes with success.
    EXPECT_TRUE (dynamic_cast<TRZN::Writer&> (*writer).finish());
}

//==============================================================================
namespace
{
/** A valid stereo 16-bit file of 5000 samples (two blocks per channel) to break. */
std::vector<uint8_t> validFile()
{
    // Stereo, 16 bits, 5000 samples per channel from seed 9: blocks of 4096 and 904 samples.
    return bytesOf (writeTrzn (16, randomChannels (2, 5000, 9)));
}

// Overwrites in place, lowest byte first. The file must already reach at + bytes.
void putLE (std::vector<uint8_t>& file, size_t at, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        file[at + (size_t) i] = (uint8_t) (value >> (8 * i));
}

// Byte positions in a stereo file with two blocks per channel.
constexpr size_t atRate = 5, atBits = 13, atChannels = 17, atLength = 21, atBlockSize = 29, atTables = 33;
constexpr size_t atTable0 = 37;
// Table 0's block count is at 37, and its two 24-byte records are at 41 and 65.
constexpr size_t atRecord0 = atTable0 + 4, atRecord1 = atRecord0 + 24;
// Table 1 starts at 89, after channel 0's two records.
constexpr size_t atTable1 = atRecord1 + 24;
} // namespace

TEST (TrznReader, RefusesMalformedHeadersAndLeavesTheStreamWhereItWas)
{
    struct Case
    {
        const char* name;
        std::function<void (std::vector<uint8_t>&)> breakFile;
    };

    const double nan = std::numeric_limits<double>::quiet_NaN();
    uint64_t nanBits = 0, infBits = 0;
    // Copies the bits of NaN and infinity so they can be written into the rate field.
    std::memcpy (&nanBits, &nan, 8);
    const double inf = std::numeric_limits<double>::infinity();
    std::memcpy (&infBits, &inf, 8);

    const std::vector<Case> cases = {
        { "magic without its zero byte", [] (auto& f) { f[4] = 'X'; } },
        { "magic in lower case", [] (auto& f) { f[0] = 't'; } },
        { "only the magic", [] (auto& f) { f.resize (5); } },
        { "empty", [] (auto& f) { f.clear(); } },
        { "rate 0", [] (auto& f) { putLE (f, atRate, 0, 8); } },
        { "negative rate", [] (auto& f) { putLE (f, atRate, 0xC0E5888000000000ull, 8); } },
        { "NaN rate", [=] (auto& f) { putLE (f, atRate, nanBits, 8); } },
        { "infinite rate", [=] (auto& f) { putLE (f, atRate, infBits, 8); } },
        { "8 bits", [] (auto& f) { putLE (f, atBits, 8, 4); } },
        { "32 bits", [] (auto& f) { putLE (f, atBits, 32, 4); } },
        { "no channel", [] (auto& f) { putLE (f, atChannels, 0, 4); } },
        { "negative channels", [] (auto& f) { putLE (f, atChannels, 0xffffffff, 4); } },
        { "65 channels", [] (auto& f) { putLE (f, atChannels, 65, 4); putLE (f, atTables, 65, 4); } },
        { "negative length", [] (auto& f) { putLE (f, atLength, ~0ull, 8); } },
        { "length beyond 2^31 - 1", [] (auto& f) { putLE (f, atLength, 0x80000000ull, 8); } },
        { "length longer than the blocks", [] (auto& f) { putLE (f, atLength, 9000, 8); } },
        { "length shorter than the blocks", [] (auto& f) { putLE (f, atLength, 4000, 8); } },
        { "block size 0", [] (auto& f) { putLE (f, atBlockSize, 0, 4); } },
        { "negative block size", [] (auto& f) { putLE (f, atBlockSize, 0xfffff000, 4); } },
        { "huge block size", [] (auto& f) { putLE (f, atBlockSize, 0x7fffffff, 4); } },
        { "fewer tables than channels", [] (auto& f) { putLE (f, atTables, 1, 4); } },
        { "more tables than channels", [] (auto& f) { putLE (f, atTables, 3, 4); } },
        { "negative table count", [] (auto& f) { putLE (f, atTables, 0x80000000, 4); } },
        { "a table with a block missing", [] (auto& f) { putLE (f, atTable0, 1, 4); } },
        { "a table with a huge block count", [] (auto& f) { putLE (f, atTable1, 0x7fffffff, 4); } },
        { "negative offset", [] (auto& f) { putLE (f, atRecord1, ~0ull, 8); } },
        { "offset past the data", [] (auto& f) { putLE (f, atRecord1, 1ull << 40, 8); } },
        { "offset near the 64-bit limit", [] (auto& f) { putLE (f, atRecord1, 0x7ffffffffffffff0ull, 8); } },
        { "block running past the end of the file", [] (auto& f) { f.resize (f.size() - 1); } },
        { "compressed size 0", [] (auto& f) { putLE (f, atRecord0 + 8, 0, 8); } },
        { "negative compressed size", [] (auto& f) { putLE (f, atRecord0 + 8, ~0ull, 8); } },
        { "compressed size beyond what LZ4 can make of the block", [] (auto& f) { putLE (f, atRecord0 + 8, 9000, 8); } },
        { "raw size 0", [] (auto& f) { putLE (f, atRecord0 + 16, 0, 8); } },
        { "raw size other than the block's samples", [] (auto& f) { putLE (f, atRecord1 + 16, 8192, 8); } },
        { "raw size of the 24-bit layout", [] (auto& f) { putLE (f, atRecord0 + 16, 12288, 8); } },
        { "tables cut short", [] (auto& f) { f.resize (atRecord1 + 10); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto file = validFile();
        // The unbroken file has to open, so each refusal comes from the break alone.
        ASSERT_NE (open (file), nullptr);
        c.breakFile (file);

        EXPECT_EQ (open (file), nullptr);

        // Without deleting: the stream is the caller's again, at its old position.
        juce::MemoryInputStream stream (file.data(), file.size(), false);
        // Starts at 3, or at the file's end when the file is shorter, so a reader that rewinds to
        // 0 or leaves the stream moved is caught.
        stream.setPosition (std::min<juce::int64> (3, (juce::int64) file.size()));
        const auto before = stream.getPosition();
        TRZN::Format format;
        EXPECT_EQ (format.createReaderFor (&stream, false), nullptr);
        EXPECT_EQ (stream.getPosition(), before);

        UnknownLengthStream unknown (file.data(), file.size());
        // Cases with "past" in the name can only be found by checking against the stream length,
        // so the unknown-length stream skips them.
        const bool dataCheckNeedsLength = juce::String (c.name).contains ("past");
        if (! dataCheckNeedsLength)
        {
            EXPECT_EQ (format.createReaderFor (&unknown, false), nullptr) << "unknown length";
        }
    }
}

TEST (TrznReader, EveryTruncationOfAFileIsRefused)
{
    const auto file = validFile();
    // Every shorter prefix, from 0 bytes to one byte short of the file, must be refused.
    for (size_t size = 0; size < file.size(); ++size)
        ASSERT_EQ (open (file.data(), size), nullptr) << size;
}

TEST (TrznReader, UndecodableBlocksReadAsZerosAndTheReadFails)
{
    struct Case
    {
        const char* name;
        std::function<void (std::vector<uint8_t>& file, const TRZN::Header&)> breakData;
    };

    const std::vector<Case> cases = {
        { "garbage compressed bytes", [] (auto& f, const TRZN::Header& h) {
             // Overwrites channel 0's second block with the pattern i × 37, leaving its size as it
             // was.
             for (int64_t i = 0; i < h.tables[0][1].compressedSize; ++i)
                 f[(size_t) (h.dataStart + h.tables[0][1].offset + i)] = (uint8_t) (i * 37);
         } },
        { "a block that decodes to fewer bytes", [] (auto& f, const TRZN::Header& h) {
             // An LZ4 block of a single literal: valid LZ4, one byte long.
             const auto at = (size_t) (h.dataStart + h.tables[0][1].offset);
             // Token 0x10 means one literal and no match, and 0xAB is that literal. The rest of
             // the block is zeroed and the file keeps its length, so later offsets stay valid.
             f[at] = 0x10;
             f[at + 1] = 0xAB;
             f.erase (f.begin() + (long) at + 2, f.begin() + (long) (at + (size_t) h.tables[0][1].compressedSize));
             f.insert (f.begin() + (long) at + 2, (size_t) h.tables[0][1].compressedSize - 2, 0);
         } },
    };

    const auto samples = randomChannels (2, 5000, 9);
    const auto kept = keptBits (samples, 16);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto file = bytesOf (writeTrzn (16, samples));
        // The header comes from a short-lived reader of the undamaged file, before the bytes are
        // broken.
        c.breakData (file, headerOf (*open (file)));

        auto reader = open (file);
        ASSERT_NE (reader, nullptr) << "the header is intact";

        Channels back;
        // 4000 to 4999 spans two blocks: 4000 to 4095 (96 samples) of block 0, then block 1.
        EXPECT_FALSE (readAll (*reader, 4000, 1000, back));
        for (int i = 0; i < 1000; ++i)
        {
            // Block 0 of channel 0 and all of channel 1 are fine; block 1 of channel 0 is zero.
            ASSERT_EQ (back[0][(size_t) i], i < 96 ? kept[0][(size_t) (4000 + i)] : 0) << i;
            ASSERT_EQ (back[1][(size_t) i], kept[1][(size_t) (4000 + i)]) << i;
        }
    }
}

TEST (TrznReader, StreamWithoutLengthThatEndsEarlyFailsTheReadWithZeros)
{
    auto file = validFile();
    // Cutting 40 bytes removes the tail of the last stored block, which is channel 1's second.
    file.resize (file.size() - 40); // the last block of channel 1 loses its tail

    UnknownLengthStream* stream = new UnknownLengthStream (file.data(), file.size());
    TRZN::Format format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream, true));
    ASSERT_NE (reader, nullptr);

    Channels back;
    // 4096 to 4999 covers exactly block 1 of each channel: 904 samples.
    EXPECT_FALSE (readAll (*reader, 4096, 904, back));
    EXPECT_EQ (back[1], std::vector<int> (904, 0));
    // The same seed regenerates validFile's samples.
    const auto kept = keptBits (randomChannels (2, 5000, 9), 16);
    EXPECT_EQ (back[0], std::vector<int> (kept[0].begin() + 4096, kept[0].end()));
}

TEST (TrznReader, FormatDescribesItself)
{
    TRZN::Format format;
    EXPECT_EQ (format.getFormatName(), "TRZN");
    EXPECT_EQ (format.getFileExtensions(), juce::StringArray (".trzn"));
    // The extension is matched without regard to case.
    EXPECT_TRUE (format.canHandleFile (juce::File ("/x/take.TRZN")));
    // Only the final extension counts, so .trzn.wav is refused.
    EXPECT_FALSE (format.canHandleFile (juce::File ("/x/take.trzn.wav")));
    EXPECT_EQ (format.getPossibleSampleRates(), juce::Array<int> ({ 44100, 48000, 88200, 96000 }));
    EXPECT_TRUE (format.canDoMono() && format.canDoStereo());
}
