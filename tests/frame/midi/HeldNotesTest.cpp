/*
 * Tests HeldNotes, which rewrites a MIDI buffer in place through process(buffer, enabled,
 * clearOnEnable). It tracks held notes in a 16-by-128 table and inserts note-offs when it is
 * switched off, when switched on without clearing, or on controller 120 or 123. The Ev helpers on,
 * off and cc take channels 1 to 16, while isHeld takes 0-based channels, so on(1, 60, ...) is
 * checked as isHeld(0, 60). Notes are tracked whether the tracker is on or off.
 */
#include "frame/midi/HeldNotes.h"

#include "tests/frame/midi/MidiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Kelo::Test;
using Kelo::Midi::HeldNotes;

namespace
{
/** A tracker that is on, holding the given notes. */
void hold (HeldNotes& tracker, const std::vector<Ev>& noteOns)
{
    auto buffer = makeBuffer (noteOns);
    // Processed while enabled with clearing, so the buffer's notes pass and are recorded as held.
    tracker.process (buffer, true, true);
}
} // namespace

TEST (HeldNotes, AllSoundOrAllNotesOffEndsEveryChannel)
{
    for (const int controller : { 120, 123 })
    {
        SCOPED_TRACE (controller);
        HeldNotes tracker;
        hold (tracker, { on (1, 60, 100), on (16, 127, 1), on (3, 0, 5) });

        // The controller on channel 5 ends notes on all channels and is itself removed. The
        // unrelated controller 1 passes.
        auto buffer = makeBuffer ({ cc (5, controller, 0, 7), cc (5, 1, 9, 8) });
        tracker.process (buffer, true, true);

        // The note-offs take the controller's position 7 and velocity 0. They are ordered by
        // channel (1, 3, 16), not by the order the notes arrived (1, 16, 3).
        EXPECT_EQ (eventsOf (buffer), (std::vector<Ev> { off (1, 60, 0, 7), off (3, 0, 0, 7), off (16, 127, 0, 7),
                                                         cc (5, 1, 9, 8) }));
        EXPECT_FALSE (tracker.isHeld (0, 60));
        EXPECT_FALSE (tracker.isHeld (15, 127));
    }
}

TEST (HeldNotes, SwitchingCases)
{
    struct Case
    {
        const char* name;
        bool enabled, clearOnEnable;
        std::vector<Ev> in;
        std::vector<Ev> expected;
        // Records whether note 60 on channel 2 (index 1) is still held after the case's block.
        bool stillHeld; // note 60 on channel 2 afterwards
    };
    // Each case starts from a tracker that was on, then off, holding note 60 on channel 2.
    const Case cases[] = {
        { "staying off passes notes and tracks them",
          false, true, { on (1, 50, 70, 3) }, { on (1, 50, 70, 3) }, true },
        { "switching on with clearing forgets without note-offs",
          true, true, { on (1, 50, 70, 3) }, { on (1, 50, 70, 3) }, false },
        { "switching on without clearing ends the notes held before, and not those arriving at 0",
          true, false, { on (1, 50, 70, 0), on (1, 51, 70, 3) },
          { off (2, 60, 0, 0), on (1, 50, 70, 0), on (1, 51, 70, 3) }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HeldNotes tracker;
        auto setup = makeBuffer ({ on (2, 60, 100) });
        tracker.process (setup, true, true);
        auto empty = makeBuffer ({});
        tracker.process (empty, false, true);
        // Switching off in an empty block ends the held note at sample 0.
        EXPECT_EQ (eventsOf (empty), (std::vector<Ev> { off (2, 60, 0, 0) }));

        // Held again while off: the table tracks whatever passes.
        auto again = makeBuffer ({ on (2, 60, 100) });
        tracker.process (again, false, true);

        auto buffer = makeBuffer (c.in);
        // Each case's enabled flag and clearOnEnable are applied while note 60 on channel 2 is
        // held.
        tracker.process (buffer, c.enabled, c.clearOnEnable);
        EXPECT_EQ (eventsOf (buffer), c.expected);
        EXPECT_EQ (tracker.isEnabled(), c.enabled);
        // Switching on with clearing forgets the note silently. Without clearing, it sends a
        // note-off at 0 placed before the block's own events. Either way, the note is no longer
        // held.
        EXPECT_EQ (tracker.isHeld (1, 60), c.stillHeld);

        // A later all-notes-off ends exactly what is still held.
        auto allOff = makeBuffer ({ cc (1, 123, 0, 1) });
        tracker.process (allOff, c.enabled, c.clearOnEnable);
        const auto ended = eventsOf (allOff);
        // The all-notes-off produces exactly one note-off for note 60 if it was still held, and
        // none if it was not.
        EXPECT_EQ (std::count (ended.begin(), ended.end(), off (2, 60, 0, 1)), c.stillHeld ? 1 : 0);
    }
}

TEST (HeldNotes, AChordAtSampleZeroOfTheBlockThatSwitchesTheTrackerOnKeepsSounding)
{
    // A fresh tracker is off; an offline bounce from the project's start switches it on in a
    // block whose first sample carries the chord.
    HeldNotes tracker;
    const std::vector<Ev> chord { on (1, 60, 100, 0), on (1, 64, 100, 0), on (1, 67, 100, 0) };
    auto buffer = makeBuffer (chord);
    // Switching on without clearing would end held notes, but a fresh table holds none, so the
    // chord at sample 0 passes untouched and is tracked.
    tracker.process (buffer, true, false);

    EXPECT_EQ (eventsOf (buffer), chord);
    for (const int note : { 60, 64, 67 })
        EXPECT_TRUE (tracker.isHeld (0, note)) << note;
}

TEST (HeldNotes, SwitchingOffEndsHeldNotesInThatBlock)
{
    HeldNotes tracker;
    hold (tracker, { on (1, 60, 100, 0), on (10, 36, 90, 1), off (1, 60, 0, 2), on (1, 64, 80, 3) });

    auto buffer = makeBuffer ({ cc (1, 1, 5, 0), on (1, 70, 60, 9) });
    // Note 60 was already released by its note-off, so only 64 and 36 remain to be ended.
    tracker.process (buffer, false, false);

    // The inserted note-offs go at sample 0, after the controller already there and in channel
    // order. The new note at 9 passes and is tracked although the tracker is off.
    EXPECT_EQ (eventsOf (buffer), (std::vector<Ev> { cc (1, 1, 5, 0), off (1, 64, 0, 0), off (10, 36, 0, 0),
                                                     on (1, 70, 60, 9) }));
    EXPECT_TRUE (tracker.isHeld (0, 70));
}

TEST (HeldNotes, NoteOnWithVelocityZeroReleases)
{
    HeldNotes tracker;
    // A note-on with velocity 0 counts as a release.
    hold (tracker, { on (1, 60, 100, 0), on (1, 60, 0, 1) });
    EXPECT_FALSE (tracker.isHeld (0, 60));
}

TEST (HeldNotes, MalformedMessagesAreDroppedAndNeverIndexTheTable)
{
    HeldNotes tracker;
    // Channel messages that are short or have a data byte above 127 are dropped. The clock byte
    // and the complete system exclusive message pass through.
    auto buffer = makeBuffer ({ raw ({ 0x90, 0xC8, 0x40 }, 0), raw ({ 0x9F, 0xFF, 0x7F }, 1), raw ({ 0x90, 60 }, 2),
                                raw ({ 0xB0, 123 }, 3), raw ({ 0xB0, 0xFB, 0 }, 4), raw ({ 0xF8 }, 5),
                                raw ({ 0xF0, 0x7E, 0x7F, 0x09, 0x01, 0x02, 0x03, 0x04, 0x05, 0xF7 }, 6) });
    tracker.process (buffer, true, true);

    EXPECT_EQ (eventsOf (buffer), (std::vector<Ev> { raw ({ 0xF8 }, 5),
                                                     raw ({ 0xF0, 0x7E, 0x7F, 0x09, 0x01, 0x02, 0x03, 0x04, 0x05, 0xF7 }, 6) }));
    for (int ch = 0; ch < 16; ++ch)
        for (int n = 0; n < 128; ++n)
            ASSERT_FALSE (tracker.isHeld (ch, n));

    // Out-of-range arguments return false instead of reading outside the table.
    EXPECT_FALSE (tracker.isHeld (16, 0));
    EXPECT_FALSE (tracker.isHeld (0, 128));
    EXPECT_FALSE (tracker.isHeld (-1, -1));
}

TEST (HeldNotes, EndingEveryNoteOfEveryChannelFitsTheReserve)
{
    HeldNotes tracker;
    std::vector<Ev> all;
    for (int ch = 1; ch <= 16; ++ch)
        for (int n = 0; n < 128; ++n)
            all.push_back (on (ch, n, 1));
    auto setup = makeBuffer (all);
    tracker.process (setup, true, true);

    juce::MidiBuffer buffer;
    // The 2048 held notes are all ended in one block. Sizing the buffer with reserve(0) beforehand
    // must leave room for all of them.
    buffer.ensureSize (tracker.reserve (0));
    const auto* storage = buffer.data.begin();
    tracker.process (buffer, false, false);

    EXPECT_EQ (buffer.getNumEvents(), 16 * 128);
    // The same data pointer shows that writing the 2048 note-offs never grew the buffer.
    EXPECT_EQ (buffer.data.begin(), storage); // no reallocation
}
