/*
 * Checks that the MIDI chain neither allocates nor frees on the heap while it processes a block.
 * Deterministic dense blocks and worst-case note blocks are built first, and every buffer and
 * processor is pre-sized before any counting starts. Each processBlock call then runs inside an
 * Allocations::Scope, and its counts must stay at zero. Learn arming and committing happen between
 * blocks, outside the scope, as the message thread would do them. The first test shows the counter
 * does see new, malloc and MidiBuffer growth, so a zero from the other tests carries weight.
 */
#include "frame/midi/BufferWriter.h"
#include "frame/midi/HeldNotes.h"
#include "frame/midi/MidiFunctions.h"
#include "frame/midi/NoteMapper.h"
#include "frame/midi/SustainPedal.h"
#include "frame/midi/learn/Section.h"

#include "tests/frame/midi/LearnTestSupport.h"
#include "tests/frame/midi/MidiTestSupport.h"
#include "tests/frame/midi/alloc/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace Kelo;
using namespace Kelo::Test;

namespace
{
// Length of a block in samples: busyBlock draws positions in [0, 512), and processBlock's last
// renderRange call runs up to here.
constexpr int blockSize = 512;
constexpr int eventsPerBlock = 1000;
// 256 KiB of capacity reserved up front, so no buffer needs to grow during a block; a quarter of
// it (65536) is what each processor is asked to reserve.
constexpr size_t roomyBytes = 256 * 1024;

/** A dense, deterministic block: notes on every channel, pedal, all-notes-off, learnt and
    other controllers, keyswitches, system and SysEx messages, and malformed bytes. */
std::vector<Ev> busyBlock (uint32_t seed)
{
    // Spreads neighbouring seeds apart, so each block index gives its own repeatable stream; seed
    // 0 starts from state 1.
    uint32_t state = seed * 2654435761u + 1;
    const auto next = [&state] (uint32_t range) {
        // Linear congruential step, wrapping modulo 2^32 in uint32_t. The low 8 bits are dropped
        // before the modulo, so next(range) returns a value in [0, range).
        state = state * 1664525u + 1013904223u;
        return (int) ((state >> 8) % range);
    };

    std::vector<Ev> events;
    for (int i = 0; i < eventsPerBlock; ++i)
    {
        const int pos = next (blockSize);
        const int ch = 1 + next (16);

        // Picks one of 20 kinds with equal odds. Note-ons take 4 of the 20 and note-offs 3, and
        // the default branch is reached only by 19.
        switch (next (20))
        {
            case 0: case 1: case 2: case 3: events.push_back (on (ch, next (128), 1 + next (127), pos)); break;
            case 4: case 5: case 6: events.push_back (off (ch, next (128), next (128), pos)); break;
            // A note-on with velocity 0, which MIDI treats as a note-off.
            case 7: events.push_back (on (ch, next (128), 0, pos)); break;
            case 8: events.push_back (cc (ch, 64, next (128), pos)); break;
            // All sound off (120) in one case of four, otherwise all notes off (123).
            case 9: events.push_back (cc (ch, next (4) == 0 ? 120 : 123, 0, pos)); break;
            case 10: events.push_back (cc (ch, next (2) == 0 ? 74 : 11, next (128), pos)); break;
            // Even notes 24 to 36; four of them (24, 26, 28, 36) have learn handlers registered in
            // Road.
            case 11: events.push_back (on (ch, 24 + 2 * next (7), 64, pos)); break;
            case 12: events.push_back (raw ({ 0xE0 + ch - 1, next (128), next (128) }, pos)); break;
            case 13: events.push_back (raw ({ 0xC0 + ch - 1, next (128) }, pos)); break;
            case 14: events.push_back (raw ({ 0xF8 }, pos)); break;
            case 15: events.push_back (raw ({ 0xF0, 0x7E, 0x7F, 0x06, 0x01, 1, 2, 3, 4, 5, 6, 7, 0xF7 }, pos)); break;
            // Malformed: a note-on whose data bytes can be 128 or more.
            case 16: events.push_back (raw ({ 0x90 + ch - 1, 128 + next (128), next (256) }, pos)); break;
            // Truncated note-off with one data byte.
            case 17: events.push_back (raw ({ 0x80 + ch - 1, next (128) }, pos)); break;
            // Controller number 0xFF, which is not a valid data byte.
            case 18: events.push_back (raw ({ 0xB0 + ch - 1, 0xFF, next (256) }, pos)); break;
            default: events.push_back (raw ({ next (128), next (128), next (128) }, pos)); break; // running status
        }
    }

    // Puts events in time order for makeBuffer; the sort is stable, so events at the same sample
    // keep the order they were generated in.
    std::stable_sort (events.begin(), events.end(), [] (const Ev& a, const Ev& b) { return a.pos < b.pos; });
    return events;
}

/** Blocks that push the processors' own state to its limits: every note number sounding at
    once, every one held back by the pedal, then all released together (while the mapping
    changes each block and moves all sounding notes). */
std::vector<Ev> worstCaseBlock (int step)
{
    std::vector<Ev> events;
    if (step == 0)
        for (int n = 0; n < 128; ++n)
            events.push_back (on (1, n, 1 + n % 127, n));
    if (step == 1)
    {
        // Pedal down at sample 0, before the note-offs at 1..128, so all 128 notes end up held by
        // the pedal.
        events.push_back (cc (1, 64, 127, 0));
        for (int n = 0; n < 128; ++n)
            events.push_back (off (1, n, 0, 1 + n));
    }
    if (step == 2)
        events.push_back (cc (1, 64, 0, 200));
    return events;
}

/** The processors and the learn dispatch chained as the product's block road chains them. */
struct Road
{
    // Every allocation happens here, before a Scope is armed, so processBlock only reuses
    // capacity.
    Road()
    {
        for (auto* b : { &remaining, &rangeInput, &blockOutput })
            b->ensureSize (roomyBytes);

        liveTracker.reserve (roomyBytes / 4);
        outputTracker.reserve (roomyBytes / 4);
        sustain.reserve (roomyBytes / 4);
        transpose.reserve (roomyBytes / 4);
        noteLimit.reserve (roomyBytes / 4);

        // Eight handlers to start with; the dense test counts more than 8 as proof that a learn
        // was committed.
        for (int note : { 24, 26, 28, 29, 31, 33, 35, 36 })
            learn.state.add (std::make_shared<NoteHandler> (note));
    }

    /** Audio thread. */
    void processBlock (juce::MidiBuffer& midi, int block)
    {
        blockOutput.clear();
        done = 0;
        // learn.process is given remaining to fill and a callback that renders up to sample p.
        // Each renderRange call consumes whatever remaining holds at that moment.
        learn.process (midi, remaining, [this, block] (int p) { renderRange (p, block); });
        // Renders what is left after the last split, up to the end of the block.
        renderRange (blockSize, block);
        Midi::copyInto (blockOutput, midi);
        Midi::toChannelOne (midi);
    }

    void renderRange (int end, int block)
    {
        rangeInput.clear();
        Midi::BufferWriter in (rangeInput);
        // Re-bases events to the start of the range. For example, an event at 300 with done = 256
        // enters at 44.
        for (const auto e : remaining)
            in.add (e.data, e.numBytes, e.samplePosition - done);
        remaining.clear();

        // The flags change with the block number, so both branches of each flag run across the
        // stream (the first flag is false every fifth block).
        liveTracker.process (rangeInput, block % 5 != 4, block % 2 == 0);
        sustain.process (rangeInput);
        // The offset cycles -1, 0, +1, so the mapping changes every block and sounding notes have
        // to be moved.
        transpose.setOffset (block % 3 - 1);
        transpose.process (rangeInput);
        // The low bound cycles 0, 12, 24, 36 and the high bound 127 down to 121. For example,
        // block 5 gives 12..122.
        noteLimit.setRange (12 * (block % 4), 127 - block % 7);
        noteLimit.process (rangeInput);
        outputTracker.process (rangeInput, block % 6 != 5, false);

        Midi::BufferWriter out (blockOutput);
        for (const auto e : rangeInput)
            out.add (e.data, e.numBytes, e.samplePosition + done);
        // max keeps the range start from moving backwards if a split point is earlier than the one
        // before it.
        done = std::max (done, end);
    }

    Midi::Learn::Section learn;
    Midi::HeldNotes liveTracker, outputTracker;
    Midi::SustainPedal::SimpleProcessor sustain;
    Midi::Mapper::TransposeProcessor transpose;
    Midi::Mapper::NoteLimitProcessor noteLimit;
    juce::MidiBuffer remaining, rangeInput, blockOutput;
    int done = 0;
};
} // namespace

namespace
{
/** Keeps the compiler from eliding an allocation whose result is otherwise unused. */
void escape (void* p)
{
    // Empty asm with p as an input and a memory clobber: the compiler must assume p is read, so
    // the new/delete or malloc/free pair stays.
    asm volatile ("" : : "g"(p) : "memory");
}
} // namespace

TEST (AllocationCounter, SeesNewMallocAndMidiBufferGrowth)
{
    int64_t allocated = 0, released = 0;
    {
        Allocations::Scope scope;
        auto* p = new int (3);
        escape (p);
        delete p;
        allocated = scope.allocations();
        released = scope.deallocations();
    }
    EXPECT_EQ (allocated, 1);
    EXPECT_EQ (released, 1);

    {
        Allocations::Scope scope;
        auto* p = std::malloc (16);
        escape (p);
        std::free (p);
        allocated = scope.allocations();
    }
    EXPECT_EQ (allocated, 1);

    // Built outside the scope, so only the growth caused by the 100 addEvent calls is counted.
    juce::MidiBuffer small;
    {
        Allocations::Scope scope;
        for (int i = 0; i < 100; ++i)
            small.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), i);
        allocated = scope.allocations();
    }
    EXPECT_GT (allocated, 0);
}

TEST (AudioThreadAllocations, DenseStreamThroughProcessorsAndLearnDispatchAllocatesNothing)
{
    Road road;
    HostParam learnt;

    constexpr int numBlocks = 60;
    std::vector<juce::MidiBuffer> blocks;
    for (int i = 0; i < numBlocks; ++i)
    {
        // Blocks 5 to 7 are the worst-case steps 0 to 2; every other block is a busy block seeded
        // with its index.
        blocks.push_back (makeBuffer (i >= 5 && i < 8 ? worstCaseBlock (i - 5) : busyBlock ((uint32_t) i)));
        // Reserved here because the processors rewrite the block in place and must not make it
        // grow.
        blocks.back().ensureSize (roomyBytes);
    }

    int64_t allocations = 0, deallocations = 0;
    int learnedAt = -1;

    for (int i = 0; i < numBlocks; ++i)
    {
        // Message thread, between blocks: arm a learn, and learn what was captured.
        if (i == 10 || i == 30)
        {
            // Arming runs outside the scope, at blocks 10 and 30, as the message thread would do
            // it.
            ASSERT_TRUE (road.learn.learner.arm (learnt));
        }
        if (road.learn.learner.learnState.load() == Midi::Learn::LearnerInterface::captured)
        {
            // Commits the captured learn. The first block that sees more than 8 handlers is
            // recorded as the proof that learning happened.
            road.learn.learner.updateFlag();
            if (road.learn.state.handlers.size() > 8 && learnedAt < 0)
                learnedAt = i;
        }

        {
            // Only processBlock runs inside the scope, so setup and learn commits are never
            // counted.
            Allocations::Scope scope;
            road.processBlock (blocks[(size_t) i], i);
            allocations += scope.allocations();
            deallocations += scope.deallocations();
        }
        // ASSERT stops at the first block that allocates and names it.
        ASSERT_EQ (allocations, 0) << "block " << i;
        ASSERT_EQ (deallocations, 0) << "block " << i;
    }

    // The stream did reach every path: something was learnt and drove its parameter.
    EXPECT_GT (learnedAt, 0);
    EXPECT_GE (learnt.value.load(), 0.0f);
    // Over 100 events are still present in the final block after the chain.
    EXPECT_GT (blocks.back().getNumEvents(), 100);
}

// Unlike Road, nothing reserves here: the processors rely only on what they reserve when
// constructed.
TEST (AudioThreadAllocations, ConstructionReservesCarryOrdinaryBlocksAndFullNoteTables)
{
    // No reserve calls: what the processors reserve when built carries a block of ordinary
    // density, and every limit their own state can reach.
    Midi::SustainPedal::SimpleProcessor sustain;
    Midi::Mapper::TransposeProcessor transpose;
    Midi::HeldNotes tracker;

    std::vector<Ev> ordinary;
    for (int i = 0; i < 64; ++i)
        ordinary.push_back (i % 2 == 0 ? on (1, 40 + i / 2, 100, i) : off (1, 40 + i / 2, 0, i));
    ordinary.push_back (cc (1, 123, 0, 100));

    std::vector<juce::MidiBuffer> blocks;
    for (int i = 0; i < 10; ++i)
        blocks.push_back (makeBuffer (ordinary));
    for (int step = 0; step < 3; ++step)
        blocks.push_back (makeBuffer (worstCaseBlock (step)));
    for (auto& b : blocks)
        b.ensureSize (Midi::defaultReserveBytes * 4);

    int64_t allocated = 0, released = 0;
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        Allocations::Scope scope;
        // The offset cycles 0, 1, 2, so the transpose moves notes that are already sounding.
        transpose.setOffset ((int32_t) i % 3);
        sustain.process (blocks[i]);
        transpose.process (blocks[i]);
        // The first flag is false every fourth block, so both branches are exercised.
        tracker.process (blocks[i], i % 4 != 3, false);
        allocated += scope.allocations();
        released += scope.deallocations();
    }

    EXPECT_EQ (allocated, 0);
    EXPECT_EQ (released, 0);
    // Every note was released with the pedal and its transposed note ended.
    EXPECT_EQ (sustain.getSustainedNotes().size(), 0);
    EXPECT_TRUE (transpose.getActiveNotes().empty());
}
