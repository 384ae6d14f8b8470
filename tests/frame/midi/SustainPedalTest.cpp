/*
 * Tests the sustain processor. Controller 64 with a value of 64 or more presses the pedal and a
 * lower value releases it, and pedal messages never appear in the output. Note-offs, including
 * note-ons with velocity 0, are held while the pedal is down across blocks. At pedal up each held
 * note ends once, in release order, at the pedal message's position and channel with velocity 25.
 * The NoteList that holds them is checked at its capacity.
 */
#include "frame/midi/SustainPedal.h"

#include "tests/frame/midi/MidiTestSupport.h"

#include <gtest/gtest.h>

using namespace Kelo::Test;
using Kelo::Midi::SustainPedal::SimpleProcessor;

namespace
{
// blocks and expected are paired by index, one expected output per processed block.
struct SustainCase
{
    const char* name;
    std::vector<std::vector<Ev>> blocks;
    std::vector<std::vector<Ev>> expected;
};

// A key pressed again under the pedal keeps its note-on, and its held note is still ended once at
// pedal up. In the malformed case nothing is held, so the release at 6 emits nothing.
const SustainCase sustainCases[] = {
    { "held-back note ends at pedal up with velocity 25 on the pedal's channel",
      { { cc (1, 64, 127, 0), off (1, 60, 40, 10), cc (1, 64, 0, 20) } },
      { { off (1, 60, 25, 20) } } },
    { "note released twice ends once",
      { { cc (1, 64, 100, 0), off (1, 60, 0, 1), on (1, 60, 90, 2), off (1, 60, 0, 3), cc (1, 64, 10, 4) } },
      { { on (1, 60, 90, 2), off (1, 60, 25, 4) } } },
    { "key pressed again under the pedal is still ended",
      { { cc (1, 64, 127, 0), off (1, 60, 0, 1), on (1, 60, 90, 2), cc (1, 64, 0, 5) } },
      { { on (1, 60, 90, 2), off (1, 60, 25, 5) } } },
    { "value 63 is up, so the note-off passes",
      { { cc (1, 64, 63, 0), off (1, 60, 0, 1) } },
      { { off (1, 60, 0, 1) } } },
    { "value 64 is down, so the note-off is held",
      { { cc (1, 64, 64, 0), off (1, 60, 0, 1) } },
      { {} } },
    { "other controllers and note-ons pass untouched",
      { { cc (3, 64, 127, 0), cc (3, 1, 77, 1), cc (3, 7, 100, 2), on (3, 62, 50, 3) } },
      { { cc (3, 1, 77, 1), cc (3, 7, 100, 2), on (3, 62, 50, 3) } } },
    { "note-on with velocity 0 counts as a note-off",
      { { cc (1, 64, 127, 0), on (1, 61, 0, 1), cc (1, 64, 0, 2) } },
      { { off (1, 61, 25, 2) } } },
    { "notes of other channels end on the pedal message's channel, in release order",
      { { cc (1, 64, 127, 0), off (3, 64, 0, 1), off (9, 48, 0, 2), cc (5, 64, 0, 3) } },
      { { off (5, 64, 25, 3), off (5, 48, 25, 3) } } },
    { "pedal holds across blocks",
      { { cc (1, 64, 127, 0), off (1, 60, 0, 7) }, { off (1, 62, 0, 1) }, { cc (1, 64, 0, 3) } },
      { {}, {}, { off (1, 60, 25, 3), off (1, 62, 25, 3) } } },
    { "system messages and SysEx pass",
      { { cc (1, 64, 127, 0), raw ({ 0xF8 }, 1), raw ({ 0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xF7 }, 2) } },
      { { raw ({ 0xF8 }, 1), raw ({ 0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xF7 }, 2) } } },
    { "malformed channel messages are dropped and change nothing",
      { { cc (1, 64, 127, 0), raw ({ 0x80, 0xC8, 0x40 }, 1), raw ({ 0xB0, 64 }, 2), raw ({ 0xB0, 64, 0x80 }, 3),
          raw ({ 0x90 }, 4), raw ({ 0x3C, 0x40 }, 5), cc (1, 64, 0, 6) } },
      { {} } },
};
} // namespace

TEST (SustainPedal, TableOfCases)
{
    for (const auto& c : sustainCases)
    {
        SCOPED_TRACE (c.name);
        SimpleProcessor sustain;

        for (size_t i = 0; i < c.blocks.size(); ++i)
        {
            auto buffer = makeBuffer (c.blocks[i]);
            sustain.process (buffer);
            EXPECT_EQ (eventsOf (buffer), c.expected[i]) << "block " << i;
        }
    }
}

// Duplicate offs for 60 leave two held notes (60 and 67). The pedal atomic and isPedalDown()
// agree.
TEST (SustainPedal, PedalFlagFollowsControllerAndListEmptiesOnRelease)
{
    SimpleProcessor sustain;
    auto down = makeBuffer ({ cc (2, 64, 127, 0), off (2, 60, 0, 1), off (2, 60, 0, 2), off (2, 67, 0, 3) });
    sustain.process (down);

    EXPECT_TRUE (sustain.isPedalDown());
    EXPECT_TRUE (sustain.pedal.load());
    EXPECT_EQ (sustain.getSustainedNotes().size(), 2);

    auto up = makeBuffer ({ cc (2, 64, 0, 0) });
    sustain.process (up);
    EXPECT_FALSE (sustain.isPedalDown());
    EXPECT_EQ (sustain.getSustainedNotes().size(), 0);
}

// All 128 note numbers fit in the list, and the repeated offs add nothing. Pedal up at 3 ends them
// in ascending order, the order they were released.
TEST (SustainPedal, EveryNoteNumberFitsTheInPlaceList)
{
    SimpleProcessor sustain;
    std::vector<Ev> in { cc (1, 64, 127, 0) };
    for (int n = 0; n < 128; ++n)
        in.push_back (off (1, n, 0, 1));
    for (int n = 0; n < 128; ++n)
        in.push_back (off (1, n, 0, 2)); // repeats change nothing
    in.push_back (cc (1, 64, 0, 3));

    auto buffer = makeBuffer (in);
    sustain.process (buffer);

    const auto out = eventsOf (buffer);
    ASSERT_EQ (out.size(), 128u);
    for (int n = 0; n < 128; ++n)
        EXPECT_EQ (out[(size_t) n], off (1, n, 25, 3));
}

// When the list is full, adding a value already present still succeeds. Only a new value is
// refused, and the size stays at capacity.
TEST (SustainPedal, NoteListRefusesOnlyWhenFull)
{
    Kelo::Midi::SustainPedal::NoteList list;
    for (int i = 0; i < Kelo::Midi::SustainPedal::NoteList::capacity; ++i)
        ASSERT_TRUE (list.add (i));

    EXPECT_TRUE (list.add (5)); // already there
    EXPECT_FALSE (list.add (100000));
    EXPECT_EQ (list.size(), Kelo::Midi::SustainPedal::NoteList::capacity);
}
