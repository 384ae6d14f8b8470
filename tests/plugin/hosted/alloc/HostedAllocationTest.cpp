// The built plug-ins' blocks, run by the project's host as a host runs them, allocate nothing
// on the thread that runs the block. Every kind of heap call counts (operator new, malloc,
// calloc, realloc): JUCE's MIDI buffers grow through realloc, which operator new never sees.
//
// No system exclusive block here: JUCE's own hosting and its VST 3 wrapper copy such a message
// into a heap-held juce::MidiMessage before the plug-in sees it. The processor's own handling
// of one is pinned by the product's allocation test.
#include "tests/frame/midi/alloc/AllocationCounter.h"
#include "tests/plugin/support/HostedPlugin.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using Kelo::Test::HostedPlugin;
using Kelo::Test::PluginFormat;

class HostedAllocations : public testing::TestWithParam<PluginFormat>
{
};

/** One kind of block: the MIDI the host hands over, made afresh for each block. */
struct BlockKind
{
    std::string name;
    std::function<void (juce::MidiBuffer&, int block)> fill;
};

void addChord (juce::MidiBuffer& midi, int sample, bool on)
{
    for (const int note : { 60, 64, 67 })
        midi.addEvent (on ? juce::MidiMessage::noteOn (1, note, (juce::uint8) 100) : juce::MidiMessage::noteOff (1, note), sample);
}

const std::vector<BlockKind>& blockKinds()
{
    static const std::vector<BlockKind> kinds {
        { "no MIDI", [] (juce::MidiBuffer&, int) {} },
        { "a chord pressed", [] (juce::MidiBuffer& midi, int block) { addChord (midi, (block * 37) % 500, true); } },
        { "the chord held", [] (juce::MidiBuffer&, int) {} },
        { "the chord released", [] (juce::MidiBuffer& midi, int block) { addChord (midi, (block * 53) % 500, false); } },
        { "controllers, pitch bend and sustain",
          [] (juce::MidiBuffer& midi, int block)
          {
              midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, block % 128), 10);
              midi.addEvent (juce::MidiMessage::pitchWheel (1, (block * 97) % 16384), 100);
              midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, block % 2 == 0 ? 127 : 0), 200);
          } },
        { "300 controllers",
          [] (juce::MidiBuffer& midi, int block)
          {
              for (int i = 0; i < 300; ++i)
                  midi.addEvent (juce::MidiMessage::controllerEvent (1, 1 + i % 100, (i + block) % 128), i);
          } },
        { "a keyswitch", [] (juce::MidiBuffer& midi, int block) { midi.addEvent (juce::MidiMessage::noteOn (1, 24 + 2 * (block % 3), (juce::uint8) 100), 0); } },
    };
    return kinds;
}

TEST_P (HostedAllocations, BlocksAllocateNothingWithOrWithoutMidi)
{
    HostedPlugin hosted (GetParam());
    ASSERT_TRUE (hosted.loaded());

    auto& plugin = hosted.plugin();
    auto& transport = hosted.playHead();
    const int blockSize = hosted.host().blockSize();

    juce::AudioBuffer<float> audio (std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;

    // Counts only the plug-in's processBlock, on this thread, which stands in for the host's
    // audio thread; the MIDI is made and the transport moved outside the count.
    int block = 0;
    const auto allocationsOfBlock = [&] (const BlockKind& kind) -> int64_t
    {
        // JUCE's VST 2 host swaps this buffer with its own for the plug-in's output: both get
        // room here, outside the count, so only the plug-in's own growth shows.
        midi.clear();
        midi.ensureSize (16384);
        kind.fill (midi, block++);
        audio.clear();

        int64_t count = 0;
        {
            Kelo::Test::Allocations::Scope scope;
            plugin.processBlock (audio, midi);
            count = scope.allocations();
        }

        transport.timeInSamples += blockSize;
        return count;
    };

    // One block of each kind first: JUCE's lazily made tables, and the host's own event lists,
    // which grow to the largest block they have carried.
    for (const auto& kind : blockKinds())
        allocationsOfBlock (kind);

    for (int round = 0; round < 20; ++round)
        for (const auto& kind : blockKinds())
            EXPECT_EQ (allocationsOfBlock (kind), 0) << "block " << block << ": " << kind.name;
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedAllocations, testing::Values (PluginFormat::vst3, PluginFormat::vst2),
                          [] (const auto& format) { return std::string (Kelo::Test::toString (format.param)); });
} // namespace
