/*
 * Tests two note mappers, TransposeProcessor and NoteLimitProcessor, which rewrite note numbers in
 * a buffer in place and keep results within 0..127. They remember sounding notes so that a
 * note-off ends the mapped note with the note-on's velocity and channel, and drop offs for notes
 * that are not sounding. When the mapping changes, the next block starts at position 0 with offs
 * for the old notes and then ons for their new numbers.
 */
#include "frame/midi/NoteMapper.h"

#include "tests/frame/midi/MidiTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Kelo::Test;
using Kelo::Midi::Mapper::NoteLimitProcessor;
using Kelo::Midi::Mapper::TransposeProcessor;

// Clamping holds at the extremes of int32_t: 125 + 5 gives 127, 2 - 5 gives 0, and the maximum and
// minimum offsets give 127 and 0 without wrapping.
TEST (NoteMapper, TransposeMapsAndLimitsToNoteRange)
{
    struct Case
    {
        int32_t offset, in, out;
    };
    const Case cases[] = {
        { 0, 60, 60 },  { 2, 60, 62 },     { 5, 125, 127 },
        { -5, 2, 0 },   { -12, 127, 115 }, { std::numeric_limits<int32_t>::max(), 1, 127 },
        { std::numeric_limits<int32_t>::min(), 127, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "offset " << c.offset << " note " << c.in);
        TransposeProcessor transpose;
        transpose.setOffset (c.offset);

        auto buffer = makeBuffer ({ on (1, c.in, 100, 5) });
        transpose.process (buffer);
        EXPECT_EQ (eventsOf (buffer), (std::vector<Ev> { on (1, c.out, 100, 5) }));
    }
}

TEST (NoteMapper, NoteLimitClampsToItsRange)
{
    struct Case
    {
        int32_t low, high, in, out;
    };
    const Case cases[] = {
        { 12, 96, 10, 12 }, { 12, 96, 100, 96 }, { 12, 96, 50, 50 }, { 12, 96, 12, 12 },
        { 0, 127, 0, 0 },   { 70, 60, 65, 70 }, // low above high: low wins
        { -20, 200, 127, 127 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "[" << c.low << ", " << c.high << "] note " << c.in);
        NoteLimitProcessor limit;
        limit.setRange (c.low, c.high);

        auto buffer = makeBuffer ({ on (1, c.in, 90, 0) });
        limit.process (buffer);
        EXPECT_EQ (eventsOf (buffer), (std::vector<Ev> { on (1, c.out, 90, 0) }));
    }
}

// Every case uses an offset of 2. A repeated note-on first ends the earlier note at the same
// position with the earlier velocity (80). Malformed data bytes and a two-byte note-on are
// dropped, while well-formed pitch bend, program change and SysEx pass unchanged.
TEST (NoteMapper, BlockCases)
{
    struct Case
    {
        const char* name;
        std::vector<Ev> in;
        std::vector<Ev> expected;
    };
    const Case cases[] = {
        { "note-off ends the mapped note with the note-on's velocity and channel",
          { on (4, 60, 99, 1), off (4, 60, 10, 8) },
          { on (4, 62, 99, 1), off (4, 62, 99, 8) } },
        { "second note-on ends the first just before it starts",
          { on (1, 60, 80, 1), on (1, 60, 70, 5), off (1, 60, 0, 9) },
          { on (1, 62, 80, 1), off (1, 62, 80, 5), on (1, 62, 70, 5), off (1, 62, 70, 9) } },
        { "note-off for a note that is not active is dropped",
          { off (1, 61, 0, 3) },
          {} },
        { "note-on with velocity 0 ends the note",
          { on (1, 40, 64, 0), on (1, 40, 0, 2) },
          { on (1, 42, 64, 0), off (1, 42, 64, 2) } },
        { "other messages pass unchanged",
          { cc (2, 1, 3, 0), raw ({ 0xE0, 0, 64 }, 1), raw ({ 0xC0, 5 }, 2), raw ({ 0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 0xF7 }, 3) },
          { cc (2, 1, 3, 0), raw ({ 0xE0, 0, 64 }, 1), raw ({ 0xC0, 5 }, 2), raw ({ 0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 0xF7 }, 3) } },
        { "malformed channel messages are dropped",
          { raw ({ 0x90, 0xC8, 0x64 }, 0), raw ({ 0x90, 60 }, 1), raw ({ 0x80, 0xFF, 0 }, 2), raw ({ 0xE0, 0x80, 0 }, 3) },
          {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TransposeProcessor transpose;
        transpose.setOffset (2);

        auto buffer = makeBuffer (c.in);
        transpose.process (buffer);
        EXPECT_EQ (eventsOf (buffer), c.expected);
    }
}

// The first block runs at the starting offset, so notes 60 and 64 sound unmoved. After setOffset
// (2), the next process() emits offs then ons at position 0 and clears the flag. The off for key
// 60 at 10 then ends note 62 with velocity 100.
TEST (NoteMapper, ChangingTheMappingMovesSoundingNotesAtTheNextBlock)
{
    TransposeProcessor transpose;
    auto first = makeBuffer ({ on (3, 60, 100, 4), on (3, 64, 50, 6) });
    transpose.process (first);

    transpose.setOffset (2);
    EXPECT_TRUE (transpose.mappingChanged);

    auto second = makeBuffer ({ off (3, 60, 0, 10) });
    transpose.process (second);
    EXPECT_FALSE (transpose.mappingChanged);
    EXPECT_EQ (eventsOf (second), (std::vector<Ev> { off (3, 60, 100, 0), off (3, 64, 50, 0), on (3, 62, 100, 0),
                                                     on (3, 66, 50, 0), off (3, 62, 100, 10) }));

    // Setting the same offset again changes nothing.
    transpose.setOffset (2);
    EXPECT_FALSE (transpose.mappingChanged);
}

TEST (NoteMapper, NoteLimitMarksChangeOnlyWhenABoundDiffers)
{
    NoteLimitProcessor limit;
    limit.setRange (0, 127);
    // Setting 0..127 marks no change, so that is the range a new limit already holds.
    EXPECT_FALSE (limit.mappingChanged);
    limit.setRange (0, 100);
    EXPECT_TRUE (limit.mappingChanged);
    EXPECT_EQ (limit.getHigh(), 100);
}

// 128 notes sound at once, spread over channels 1 + n % 16 with velocities 1 + n % 127. An offset
// of -1 then yields 128 offs followed by 128 ons. The last key, 127, is on channel 16 and moves to
// 126 with velocity 1. The list's capacity must not change.
TEST (NoteMapper, AllNoteNumbersSoundAtOnceWithoutGrowingTheActiveList)
{
    TransposeProcessor transpose;
    const auto capacity = transpose.getActiveNotes().capacity();
    ASSERT_GE (capacity, 128u);

    std::vector<Ev> in;
    for (int n = 0; n < 128; ++n)
        in.push_back (on (1 + n % 16, n, 1 + n % 127, n));

    transpose.reserve (Kelo::Midi::bytesForShortEvents (128));
    auto buffer = makeBuffer (in);
    transpose.process (buffer);
    EXPECT_EQ (transpose.getActiveNotes().size(), 128u);

    transpose.setOffset (-1);
    auto next = makeBuffer ({});
    transpose.process (next);

    const auto out = eventsOf (next);
    ASSERT_EQ (out.size(), 256u);
    EXPECT_EQ (out[0], off (1, 0, 1, 0));
    EXPECT_EQ (out[128], on (1, 0, 1, 0)); // 0 - 1 limited to 0
    EXPECT_EQ (out[255], on (16, 126, 1 + 127 % 127, 0));
    EXPECT_EQ (transpose.getActiveNotes().capacity(), capacity);
}

// For each velocity 1..127, the note-off sent with velocity 0 comes out carrying the note-on's
// velocity.
TEST (NoteMapper, VelocitySurvivesTheRoundTripForEveryByte)
{
    TransposeProcessor transpose;
    for (int v = 1; v < 128; ++v)
    {
        auto buffer = makeBuffer ({ on (1, 60, v, 0), off (1, 60, 0, 1) });
        transpose.process (buffer);
        ASSERT_EQ (eventsOf (buffer), (std::vector<Ev> { on (1, 60, v, 0), off (1, 60, v, 1) })) << v;
    }
}

// Two keys clamped to one note share it: the first release emits nothing, and the last release
// ends the note with the velocity of the key released last (80 or 90 depending on order). Keys on
// different channels stay separate notes.
TEST (NoteMapper, KeysTheLimitMergesShareOneNoteUntilTheLastIsReleased)
{
    struct Case
    {
        const char* name;
        std::vector<Ev> in;
        std::vector<Ev> expected;
    };
    // Limit [12, 96]: 100 and 105 both sound 96.
    const Case cases[] = {
        { "releasing one of two merged keys keeps the note; the last release ends it",
          { on (1, 100, 90, 0), on (1, 105, 80, 2), off (1, 100, 0, 4), off (1, 105, 0, 6) },
          { on (1, 96, 90, 0), off (1, 96, 80, 6) } },
        { "the keys released in the other order end it as well",
          { on (1, 100, 90, 0), on (1, 105, 80, 2), off (1, 105, 0, 4), off (1, 100, 0, 6) },
          { on (1, 96, 90, 0), off (1, 96, 90, 6) } },
        { "merged keys on different channels are different notes",
          { on (1, 100, 90, 0), on (2, 105, 80, 2), off (1, 100, 0, 4) },
          { on (1, 96, 90, 0), on (2, 96, 80, 2), off (1, 96, 90, 4) } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        NoteLimitProcessor limit;
        limit.setRange (12, 96);
        auto buffer = makeBuffer (c.in);
        limit.process (buffer);
        EXPECT_EQ (eventsOf (buffer), c.expected);
    }
}

// Widening the range ends 96 (velocity 90) and restarts 100 and 105 apart. Narrowing again ends
// both and restarts one 96 with 90. The release of 100 at 3 then emits nothing, and the release of
// 105 at 5 ends 96 with 80.
TEST (NoteMapper, AChangeOfMappingMovesMergedKeysAsOneNote)
{
    NoteLimitProcessor limit;
    limit.setRange (12, 96);
    auto first = makeBuffer ({ on (1, 100, 90, 0), on (1, 105, 80, 1) });
    limit.process (first);

    // Wider: the two keys come apart; narrower again: they share one note once more.
    limit.setRange (12, 120);
    auto second = makeBuffer ({});
    limit.process (second);
    EXPECT_EQ (eventsOf (second), (std::vector<Ev> { off (1, 96, 90, 0), on (1, 100, 90, 0), on (1, 105, 80, 0) }));

    limit.setRange (12, 96);
    auto third = makeBuffer ({ off (1, 100, 0, 3), off (1, 105, 0, 5) });
    limit.process (third);
    EXPECT_EQ (eventsOf (third), (std::vector<Ev> { off (1, 100, 90, 0), off (1, 105, 80, 0), on (1, 96, 90, 0),
                                                    off (1, 96, 80, 5) }));
}
