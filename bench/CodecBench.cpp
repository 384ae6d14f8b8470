// TRZN against FLAC (through JUCE's format) and plain LZ4 over packed PCM, on the same
// generated material: encode and decode throughput in MB of PCM per second (at the stored bit
// depth) and the compressed size as a fraction of that PCM.
//     build/bench/orvex_benchmarks --benchmark_filter=Codec
#include "sound/formats/TRZN.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <lz4.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Four seconds at 48 kHz, 192,000 frames per channel; every codec writes and reads exactly this
// many, and pcmBytes scales from it, e.g. 24-bit stereo is 192000 × 2 × 3 = 1,152,000 bytes.
constexpr int frames = 4 * 48000;
constexpr double rate = 48000.0;

using Channels = std::vector<std::vector<int>>;

/** One channel of material as floats in [-1, 1]; channel 1 is shifted so it differs. */
float materialSample (const std::string& kind, int channel, int i, juce::Random& random)
{
    const double twoPi = juce::MathConstants<double>::twoPi;
    const double t = (double) i / rate;
    // A quarter-cycle offset for channel 1 in the sine, square and wavetable, so stereo channels
    // differ and a codec cannot treat them as identical.
    const double phase = channel * 0.25;

    if (kind == "silence")
        return 0.0f;
    if (kind == "sine")
        return (float) (0.5 * std::sin (twoPi * (440.0 * t + phase)));
    if (kind == "square")
        return std::fmod (440.0 * t + phase, 1.0) < 0.5 ? 0.5f : -0.5f;
    if (kind == "noise")
        return random.nextFloat() - 0.5f;

    // A wavetable as the synthesizer's tables are stored: 64 single cycles of 2048 samples,
    // morphing from a sine to a band-limited saw, one after the other.
    const int frame = (i / 2048) % 64;
    // Position within the 2048-sample cycle, in [0, 1), plus the channel's phase; every term below
    // has whole periods over one cycle, so the shift only offsets it.
    const double x = (double) (i % 2048) / 2048.0 + phase;
    // The morph runs from 0 in table 0 (pure sine) to 1 in table 63, where the output is 0.5 ×
    // 0.55 times the 32-harmonic saw.
    const double morph = frame / 63.0;
    double saw = 0.0;
    for (int h = 1; h <= 32; ++h)
        saw += std::sin (twoPi * h * x) / h;
    return (float) (0.5 * ((1.0 - morph) * std::sin (twoPi * x) + morph * 0.55 * saw));
}

/** Left-justified integers quantized to the depth, as JUCE hands them to writers. */
const Channels& material (const std::string& kind, int channels, int bits)
{
    // One entry per kind, channel count and depth, generated on first use outside any timing loop;
    // map nodes never move, so returned references stay valid while later settings are added.
    static std::map<std::string, Channels> cache;
    auto& m = cache[kind + std::to_string (channels) + "/" + std::to_string (bits)];
    // A filled entry means this setting was generated already.
    if (! m.empty())
        return m;

    // A new seed-42 generator per setting, so noise does not depend on which setting ran first.
    juce::Random random (42);
    m.assign ((size_t) channels, std::vector<int> (frames));
    // Quantize to the largest signed value at the depth, then left-justify into 32 bits: at 16
    // bits the scale is 32767 and the multiplier 65536, so 0.5 becomes 16384 × 65536; at 24 bits
    // the multiplier is 256.
    const double scale = std::ldexp (1.0, bits - 1) - 1.0;
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            m[(size_t) c][(size_t) i] = (int) std::lround (materialSample (kind, c, i, random) * scale) * (1 << (32 - bits));
    return m;
}

// Channel pointers followed by a null entry, the null-terminated array JUCE's writers take.
std::vector<const int*> pointersOf (const Channels& channels)
{
    std::vector<const int*> p;
    for (const auto& c : channels)
        p.push_back (c.data());
    p.push_back (nullptr);
    return p;
}

juce::MemoryBlock encodeWith (juce::AudioFormat& format, const Channels& input, int bits, int quality)
{
    juce::MemoryBlock out;
    // The writer takes the memory stream, which appends into out; empty metadata, and quality is
    // the format's quality-option index.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (new juce::MemoryOutputStream (out, false), rate, (unsigned int) input.size(), bits, {}, quality));
    auto pointers = pointersOf (input);
    writer->write (pointers.data(), frames);
    // Destroying the writer here, before out is returned, lets whatever it writes on destruction
    // reach out.
    writer.reset();
    return out;
}

void decodeWith (juce::AudioFormat& format, const juce::MemoryBlock& file, Channels& output)
{
    // The memory stream reads file in place, so file must outlive the reader, which it does within
    // this call.
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::MemoryInputStream (file, false), true));
    std::vector<int*> pointers;
    for (auto& c : output)
        pointers.push_back (c.data());
    pointers.push_back (nullptr);
    // Reads all frames from sample 0 as left-justified 32-bit integers, the same form as the
    // input, so decodeBench can compare them directly.
    reader->read (pointers.data(), (int) output.size(), 0, frames, false);
}

/** Plain LZ4: interleaved little-endian PCM at the depth, compressed as one block. */
std::vector<char> packPcm (const Channels& input, int bits)
{
    // Two or three bytes per sample; only 16 and 24 are registered.
    const int bytes = bits / 8;
    std::vector<char> pcm ((size_t) frames * input.size() * (size_t) bytes);
    size_t at = 0;
    for (int i = 0; i < frames; ++i)
        for (const auto& c : input)
        {
            // An unsigned shift undoes the left-justification and keeps the low bits of the two's
            // complement value, e.g. -1 at 16 bits, stored as 0xFFFF0000, becomes 0xFFFF; bytes
            // are then written low first.
            const auto v = (uint32_t) c[(size_t) i] >> (32 - bits);
            for (int b = 0; b < bytes; ++b)
                pcm[at++] = (char) (v >> (8 * b));
        }
    return pcm;
}

std::vector<char> lz4Encode (const Channels& input, int bits)
{
    const auto pcm = packPcm (input, bits);
    // Sized to LZ4's worst case, then shrunk to the bytes actually produced.
    std::vector<char> out ((size_t) LZ4_compressBound ((int) pcm.size()));
    out.resize ((size_t) LZ4_compress_default (pcm.data(), out.data(), (int) pcm.size(), (int) out.size()));
    return out;
}

void lz4Decode (const std::vector<char>& compressed, std::vector<char>& pcm, int bits, Channels& output)
{
    // The caller sizes pcm to pcmBytes, which is exactly the packed size, so one call restores the
    // whole interleaved block.
    LZ4_decompress_safe (compressed.data(), pcm.data(), (int) compressed.size(), (int) pcm.size());
    const auto* p = reinterpret_cast<const uint8_t*> (pcm.data());
    const size_t numChannels = output.size();

    // Unpacking into the same left-justified 32-bit samples the other decoders deliver.
    for (size_t c = 0; c < numChannels; ++c)
    {
        int* out = output[c].data();
        if (bits == 16)
            for (int i = 0; i < frames; ++i)
            {
                const uint8_t* s = p + 2 * ((size_t) i * numChannels + c);
                // Interleaved index frame × channels + channel, two bytes each; shifting the
                // 16-bit pattern left by 16 restores the sign, e.g. bytes FF FF become 0xFFFF0000,
                // the input's -65536.
                out[i] = (int) (((uint32_t) s[0] | ((uint32_t) s[1] << 8)) << 16);
            }
        else
            for (int i = 0; i < frames; ++i)
            {
                const uint8_t* s = p + 3 * ((size_t) i * numChannels + c);
                // Three bytes per sample, shifted left by 8 into the top 24 bits.
                out[i] = (int) (((uint32_t) s[0] | ((uint32_t) s[1] << 8) | ((uint32_t) s[2] << 16)) << 8);
            }
    }
}

struct Setting
{
    std::string codec, material;
    int bits, channels;

    // PCM size at the stored depth, the base of both the throughput and the ratio.
    double pcmBytes() const { return (double) frames * channels * bits / 8; }
};

void encodeBench (benchmark::State& state, Setting s)
{
    const auto& input = material (s.material, s.channels, s.bits);
    size_t compressed = 0;

    // Each iteration builds a fresh format and encodes the whole input; the input never changes,
    // so compressed holds the same size whichever iteration set it last.
    for (auto _ : state)
    {
        if (s.codec == "TRZN")
        {
            Kelo::Audio::Formats::TRZN::Format format;
            compressed = encodeWith (format, input, s.bits, 0).getSize();
        }
        else if (s.codec == "FLAC")
        {
            juce::FlacAudioFormat format;
            // FLAC at quality index 5; TRZN is given 0.
            compressed = encodeWith (format, input, s.bits, 5).getSize();
        }
        else
        {
            compressed = lz4Encode (input, s.bits).size();
        }
        benchmark::DoNotOptimize (compressed);
    }

    // Counted in PCM bytes at the stored depth, so the reported rate is PCM throughput whatever
    // the codec outputs.
    state.SetBytesProcessed ((int64_t) (state.iterations() * s.pcmBytes()));
    // Compressed bytes over PCM bytes, e.g. 0.5 means half the PCM size.
    state.counters["ratio"] = (double) compressed / s.pcmBytes();
}

void decodeBench (benchmark::State& state, Setting s)
{
    const auto& input = material (s.material, s.channels, s.bits);
    // Preallocated once, so each decode writes into existing buffers and no allocation is timed
    // for the output.
    Channels output ((size_t) s.channels, std::vector<int> (frames));

    juce::MemoryBlock file;
    // The LZ4 unpack scratch, sized to the packed PCM; the other codecs leave it unused.
    std::vector<char> lz4, pcm ((size_t) s.pcmBytes());
    Kelo::Audio::Formats::TRZN::Format trzn;
    juce::FlacAudioFormat flac;

    // Encoded once before the loop, so only decoding is timed.
    if (s.codec == "TRZN")
        file = encodeWith (trzn, input, s.bits, 0);
    else if (s.codec == "FLAC")
        file = encodeWith (flac, input, s.bits, 5);
    else
        lz4 = lz4Encode (input, s.bits);

    for (auto _ : state)
    {
        if (s.codec == "TRZN")
            decodeWith (trzn, file, output);
        else if (s.codec == "FLAC")
            decodeWith (flac, file, output);
        else
            lz4Decode (lz4, pcm, s.bits, output);
        benchmark::DoNotOptimize (output[0][(size_t) frames - 1]);
    }

    // Lossless check after timing: any codec whose output differs from the input reports an error
    // instead of a figure.
    if (output != input)
        state.SkipWithError ("decoded samples differ from the input");

    state.SetBytesProcessed ((int64_t) (state.iterations() * s.pcmBytes()));
    state.counters["ratio"] = (double) (s.codec == "LZ4" ? lz4.size() : file.getSize()) / s.pcmBytes();
}

/** What memory alone allows: copying the decoders' output (32-bit samples) from one buffer
    to another, counted in the same PCM bytes as the codecs. */
void copyBaseline (benchmark::State& state, Setting s)
{
    // memcpy ignores content, so noise serves every depth; the copy always moves 4 bytes per
    // sample while counting pcmBytes, e.g. 16-bit mono moves 768,000 bytes and counts 384,000.
    const auto& input = material ("noise", s.channels, s.bits);
    Channels output ((size_t) s.channels, std::vector<int> (frames));

    for (auto _ : state)
    {
        for (size_t c = 0; c < input.size(); ++c)
            std::memcpy (output[c].data(), input[c].data(), sizeof (int) * (size_t) frames);
        benchmark::DoNotOptimize (output[0][(size_t) frames - 1]);
        // Forces the copied bytes to count as written, so the copies cannot be dropped.
        benchmark::ClobberMemory();
    }

    state.SetBytesProcessed ((int64_t) (state.iterations() * s.pcmBytes()));
}

// Runs at static initialization, registering every benchmark before the benchmark main runs: 4
// copy baselines plus an encode and a decode for each of 5 materials × 2 depths × 2 layouts × 3
// codecs, 120 in all.
const bool registered = [] {
    for (int bits : { 16, 24 })
        for (int channels : { 1, 2 })
            benchmark::RegisterBenchmark (("Codec/memory-copy/" + std::to_string (bits) + "bit/" + (channels == 1 ? "mono" : "stereo")).c_str(),
                                          copyBaseline, Setting { "copy", "noise", bits, channels })
                ->Unit (benchmark::kMillisecond);

    for (const char* m : { "silence", "sine", "square", "noise", "wavetable" })
        for (int bits : { 16, 24 })
            for (int channels : { 1, 2 })
                for (const char* codec : { "TRZN", "FLAC", "LZ4" })
                {
                    // The codec string selects the branch in encodeBench and decodeBench; "LZ4"
                    // takes their final else branch.
                    const Setting s { codec, m, bits, channels };
                    const auto name = std::string ("Codec/") + m + "/" + std::to_string (bits) + "bit/"
                                      + (channels == 1 ? "mono/" : "stereo/") + codec;
                    benchmark::RegisterBenchmark ((name + "/encode").c_str(), encodeBench, s)->Unit (benchmark::kMillisecond);
                    benchmark::RegisterBenchmark ((name + "/decode").c_str(), decodeBench, s)->Unit (benchmark::kMillisecond);
                }
    return true;
}();
} // namespace
