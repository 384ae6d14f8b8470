/*
 * Converts between JUCE's left-justified integer samples and the compressed blocks of the TRZN
 * format. On the write side, buildRawBlock delta codes a block and encodeBlock compresses it with
 * LZ4 into the Writer's data and table. On the read side, readSamples maps a sample range onto
 * blocks, decodeBlock seeks, reads and decompresses each one, and decodeRawBlock sums its deltas
 * back into samples. Each value depends on every delta before it in its block, so decoding always
 * sums from the block's first value; the Cache buffers are resized and reused for each block.
 */
#include "sound/formats/TRZN.h"

#include <lz4.h>

#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
#endif

namespace Kelo::Audio::Formats::TRZN
{
// Deltas are taken on the unsigned top bits, so they wrap modulo 2^16 or 2^24 without any
// signed overflow.
void buildRawBlock (const int* samples, int n, int bitsPerSample, uint8_t* raw) noexcept
{
    if (n <= 0)
        return;

    if (bitsPerSample == 16)
    {
        // Each block starts from 0, so its first delta is its first value, and blocks decode
        // independently of each other.
        uint32_t previous = 0;

        for (int i = 0; i < n; ++i)
        {
            // Takes the top 16 bits as unsigned: 0x12340000 gives 0x1234 and 0xFFFF0000 gives
            // 0xFFFF. Values 0x0010 and then 0x0013 store the deltas 0x0010 and 0x0003.
            const uint32_t v = (uint32_t) samples[i] >> 16;
            const uint32_t d = (v - previous) & 0xffffu;
            raw[2 * i] = (uint8_t) d;
            raw[2 * i + 1] = (uint8_t) (d >> 8);
            previous = v;
        }
    }
    else if (bitsPerSample == 24)
    {
        uint32_t previous = 0;

        for (int i = 0; i < n; ++i)
        {
            const uint32_t u = (uint32_t) samples[i] >> 8;
            const uint32_t d = (u - previous) & 0xffffffu;
            // 24-bit deltas are stored most significant byte first, unlike the 16-bit ones; read24
            // and the quick load in decodeRawBlock read them in the same order.
            raw[3 * i] = (uint8_t) (d >> 16);
            raw[3 * i + 1] = (uint8_t) (d >> 8);
            raw[3 * i + 2] = (uint8_t) d;
            previous = u;
        }
    }
}

namespace
{
uint32_t read16 (const uint8_t* p) noexcept
{
    // Little-endian, matching buildRawBlock's 16-bit order.
    return (uint32_t) p[0] | ((uint32_t) p[1] << 8);
}

uint32_t read24 (const uint8_t* p) noexcept
{
    // Big-endian, matching buildRawBlock's 24-bit order.
    return ((uint32_t) p[0] << 16) | ((uint32_t) p[1] << 8) | (uint32_t) p[2];
}

#if defined(__SSE2__) || defined(_M_X64)
/** Eight 16-bit deltas at a time: a prefix sum inside the vector plus the running value, then
    widened into the top halves of 32-bit samples. */
void decode16Vector (const uint8_t* raw, int count, int* dest, uint32_t v) noexcept
{
    const __m128i zero = _mm_setzero_si128();
    // Only the low 16 bits of v matter, because lane sums wrap modulo 2^16 just as the stored
    // deltas do.
    __m128i carry = _mm_set1_epi16 ((short) v);
    int i = 0;

    for (; i + 8 <= count; i += 8)
    {
        __m128i x = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (raw + 2 * i));
        // Three shift-and-add steps, by 1, 2 and 4 lanes, form the prefix sum of eight lanes.
        // Eight deltas of 1 become 1,2,2,2,2,2,2,2, then 1,2,3,4,4,4,4,4, then 1 to 8.
        x = _mm_add_epi16 (x, _mm_slli_si128 (x, 2));
        x = _mm_add_epi16 (x, _mm_slli_si128 (x, 4));
        x = _mm_add_epi16 (x, _mm_slli_si128 (x, 8));
        // Adding the broadcast running value continues the sum from the previous group, or from
        // the deltas summed before first.
        x = _mm_add_epi16 (x, carry);
        // Putting a zero below each 16-bit value yields 32-bit lanes of value << 16, which is the
        // left-justified sample.
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (dest + i), _mm_unpacklo_epi16 (zero, x));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (dest + i + 4), _mm_unpackhi_epi16 (zero, x));
        // Lane 7 holds the running total; it is copied to all eight lanes to carry into the next
        // group.
        const __m128i last = _mm_shufflehi_epi16 (x, 0xff);
        carry = _mm_unpackhi_epi64 (last, last);
    }

    // Lane 0 of carry holds the running value whether or not the vector loop ran; the remaining
    // values are done one at a time.
    v = (uint32_t) (uint16_t) _mm_extract_epi16 (carry, 0);

    for (; i < count; ++i)
    {
        v += read16 (raw + 2 * i);
        dest[i] = (int) (v << 16);
    }
}
#endif
} // namespace

void decodeRawBlock (const uint8_t* raw, int bitsPerSample, int first, int count, int* dest) noexcept
{
    // The running sum is kept unmasked: shifting it into the top bits drops whatever wrapped
    // past 16 or 24 bits. Values before first are summed but not stored.
    uint32_t v = 0;

    if (bitsPerSample == 16)
    {
        // The deltas before first are still summed, since each value is the sum of every delta
        // before it in the block.
        for (int i = 0; i < first; ++i)
            v += read16 (raw + 2 * i);

       #if defined(__SSE2__) || defined(_M_X64)
        // The vector routine writes from dest[0] and starts from the sum of the skipped deltas.
        if (count > first)
            decode16Vector (raw + 2 * first, count - first, dest, v);
       #else
        for (int i = first; i < count; ++i)
        {
            v += read16 (raw + 2 * i);
            dest[i - first] = (int) (v << 16);
        }
       #endif
    }
    else if (bitsPerSample == 24)
    {
        // One four-byte big-endian load per value; the last value is read byte by byte, since
        // its fourth byte would lie past the block.
        const auto quick = [raw] (int i) { return (uint32_t) juce::ByteOrder::bigEndianInt (raw + 3 * i) >> 8; };
        const int last = count - 1;

        // readSamples passes first <= count - 1, so this sums exactly the first deltas; the min
        // keeps the four-byte load away from the final value.
        for (int i = 0; i < std::min (first, last); ++i)
            v += quick (i);

        // Values first to count - 2 use the four-byte load; the shift by 8 in quick drops the
        // fourth byte, which belongs to the next value.
        for (int i = first; i < last; ++i)
        {
            v += quick (i);
            dest[i - first] = (int) (v << 8);
        }

        // With count = 0, last is -1 and nothing is stored.
        if (first < count)
            dest[last - first] = (int) ((v + read24 (raw + 3 * last)) << 8);
    }
}

bool encodeBlock (Writer& writer, int channel, const int* samples, int n)
{
    auto& header = writer.header;
    const int bytesPerSample = rawBytesPerSample (header.bitsPerSample);

    // Refusing n above maxBlockSize keeps rawSize at most 3 x 2^20, inside an int and within LZ4's
    // limits.
    if (n <= 0 || n > maxBlockSize || bytesPerSample == 0 || channel < 0 || channel >= (int) header.tables.size())
        return false;

    auto& cache = writer.cache;
    const int rawSize = n * bytesPerSample;
    cache.raw.resize ((size_t) rawSize);
    buildRawBlock (samples, n, header.bitsPerSample, cache.raw.data());

    // Sized to LZ4's worst case, so the compressed output of any input fits.
    cache.compressed.resize ((size_t) LZ4_compressBound (rawSize));
    const int compressedSize = LZ4_compress_default (reinterpret_cast<const char*> (cache.raw.data()), cache.compressed.data(),
                                                     rawSize, (int) cache.compressed.size());
    if (compressedSize <= 0)
        return false;

    // The offset is the data's size before this append, so it counts from the start of the data
    // section. This matches the layout only because writeFile encodes the blocks in file order.
    header.tables[(size_t) channel].push_back ({ (int64_t) header.data.getSize(), compressedSize, rawSize });
    header.data.append (cache.compressed.data(), (size_t) compressedSize);
    return true;
}

//==============================================================================
bool Reader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                          juce::int64 startSampleInFile, int numSamples)
{
    // An empty request succeeds without touching any destination.
    if (numSamples <= 0 || numDestChannels <= 0)
        return true;

    if (destChannels == nullptr || startOffsetInDestBuffer < 0)
        return false;

    // Positions before the start read as silence, as JUCE's read does for its callers.
    if (startSampleInFile < 0)
    {
        // Example: a start of -10 with 100 samples zeroes 10 of them, then reads 90 from position
        // 0.
        const int silence = (int) std::min<juce::int64> (-startSampleInFile, numSamples);

        for (int c = 0; c < numDestChannels; ++c)
            if (destChannels[c] != nullptr)
                std::memset (destChannels[c] + startOffsetInDestBuffer, 0, sizeof (int) * (size_t) silence);

        startOffsetInDestBuffer += silence;
        numSamples -= silence;
        startSampleInFile = 0;
    }

    // When the file ends inside the range, JUCE's helper zeroes the range and shortens numSamples
    // to what the file holds from startSampleInFile, which can leave it at or below zero.
    clearSamplesBeyondAvailableLength (destChannels, numDestChannels, startOffsetInDestBuffer, startSampleInFile,
                                       numSamples, header.lengthInSamples);

    if (numSamples <= 0)
        return true;

    const int decodedChannels = std::min (numDestChannels, header.numChannels);

    // Channels the file does not have leave no stale content behind.
    for (int c = decodedChannels; c < numDestChannels; ++c)
        if (destChannels[c] != nullptr)
            std::memset (destChannels[c] + startOffsetInDestBuffer, 0, sizeof (int) * (size_t) numSamples);

    const int64_t blockSize = header.blockSize;
    const int64_t lastPosition = startSampleInFile + numSamples - 1;
    // Example: with blockSize 4096, a start of 4000 and 200 samples, lastPosition is 4199, so the
    // blocks run from b0 = 0 to b1 = 1.
    const int64_t b0 = startSampleInFile / blockSize;
    const int64_t b1 = lastPosition / blockSize;
    bool ok = true;

    for (int c = 0; c < decodedChannels; ++c)
    {
        if (destChannels[c] == nullptr)
            continue;

        for (int64_t k = b0; k <= b1; ++k)
        {
            // In the example, block 0 gives first 4000 and last 4095, and block 1 gives first 0
            // and last 103.
            const int first = k == b0 ? (int) (startSampleInFile - k * blockSize) : 0;
            const int last = k == b1 ? (int) (lastPosition - k * blockSize) : (int) blockSize - 1;
            // Block 1 of the example lands 4096 - 4000 = 96 samples into the range, and 96 + 104 =
            // 200.
            int* dest = destChannels[c] + startOffsetInDestBuffer + (k * blockSize + first - startSampleInFile);

            // Passing last + 1 as count makes decodeRawBlock produce values first to last.
            if (! decodeBlock (c, k, first, last + 1, dest))
            {
                // Only this block's share of the range is zeroed; the other blocks and channels
                // still decode.
                std::memset (dest, 0, sizeof (int) * (size_t) (last + 1 - first));
                ok = false;
            }
        }
    }

    return ok;
}

bool Reader::decodeBlock (int channel, int64_t block, int first, int count, int* dest)
{
    // The header was checked when the reader was made: the record exists, its raw size is
    // exactly the block's samples and its compressed size is bounded.
    const auto& record = header.tables[(size_t) channel][(size_t) block];
    // Both casts fit an int: rawSize is at most 3 x maxBlockSize, and compressedSize at most LZ4's
    // bound for it.
    const auto compressedSize = (int) record.compressedSize;
    const auto rawSize = (int) record.rawSize;

    // Offsets count from the data section, so dataStart, the first byte after the tables, is
    // added.
    if (! input->setPosition (header.dataStart + record.offset))
        return false;

    cache.compressed.resize ((size_t) compressedSize);

    // read can return fewer bytes than asked for, so the loop repeats until the whole block is in;
    // a result of zero or less means the stream ended.
    for (int done = 0; done < compressedSize;)
    {
        const int got = input->read (cache.compressed.data() + done, compressedSize - done);
        if (got <= 0)
            return false;
        done += got;
    }

    cache.raw.resize ((size_t) rawSize);
    const int decoded = LZ4_decompress_safe (cache.compressed.data(), reinterpret_cast<char*> (cache.raw.data()),
                                             compressedSize, rawSize);
    // The decompressed size must match the record exactly, or bytes left from an earlier block
    // could be decoded.
    if (decoded != rawSize)
        return false;

    decodeRawBlock (cache.raw.data(), header.bitsPerSample, first, count, dest);
    return true;
}

} // namespace Kelo::Audio::Formats::TRZN
