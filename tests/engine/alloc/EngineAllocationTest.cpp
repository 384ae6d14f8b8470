// The engine's audio path allocates nothing: keyswitch storms, loop wraps, jumps, stops and
// slots published by another thread while blocks run.
#include "engine/midiplayer/MidiPlayerState.h"
#include "engine/arp/GUIMapping.h"
#include "engine/arp/Keyswitches.h"
#include "engine/arp/OctaveRange.h"
#include "engine/arp/PatternSwitching.h"
#include "engine/sequencer/LiveSlots.h"
#include "engine/sequencer/MessageQueue.h"
#include "engine/sequencer/SlotPublisher.h"
#include "engine/sequencer/modifiers/NoteList.h"
#include "engine/transport/TransportControl.h"
#include "frame/midi/learn/Section.h"

#include "tests/frame/midi/alloc/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Kelo;

namespace
{
constexpr int blockSize = 512;

// A play head whose position the test loop rewrites before each block. getPosition returns it by
// value.
struct LoopingHost : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return position; }
    PositionInfo position;
};

/** A dense pattern: n notes over 4 beats on rows 59 to 69, some overlapping on one note. */
Sequencer::PlaybackSlot denseSlot (int n, int shift)
{
    auto list = std::make_unique<Sequencer::Modifiers::NoteList>();
    for (int i = 0; i < n; ++i)
    {
        Sequencer::TimedEvent e;
        // Notes start evenly over 4 beats and last 1 to 3 spacings, so neighbours overlap. Pitches
        // cycle through the 11 rows from 59, offset by shift.
        e.time = { 4.0 * i / n, 4.0 * (1 + i % 3) / n };
        e.event.noteNum = 59 + (i + shift) % 11;
        // Every fifth note has a 0.5 chance, so the random path runs as well.
        e.event.chance = i % 5 == 0 ? 0.5f : 1.0f;
        e.event.randomVelocityMax = 0.2f;
        e.enabled = true;
        list->events.push_back (e);
    }

    Sequencer::PlaybackSlot slot;
    slot.clip.mod = std::move (list);
    // Rendered while building the state, before the counted scope opens.
    slot.render (Sequencer::SwingWarp { 0.6, 0.5 });
    return slot;
}

juce::MidiBuffer keyswitchStorm (int block)
{
    juce::MidiBuffer b;
    for (int i = 0; i < 40; ++i)
    {
        // Positions step by 37 per event and 11 per block, modulo the block; for example, block 0
        // event 1 lands at 37. Every third keyswitch is a note-off, on channels 1 to 16.
        const int pos = (i * 37 + block * 11) % blockSize;
        const int note = Audio::Plugins::OrvexArp::keyswitchNotes[(size_t) ((i + block) % 8)];
        b.addEvent (i % 3 == 0 ? juce::MidiMessage::noteOff (1 + i % 16, note) : juce::MidiMessage::noteOn (1 + i % 16, note, (juce::uint8) 90), pos);
        // Each keyswitch is paired with a plain note-on on channel 1 at the same sample.
        b.addEvent (juce::MidiMessage::noteOn (1, 60 + i % 12, (juce::uint8) 80), pos);
    }
    // The 64 KiB reserve is made here, outside the counted scope.
    b.ensureSize (64 * 1024);
    return b;
}
} // namespace

TEST (EngineAllocations, AudioPathAllocatesNothingWhileSlotsArePublishedMidStream)
{
    Sequencer::PlaybackSlots state;
    state.liveSlots = Sequencer::LiveSlots::create();
    state.liveSlots->quantize = 0.125;
    // Eight slots of 200 to 900 notes, each with its own pitch shift.
    for (int p = 0; p < 8; ++p)
        state.slots.push_back (denseSlot (200 + 100 * p, p));

    Events::Broadcaster rendered;
    Sequencer::SlotPublisher publisher (state, rendered);

    Midi::Learn::Section learn;
    Audio::Plugins::OrvexArp::PatternSwitching switching;
    switching.addKeyswitches (learn.state);
    switching.prepare (48000.0, blockSize);

    Sequencer::MidiPlayer::State player;
    player.slot = denseSlot (1000, 3);
    Sequencer::SlotPlayer playerPlayer;
    playerPlayer.prepare (48000.0, blockSize);

    Audio::Plugins::OrvexArp::OctaveRange octaves;
    Audio::Plugins::OrvexArp::GUIMapping mapping;
    Audio::Plugins::OrvexArp::PitchMap map;
    for (int n = 0; n < 128; ++n)
        map.sortedHeld.push_back (n);

    Audio::BlockTransport transport;
    transport.prepare (48000.0, blockSize);
    Sequencer::TransportControl control;
    LoopingHost host;
    juce::MidiBuffer passedOn;
    // Reserved before counting, like each input buffer.
    passedOn.ensureSize (64 * 1024);

    constexpr int numBlocks = 600;
    // All 600 inputs are built before counting starts.
    std::vector<juce::MidiBuffer> inputs;
    for (int i = 0; i < numBlocks; ++i)
        inputs.push_back (keyswitchStorm (i));

    // The "message thread": republishes the slots and queues editor keyswitches while the
    // blocks run.
    Sequencer::MessageQueue editorQueue;
    int drained = 0;
    std::atomic<bool> stop { false };
    // Runs until stop is set after the counted blocks. Its publish and post calls race with read
    // and drain in the block loop.
    std::thread editor ([&] {
        int i = 0;
        while (! stop.load())
        {
            publisher.publish();
            editorQueue.post (juce::MidiMessage::noteOn (1, 24 + 2 * (i++ % 6), (juce::uint8) 64));
            std::this_thread::yield();
        }
    });

    int64_t allocations = 0, deallocations = 0;
    {
        Kelo::Test::Allocations::Scope scope;

        for (int block = 0; block < numBlocks; ++block)
        {
            // A host loop of 6 beats (the 4-beat slots wrap inside it), a jump every 97 blocks,
            // a stop now and then.
            auto& p = host.position;
            // Blocks advance by 512 samples, and every 97 blocks add 100000 more; for example,
            // block 97 sits at 97 * 512 + 100000 = 149664. The host plays for 140 of every 150
            // blocks, and the tempo steps through 120 to 126.
            const int64_t t = (int64_t) block * blockSize + (block / 97) * 100000;
            p.setIsPlaying (block % 150 < 140);
            p.setBpm (120.0 + (block % 7));
            p.setTimeInSamples (t);
            // Beats come from samples at a fixed 24000 per beat, whatever BPM was just set, so the
            // 0 to 6 loop keeps being crossed.
            p.setPpqPosition ((double) t / 24000.0);
            p.setIsLooping (true);
            p.setLoopPoints (juce::AudioPlayHead::LoopPoints { 0.0, 6.0 });

            // Read once per block and used by every call below.
            const auto& slots = publisher.read();
            control.runBlock (transport, &host, player.active.load(), blockSize);
            editorQueue.drain ([&drained] (const juce::MidiMessage&) { ++drained; });

            int done = 0;
            // Each callback plays patterns from done up to the reported sample, and done grows by
            // what playPatternsUntil returns. The call after process plays the rest, up to the
            // block end.
            learn.process (inputs[(size_t) block], passedOn, [&] (int sample) {
                done += switching.playPatternsUntil (transport, done, sample, slots);
            });
            switching.playPatternsUntil (transport, done, blockSize, slots);
            // Every 13th block also retriggers.
            if (block % 13 == 0)
                switching.retrigger (slots);

            playerPlayer.renderBlock (Audio::BlockRange (transport, 0, blockSize), player.slot);

            // Note bounds are the published octave pair times 12.
            map.noteBounds = { 12 * octaves.getPublished().first, 12 * octaves.getPublished().second };
            mapping.publish (map);
        }

        // Read before the scope closes and before the editor thread is stopped and joined.
        allocations = scope.allocations();
        deallocations = scope.deallocations();
    }

    stop = true;
    editor.join();

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (deallocations, 0);
}
