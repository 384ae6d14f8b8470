#pragma once

// What the fuzz target and the mutation test do with one input: open it as TRZN and, when a
// reader results, read it whole and in pieces into buffers with guard zones. Also the mutation
// the test and the fuzz driver without libFuzzer apply to valid files.

#include "sound/formats/TRZN.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Kelo::Test
{
struct TrznFuzzResult
{
    bool opened = false;
    bool inBounds = true; // no write outside a requested range, no stale value inside it
    int failedReads = 0;
};

/** An input stream that does not know its length, like a network stream. */
class UnknownLengthStream final : public juce::InputStream
{
public:
    UnknownLengthStream (const void* data, size_t size) : inner (data, size, false) {}
    juce::int64 getTotalLength() override { return -1; }
    bool isExhausted() override { return inner.isExhausted(); }
    int read (void* dest, int n) override { return inner.read (dest, n); }
    juce::int64 getPosition() override { return inner.getPosition(); }
    bool setPosition (juce::int64 p) override { return inner.setPosition (p); }

private:
    juce::MemoryInputStream inner;
};

namespace Detail
{
constexpr int canary = 0x5a5a5a5a; // decoded samples have their low byte 0: never equal
constexpr int guard = 16;

/** One read of n samples from start into guarded channels (channel 1 left null when
    skipSecond). Checks the guards and that nothing inside the range kept the canary. */
inline void guardedRead (juce::AudioFormatReader& reader, juce::int64 start, int n, bool skipSecond, TrznFuzzResult& result)
{
    const int channels = (int) reader.numChannels + 1; // one more than the file has
    std::vector<std::vector<int>> storage ((size_t) channels, std::vector<int> ((size_t) n + 2 * guard, canary));
    std::vector<int*> dest;
    for (int c = 0; c < channels; ++c)
        dest.push_back (skipSecond && c == 1 ? nullptr : storage[(size_t) c].data() + guard);
    dest.push_back (nullptr);

    const bool ok = reader.read (dest.data(), channels, start, n, false);
    if (! ok)
        ++result.failedReads;

    for (int c = 0; c < channels; ++c)
    {
        const auto& s = storage[(size_t) c];
        const bool untouched = dest[(size_t) c] == nullptr;
        // JUCE's read fills the channel beyond the file's own only after a successful read.
        const bool unknownInside = ! ok && c == channels - 1;

        for (int i = 0; i < n + 2 * guard; ++i)
        {
            const bool inside = i >= guard && i < n + guard;
            if (inside && unknownInside)
                continue;
            if ((! inside || untouched) ? s[(size_t) i] != canary : s[(size_t) i] == canary)
                result.inBounds = false;
        }
    }
}
} // namespace Detail

inline TrznFuzzResult exerciseTrznReader (const uint8_t* data, size_t size, bool knownLength)
{
    TrznFuzzResult result;
    Audio::Formats::TRZN::Format format;

    std::unique_ptr<juce::InputStream> stream;
    if (knownLength)
        stream = std::make_unique<juce::MemoryInputStream> (data, size, false);
    else
        stream = std::make_unique<UnknownLengthStream> (data, size);

    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream.release(), true));
    if (reader == nullptr)
        return result;

    result.opened = true;

    // Reads stay small whatever length the header claims.
    const auto length = reader->lengthInSamples;
    const int n = (int) std::min<juce::int64> (length + 3, 1 << 14);
    Detail::guardedRead (*reader, 0, n, false, result);
    Detail::guardedRead (*reader, length / 2 - 5, 37, true, result);
    Detail::guardedRead (*reader, length - 7, 20, false, result);
    Detail::guardedRead (*reader, -3, 9, false, result);
    Detail::guardedRead (*reader, length + 100, 4, false, result);
    return result;
}

/** One to four edits that parsers of length-prefixed formats tend to trip over. */
inline void mutateTrzn (std::vector<uint8_t>& file, juce::Random& random)
{
    static const uint64_t interesting[] = { 0, 1, 2, 3, 16, 24, 64, 65, 4095, 4096, 4097, 0x7fff, 0x8000, 0xffff,
                                            0x7fffffff, 0x80000000, 0xffffffff, 0x100000000ull, 0x7fffffffffffffffull,
                                            0x8000000000000000ull, ~0ull };
    const int edits = 1 + random.nextInt (4);

    for (int e = 0; e < edits && ! file.empty(); ++e)
    {
        // Most edits land in the header and tables, where the fields are.
        const size_t span = std::min<size_t> (file.size(), random.nextBool() ? 140 : file.size());
        const size_t at = (size_t) random.nextInt ((int) span);

        switch (random.nextInt (6))
        {
            case 0: file[at] ^= (uint8_t) (1 << random.nextInt (8)); break;
            case 1: file[at] = (uint8_t) random.nextInt (256); break;
            case 2:
            {
                const int width = random.nextBool() ? 4 : 8;
                const uint64_t v = interesting[random.nextInt ((int) std::size (interesting))];
                for (int i = 0; i < width && at + (size_t) i < file.size(); ++i)
                    file[at + (size_t) i] = (uint8_t) (v >> (8 * i));
                break;
            }
            case 3: file.resize (at); break;
            case 4: file.insert (file.begin() + (long) at, (size_t) (1 + random.nextInt (30)), (uint8_t) random.nextInt (256)); break;
            default: file.erase (file.begin() + (long) at, file.begin() + (long) std::min (file.size(), at + 1 + (size_t) random.nextInt (30))); break;
        }
    }
}
} // namespace Kelo::Test
