// The arpeggiator allocates nothing on the audio thread: chords pressed and released, the
// MIDI-file player switched in and out, transposition, octave range and mode changed while
// blocks run and the slots are republished.
#include "product/Arpeggiator.h"
#include "product/State.h"
#include "engine/sequencer/SlotPublisher.h"
#include "engine/sequencer/modifiers/NoteList.h"

#include "tests/frame/midi/alloc/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace Kelo;
using Kelo::Audio::Plugins::OrvexArp::Arpeggiator;
using Kelo::Audio::Plugins::OrvexArp::PatternSwitching;
using Kelo::Audio::Plugins::OrvexArp::State;

namespace
{
// Used by every prepare call and by the event positions, and the second range in each block runs
// from sample 200 to this value.
constexpr int arpBlockSize = 512;

// Builds block number block's input deterministically: six events on channels 1 to 6 with notes 40
// to 99. Block 0, i 0 gives note 40 at sample 0 as a note-off, since (0+0)%3 is 0; block 1, i 0
// gives a note-on for 47 at sample 17 with velocity 60.
juce::MidiBuffer keys (int block)
{
    juce::MidiBuffer b;
    for (int i = 0; i < 6; ++i)
    {
        const int note = 40 + (block * 7 + i * 5) % 60;
        const int pos = (i * 83 + block * 17) % arpBlockSize;
        if ((block + i) % 3 == 0)
            b.addEvent (juce::MidiMessage::noteOff (1 + i % 16, note), pos);
        else
            b.addEvent (juce::MidiMessage::noteOn (1 + i % 16, note, (juce::uint8) (60 + i)), pos);
    }
    // The sustain controller arrives every eleventh block at sample 7, on at blocks 0, 22, 44 and
    // off at 11, 33.
    if (block % 11 == 0)
        b.addEvent (juce::MidiMessage::controllerEvent (1, 64, block % 22 == 0 ? 127 : 0), 7);
    return b;
}
} // namespace

TEST (EngineAllocations, TheArpeggiatorAllocatesNothingWhileModesAndSourcesChange)
{
    State state;
    // Eight patterns of sixteen steps each, with notes 59 to 69 and lengths of one to three
    // sixteenths, are built and turned into slots here, before the counting scope opens.
    auto& live = state.livePatterns;
    for (size_t p = 0; p < 8; ++p)
    {
        auto& steps = live[p].sequencer.steps;
        for (int i = 0; i < 16; ++i)
        {
            Sequencer::TimedEvent e;
            e.time = { i / 16.0, (1 + i % 3) / 16.0 };
            e.event.noteNum = 59 + (i + (int) p) % 11;
            e.enabled = true;
            steps.push_back (e);
        }
    }
    live.rebuildSlots();

    // Thirty-two player notes, one eighth apart, with notes 48 to 71, are rendered and broadcast
    // before counting so the player's cache already exists.
    auto list = std::make_unique<Sequencer::Modifiers::NoteList>();
    for (int i = 0; i < 32; ++i)
    {
        Sequencer::TimedEvent e;
        e.time = { i / 8.0, 0.1 };
        e.event.noteNum = 48 + i % 24;
        e.enabled = true;
        list->events.push_back (e);
    }
    state.midiPlayer.slot.clip.mod = std::move (list);
    state.midiPlayer.slot.render (Sequencer::SwingWarp {});
    state.midiPlayer.broadcaster.notify();

    Sequencer::SlotPublisher publisher (live.live.slots, live.live.broadcaster);
    PatternSwitching switching;
    switching.prepare (48000.0, arpBlockSize);
    Arpeggiator arp (state, switching);
    arp.prepare (48000.0, arpBlockSize);

    Audio::BlockTransport transport;
    transport.prepare (48000.0, arpBlockSize);
    auto& control = live.live.transport;
    control.playing.store (true);

    constexpr int numBlocks = 400;
    // The 400 input buffers are filled ahead of time, because building a MidiBuffer allocates and
    // would otherwise be counted.
    std::vector<juce::MidiBuffer> inputs;
    for (int i = 0; i < numBlocks; ++i)
        inputs.push_back (keys (i));

    auto& params = state.params;
    int64_t allocations = 0, deallocations = 0;
    {
        // Counts every allocation and deallocation from here until the counts are read just before
        // the scope closes.
        Kelo::Test::Allocations::Scope scope;

        for (int block = 0; block < numBlocks; ++block)
        {
            // Transpose steps through 0, 0.25, 0.5, 0.75, 1; the arpeggiator runs 40 of every 50
            // blocks, retrigger 10 of every 30, and the player blocks 61 to 89 of every 90.
            params.transpose.get().setValueNotifyingHost ((float) (block % 5) / 4.0f);
            params.octave.get().setValueNotifyingHost ((float) (block % 7) / 6.0f);
            params.arpActive.get().setValueNotifyingHost (block % 50 < 40 ? 1.0f : 0.0f);
            params.retrigger.get().setValueNotifyingHost (block % 30 < 10 ? 1.0f : 0.0f);
            state.midiPlayer.active.store (block % 90 > 60);

            // One read per block, and both ranges receive the same slots.
            const auto& slots = publisher.read();
            control.runBlock (transport, nullptr, false, arpBlockSize);
            Midi::copyInto (inputs[(size_t) block], arp.remaining);
            // Emptied each block so output from earlier blocks is not carried into this one.
            arp.blockOutput.clear();

            // Cut the block in two as a keyswitch would.
            arp.processArpRange (0, 200, transport, slots);
            arp.processArpRange (200, arpBlockSize, transport, slots);
        }

        allocations = scope.allocations();
        deallocations = scope.deallocations();
    }

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (deallocations, 0);
}
