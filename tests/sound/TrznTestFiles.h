#pragma once

#include "fuzz/TrznFuzzBody.h"
#include "sound/formats/TRZN.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Kelo::Test
{
using Channels = std::vector<std::vector<int>>;

/** A whole TRZN file in memory, written through the format's writer. */
inline juce::MemoryBlock writeTrzn (int bits, const Channels& channels, double rate = 44100.0)
{
    juce::MemoryBlock file;
    Audio::Formats::TRZN::Format format;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (new juce::MemoryOutputStream (file, false), rate, (unsigned int) channels.size(), bits, {}, 0));

    if (writer != nullptr && ! channels.empty())
    {
        std::vector<const int*> pointers;
        for (const auto& c : channels)
            pointers.push_back (c.data());
        pointers.push_back (nullptr);
        writer->write (pointers.data(), (int) channels[0].size());
    }

    writer.reset();
    return file;
}

/** Left-justified samples whose low bits (below the stored depth) are random as well. */
inline Channels randomChannels (int numChannels, int length, juce::int64 seed)
{
    juce::Random random (seed);
    Channels channels ((size_t) numChannels);
    for (auto& c : channels)
        for (int i = 0; i < length; ++i)
            c.push_back (random.nextInt());
    return channels;
}

/** The samples as the format keeps them: the top bits only. */
inline Channels keptBits (const Channels& channels, int bits)
{
    const auto mask = (int) (0xffffffffu << (32 - bits));
    Channels kept = channels;
    for (auto& c : kept)
        for (auto& s : c)
            s &= mask;
    return kept;
}

} // namespace Kelo::Test
