/*
 * Tests the arpeggiator through Rig: each test builds a fresh Rig, sets parameters with setParam
 * so values pass through the normalised 0..1 range a host uses, feeds MIDI a block at a time, and
 * checks the output events, the held notes or the pitch map. Pattern tests put a two-step pattern
 * into pattern 0 and copy its rebuilt slots into the Rig, which passes only that copy to the
 * arpeggiator. Timings follow Rig's 120 bpm clock at 48 kHz.
 */
#include "product/Arpeggiator.h"

#include "tests/product/ArpRig.h"
#include "tests/frame/midi/MidiTestSupport.h"

#include <gtest/gtest.h>

using namespace Kelo;
using namespace Kelo::Test;
using Kelo::Audio::Plugins::OrvexArp::Arpeggiator;
using Kelo::Audio::Plugins::OrvexArp::PatternSwitching;
using Kelo::Audio::Plugins::OrvexArp::PitchMap;

namespace
{
/** The note each row 59..69 plays; -1 for an empty row. */
std::vector<int> rows59to69 (const PitchMap& map)
{
    // Only each row's first note is read, so the result always has 11 entries, row 59 first.
    std::vector<int> out;
    for (int row = 59; row <= 69; ++row)
    {
        const auto& r = map.rows[(size_t) row];
        out.push_back (r.count > 0 ? r.notes[0] : -1);
    }
    return out;
}
} // namespace

TEST (PitchMap, RowsFollowTheHeldChordOctaveRangeAndTransposition)
{
    struct Case
    {
        const char* name;
        std::vector<int> keys;
        int lowest, highest; // octave range
        int transpose, octave;
        std::vector<int> rows; // rows 59 .. 69
    };
    // Row 64 is the lowest held note, 65 the next; 63 down count from the highest an octave
    // lower; each row wraps by octaves, folded into [12 x (lowest + 2), 12 x (highest + 2) - 1].
    const Case cases[] = {
        { "C E G, default range 12..96", { 60, 64, 67 }, -1, 6, 0, 0,
          { 40, 43, 48, 52, 55, 60, 64, 67, 72, 76, 79 } },
        { "the same chord pressed in another order", { 67, 60, 64 }, -1, 6, 0, 0,
          { 40, 43, 48, 52, 55, 60, 64, 67, 72, 76, 79 } },
        { "C E G folded into 48..59", { 60, 64, 67 }, 2, 3, 0, 0,
          { 52, 55, 48, 52, 55, 48, 52, 55, 48, 52, 55 } },
        { "one note: octaves of it", { 60 }, -1, 6, 0, 0,
          { 12, 12, 24, 36, 48, 60, 72, 84, 84, 84, 84 } },
        { "transposed up a tone", { 60, 64, 67 }, -1, 6, 2, 0,
          { 42, 45, 50, 54, 57, 62, 66, 69, 74, 78, 81 } },
        { "an octave down by the Octave parameter", { 60, 64, 67 }, -1, 6, 0, -1,
          { 28, 31, 36, 40, 43, 48, 52, 55, 60, 64, 67 } },
        { "range of one octave: every note in 36..47", { 62, 65 }, 1, 2, 0, 0,
          { 41, 38, 41, 38, 41, 38, 41, 38, 41, 38, 41 } },
        { "empty range (lowest equals highest): clamped to its one note", { 60, 64, 67 }, 4, 4, 0, 0,
          { 72, 72, 72, 72, 72, 72, 72, 72, 72, 72, 72 } },
        { "keys the note limit would merge stay apart", { 100, 105 }, -1, 6, 0, 0,
          { 69, 76, 81, 88, 93, 88, 93, 88, 93, 88, 93 } },
    };

    // Each case gets its own Rig, so no held keys or parameters carry over; the octave range is
    // published before the block that builds the map.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig;
        rig.state.octaveRange.lowest = c.lowest;
        rig.state.octaveRange.highest = c.highest;
        rig.state.octaveRange.publish();
        rig.setParam (rig.state.params.transpose.get(), (float) c.transpose);
        rig.setParam (rig.state.params.octave.get(), (float) c.octave);

        std::vector<Ev> keys;
        // Keys go in at samples 0, 1, 2 in the listed order, which is how the reordered-chord case
        // checks that pressing order does not matter.
        for (size_t i = 0; i < c.keys.size(); ++i)
            keys.push_back (on (1, c.keys[i], 100, (int) i));
        rig.block (keys);

        // For C E G with the default range, row 64 plays 60, 65 plays 64, 66 plays 67 and 67 wraps
        // to 72; downward, 63 plays 55 (67 an octave lower), 62 plays 52 and 61 plays 48.
        EXPECT_EQ (rows59to69 (rig.arp.getPitchMap()), c.rows);
    }
}

namespace
{
/** Pattern 0: row 64 over the first beat, row 66 over the second (one 4/4 bar). */
void twoStepPattern (Rig& rig, int channel = 1)
{
    // Step positions and lengths are fractions of the 4/4 bar, so 0.25 is one beat; the step
    // channel is zero-based and goes straight into the status byte's low nibble.
    auto& p = rig.state.livePatterns[0];
    p.sequencer.steps = { step (0.0, 0.25, 64), step (0.25, 0.25, 66) };
    for (auto& s : p.sequencer.steps)
        s.event.channel = channel;
    // Without publish() the Rig's slot copy would stay empty and the pattern would not be heard.
    rig.state.livePatterns.rebuildSlots();
    rig.publish();
}

// 48000 samples per second times 60 / 120 seconds per beat.
constexpr int beat = 24000; // samples per beat at 120 bpm and 48 kHz
} // namespace

TEST (Arpeggiator, PatternNotesSoundTheHeldChordAndEndWhatTheyStarted)
{
    Rig rig;
    twoStepPattern (rig);

    // C E G from sample 0; E released during the first step (the map stays), every key up
    // during the second, which still ends what it started; the next pass sounds nothing.
    const auto log = play (rig, 4 * beat + 2 * blockSize,
                           { on (1, 60, 100, 0), on (1, 64, 100, 0), on (1, 67, 100, 0), off (1, 64, 0, 1000),
                             off (1, 60, 0, beat + 1000), off (1, 67, 0, beat + 1000) });

    // Note-offs carry the pattern note-off's velocity.
    EXPECT_EQ (log, (std::vector<Ev> { on (2, 60, 102, 0), off (2, 60, 0, beat), on (2, 67, 102, beat),
                                       off (2, 67, 0, 2 * beat) }));
    // With every key up, the held list and row 64 are empty, which is why the pass starting at 4 *
    // beat sounds nothing.
    EXPECT_TRUE (rig.arp.getHeldNotes().empty());
    EXPECT_EQ (rig.arp.getPitchMap().rows[64].count, 0);
}

TEST (Arpeggiator, AChordAtTheFirstSampleOfTheFirstBlockPlays)
{
    for (const bool arpOn : { true, false })
    {
        SCOPED_TRACE (arpOn ? "arpeggiator on" : "pass-through");
        Rig rig;
        twoStepPattern (rig);
        rig.setParam (rig.state.params.arpActive.get(), arpOn ? 1.0f : 0.0f);

        // With the arpeggiator on, only the first step's note sounds at sample 0: row 64, the
        // lowest held key.
        const auto out = rig.block ({ on (1, 60, 100, 0), on (1, 64, 100, 0), on (1, 67, 100, 0) });
        const auto expected = arpOn ? std::vector<Ev> { on (2, 60, 102, 0) }
                                    : std::vector<Ev> { on (1, 60, 100, 0), on (1, 64, 100, 0), on (1, 67, 100, 0) };
        EXPECT_EQ (out, expected);
        EXPECT_EQ (rig.arp.getHeldNotes(), (std::vector<int32_t> { 60, 64, 67 }));
    }
}

TEST (Arpeggiator, MappedNotesKeepTheirMessageTypeOnEveryChannel)
{
    for (const int channel : { 0, 1, 9, 15 })
    {
        SCOPED_TRACE (channel);
        Rig rig;
        twoStepPattern (rig, channel);
        // The run is one beat plus a block long: it takes in the second step's note-on at beat but
        // stops before its note-off at 2 * beat.
        const auto log = play (rig, beat + blockSize, { on (1, 60, 100, 0) });

        ASSERT_EQ (log.size(), 3u);
        EXPECT_EQ (log[0].bytes, (std::vector<uint8_t> { (uint8_t) (0x90 | channel), 60, 102 }));
        // One held note: row 66 plays it two octaves up.
        EXPECT_EQ (log[1].bytes, (std::vector<uint8_t> { (uint8_t) (0x80 | channel), 60, 0 }));
        // Row 64 plays 60, 65 plays 72 and 66 plays 84.
        EXPECT_EQ (log[2].bytes, (std::vector<uint8_t> { (uint8_t) (0x90 | channel), 84, 102 }));
    }
}

TEST (Arpeggiator, PassThroughIsTransposedAndLimitedAndMergedKeysShareTheirNote)
{
    Rig rig;
    rig.setParam (rig.state.params.arpActive.get(), 0.0f);
    rig.setParam (rig.state.params.transpose.get(), 3.0f);

    // 100 and 105 transposed to 103 and 108, both limited to 96 (default range 12..96).
    const auto first = rig.block ({ on (1, 100, 90, 0), on (1, 105, 80, 5) });
    EXPECT_EQ (first, (std::vector<Ev> { on (1, 96, 90, 0) }));
    EXPECT_EQ (rig.arp.getHeldNotes(), (std::vector<int32_t> { 103, 108 }));

    // Releasing 100 sends nothing while 105 still holds the merged 96; only the last key up ends
    // it.
    const auto second = rig.block ({ off (1, 100, 0, 0) });
    EXPECT_TRUE (second.empty());
    const auto third = rig.block ({ off (1, 105, 0, 0) });
    EXPECT_EQ (third, (std::vector<Ev> { off (1, 96, 80, 0) }));
}

TEST (Arpeggiator, TheKeyReplacesTransposeWhileTheMidiFilePlayerIsOn)
{
    Rig rig;
    rig.setParam (rig.state.params.key.get(), 2.0f); // "D"
    rig.setParam (rig.state.params.transpose.get(), -5.0f);
    rig.setParam (rig.state.params.octave.get(), 1.0f);
    rig.setParam (rig.state.params.arpActive.get(), 0.0f);

    rig.state.midiPlayer.active.store (true);
    rig.state.midiPlayer.playing.store (false); // the user's keys still drive
    // 60 shifted by the key, 2, and one octave up gives 74; transpose -5 is ignored.
    EXPECT_EQ (rig.block ({ on (1, 60, 100, 0) }), (std::vector<Ev> { on (1, 74, 100, 0) }));

    rig.state.midiPlayer.active.store (false);
    // Once the player is off, transpose applies again (60 - 5 + 12 = 67), and the sounding note
    // moves even though no key arrives.
    const auto moved = rig.block ({});
    EXPECT_EQ (moved, (std::vector<Ev> { off (1, 74, 100, 0), on (1, 67, 100, 0) }));
}

TEST (Arpeggiator, QuantizeIndexSetsTheSwitchGrid)
{
    const double grids[] = { 4.0, 2.0, 1.0, 0.5, 0.25, 0.125 };
    Rig rig;
    for (int i = 0; i < 6; ++i)
    {
        // Each index halves the grid, from 4 down to 0.125; the value is read after a block has
        // run.
        rig.setParam (rig.state.params.quantize.get(), (float) i);
        rig.block ({});
        EXPECT_DOUBLE_EQ (rig.slots.liveSlots->quantize.load(), grids[i]) << i;
    }
}
