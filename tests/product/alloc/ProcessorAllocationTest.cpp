// The product processor's block allocates nothing over a long run: chords pressed and
// released, keyswitches, controllers, parameter automation from the host, the preview
// synthesizer playing and the state restored from another thread meanwhile; now and then a
// block far denser than the reserves (a 4 KB system exclusive message, 300 controllers with
// the editor's keyswitches on top).
#include "product/Processor.h"

#include "tests/frame/midi/alloc/AllocationCounter.h"
#include "tools/host/PluginSession.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using Kelo::Audio::Plugins::OrvexArp::Processor;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;


void fillBlock (juce::MidiBuffer& midi, int block)
{
    midi.clear();
    for (int i = 0; i < 4; ++i)
    {
        const int note = 48 + (block * 5 + i * 4) % 36;
        const int pos = (i * 97 + block * 13) % blockSize;
        if ((block + i) % 4 == 0)
            midi.addEvent (juce::MidiMessage::noteOff (1 + (i + block) % 16, note), pos);
        else
            midi.addEvent (juce::MidiMessage::noteOn (1 + (i + block) % 16, note, (juce::uint8) (70 + i)), pos);
    }
    if (block % 7 == 0)
        midi.addEvent (juce::MidiMessage::noteOn (1, 24 + 2 * (block % 6), (juce::uint8) 100), (block * 31) % blockSize);
    if (block % 9 == 0)
        midi.addEvent (juce::MidiMessage::controllerEvent (2, 64, block % 18 == 0 ? 127 : 0), 11);
    if (block % 5 == 0)
        midi.addEvent (juce::MidiMessage::pitchWheel (3, (block * 97) % 16384), 200);
    if (block % 13 == 0)
        midi.addEvent (juce::MidiMessage::programChange (1, block % 128), 300);

    // What a host may send whatever the plug-in uses: a patch dump, a controller sweep.
    if (block % 101 == 50)
    {
        std::vector<juce::uint8> dump (4096, (juce::uint8) (block % 128));
        dump.front() = 0xF0;
        dump.back() = 0xF7;
        midi.addEvent (dump.data(), (int) dump.size(), 64);
    }
    if (block % 103 == 51)
        for (int i = 0; i < 300; ++i)
            midi.addEvent (juce::MidiMessage::controllerEvent (1 + i % 16, 1 + i % 100, i % 128), i % blockSize);
}
} // namespace

TEST (ProcessorAllocations, ABlockAllocatesNothingWhilePlayingAutomatingAndRestoring)
{
    Processor processor;
    Kelo::Host::ScriptedPlayHead host;
    processor.setPlayHead (&host);
    processor.prepareToPlay (rate, blockSize);
    processor.getTypedState().outputLevel.readers.store (1);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    const auto parameters = processor.getParameters();
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (8192);

    // Host-side warm-up: JUCE's lazily made tables are not the block's.
    fillBlock (midi, 0);
    processor.processBlock (audio, midi);

    std::atomic<bool> stop { false };
    std::atomic<int> restores { 0 };
    std::thread restorer ([&] {
        while (! stop.load())
        {
            processor.setStateInformation (saved.getData(), (int) saved.getSize());
            restores.fetch_add (1);
            std::this_thread::sleep_for (std::chrono::milliseconds (3));
        }
    });

    int64_t allocations = 0;
    for (int block = 1; block < 4000; ++block)
    {
        fillBlock (midi, block);
        host.playing = (block / 700) % 4 != 3;
        if (block % 1000 == 500)
            host.timeInSamples += 123457; // a jump

        // A dense block while the pattern strip was clicked many times: the editor's keyswitches
        // join the host's messages at the block's first sample.
        if (block % 103 == 51)
            for (int i = 0; i < 150; ++i)
                processor.getTypedState().livePatterns.triggerPattern (i % 8);

        // Automation as a host hands it over on the audio thread, before the block.
        Kelo::Test::Allocations::Scope scope;
        auto* parameter = parameters[block % parameters.size()];
        parameter->setValue ((float) ((block * 37) % 101) / 100.0f);
        processor.processBlock (audio, midi);
        allocations += scope.allocations();

        host.timeInSamples += blockSize;

        // The message thread's share, once the restorer has handed over another state:
        // restored trees load and the slots are republished.
        if (block % 40 == 0)
        {
            const int handedOver = restores.load();
            if (! Kelo::Test::runMessageLoopUntil ([&] { return restores.load() > handedOver; }, 10000))
            {
                ADD_FAILURE() << "the restoring thread handed over nothing at block " << block;
                break;
            }
            Kelo::Test::pollListenersNow();
        }
    }

    stop.store (true);
    restorer.join();

    EXPECT_EQ (allocations, 0);
    EXPECT_GT (restores.load(), 10);
}
