// Sample-exact playback of one slot: 48 kHz, 120 bpm (24000 samples per beat) on the
// internal clock, recorded at absolute samples.
#include "EngineProbe.h"

#include "engine/sequencer/PlayHeadListener.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace Kelo;
using namespace Kelo::Test;
using Kelo::Sequencer::PlaybackSlot;

namespace
{
/** A 4-beat loop; every note sounds on the first sample at or after its beat:
    60 at 0 for 0.5               -> on 0,      off 12000
    62 on the last sample of a block (24063 = 46 x 512 + 511) for 0.25 -> on 24063, off 30063
    64 on the first sample of the next block (24064) for 0.25         -> on 24064, off 30064
    65 between a block's last sample and the next block's first (sample 24575.5) for 0.25
                                                                      -> on 24576, off 30576
    67 between two samples (beat 2.00001 = sample 48000.24) for 0.5   -> on 48001, off 60001
    71 at 3.5 running to the loop end -> on 84000, ended by the wrap at 96000. */
PlaybackSlot referenceLoop()
{
    return noteSlot ({ note (0.0, 0.5, 60), note (24063.0 / samplesPerBeat, 0.25, 62),
                       note (24064.0 / samplesPerBeat, 0.25, 64), note (24575.5 / samplesPerBeat, 0.25, 65),
                       note (2.00001, 0.5, 67), note (3.5, 0.5, 71) });
}

std::vector<Ev> referencePass (int start)
{
    return { noteOn (60, start), noteOff (60, start + 12000), noteOn (62, start + 24063), noteOn (64, start + 24064),
             noteOn (65, start + 24576), noteOff (62, start + 30063), noteOff (64, start + 30064),
             noteOff (65, start + 30576), noteOn (67, start + 48001), noteOff (67, start + 60001),
             noteOn (71, start + 84000) };
}

std::vector<Ev> twoPassesAndAStart()
{
    auto expected = referencePass (0);
    expected.push_back (noteOff (71, 96000)); // the wrap ends what sounds, then the loop starts again
    for (auto& e : referencePass (96000))
        expected.push_back (e);
    expected.push_back (noteOff (71, 192000));
    expected.push_back (noteOn (60, 192000));
    return expected;
}
} // namespace

TEST (SlotPlayer, LoopPlaysOnExactSamplesWhateverTheBlockSize)
{
    for (int blockSize : { 512, 1, 100, 333, 4096 })
        EXPECT_EQ (playStream (referenceLoop(), 200000, blockSize), twoPassesAndAStart()) << "blocks of " << blockSize;
}

TEST (SlotPlayer, TempoChangeMovesTheLaterNotesToTheNewTempo)
{
    // At block 94 (sample 48128, beat 48128 / 24000 = 2.0053333) the tempo drops to 90 bpm,
    // 32000 samples per beat: beat x then falls on the first sample at or past it,
    // 48128 + ceil ((x - 2.0053333) x 32000).
    //   71 at 3.5: 48128 + ceil (47829.33) = 95958
    //   the wrap at 4.0: 48128 + ceil (63829.33) = 111958
    //   67 ends at 2.50001: 48128 + ceil (15829.65) = 63958
    //   60 ends at 4.5: 48128 + ceil (79829.33) = 127958
    const auto log = playStream (referenceLoop(), 130000, 512, [] (int64_t start, Sequencer::TransportControl& tc) {
        if (start == 48128)
            tc.bpm.setBpm (90.0f);
    });

    auto expected = referencePass (0);
    expected.resize (9); // up to 67's note-on, which lies before the change
    expected.push_back (noteOff (67, 63958));
    expected.push_back (noteOn (71, 95958));
    expected.push_back (noteOff (71, 111958));
    expected.push_back (noteOn (60, 111958));
    expected.push_back (noteOff (60, 127958));
    EXPECT_EQ (log, expected);
}

TEST (SlotPlayer, ANoteAfterThePassesLastSampleSoundsOnTheWrapsSample)
{
    // At 110 bpm a beat is 26181.8 samples: the loop's end, beat 4, falls at sample 104727.27,
    // so the wrap lands on 104728. A note without length at beat 3.999995 (sample 104727.14)
    // lies after the pass's last sample: it sounds on the wrap's sample, the first at or after
    // its beat, and the wrap ends it there before the next pass begins.
    const auto log = playStream (noteSlot ({ note (0.0, 1.0, 60), note (3.999995, 0.0, 62) }), 110000, 512,
                                 [] (int64_t start, Sequencer::TransportControl& tc) {
                                     if (start == 0)
                                         tc.bpm.setBpm (110.0f);
                                 });

    EXPECT_EQ (log, (std::vector<Ev> { noteOn (60, 0), noteOff (60, 26182), noteOn (62, 104728), noteOff (62, 104728),
                                       noteOn (60, 104728) }));
}

namespace
{
struct NoteCase
{
    const char* name;
    std::vector<Sequencer::TimedEvent> entries;
    std::vector<Ev> expected;
};
} // namespace

TEST (SlotPlayer, EntriesOnOneNoteNeverDoubleTheirNoteOnsOrNoteOffs)
{
    // One 8-beat pass of a looping 2-bar slot; the same note by different routes.
    const std::vector<NoteCase> cases = {
        { "touching, later one listed first: the end comes before the start",
          { note (1.0, 1.0, 60), note (0.0, 1.0, 60) },
          { noteOn (60, 0), noteOff (60, 24000), noteOn (60, 24000), noteOff (60, 48000) } },
        { "overlapping: the later start retriggers and the note lasts to the last end",
          { note (1.0, 2.0, 60), note (0.0, 2.0, 60) },
          { noteOn (60, 0), noteOff (60, 24000), noteOn (60, 24000), noteOff (60, 72000) } },
        { "one inside the other: the outer end closes the note",
          { note (0.0, 3.0, 60), note (1.0, 1.0, 60) },
          { noteOn (60, 0), noteOff (60, 24000), noteOn (60, 24000), noteOff (60, 72000) } },
        { "a note without length sounds and ends on its sample",
          { note (1.0, 0.0, 60) },
          { noteOn (60, 24000), noteOff (60, 24000) } },
        { "a disabled entry never sounds",
          { Check::entry (1.0, 1.0, 60, false) },
          {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (playStream (noteSlot (c.entries, 2), 8 * 24000 - 1, 512), c.expected) << c.name;
}

TEST (SlotPlayer, VelocityChanceAndRandomRange)
{
    auto loud = note (0.0, 0.25, 60);
    loud.event.velocity = 1.3f;
    auto quiet = note (0.0, 0.25, 61);
    quiet.event.velocity = 0.005f;
    auto never = note (1.0, 0.25, 62);
    never.event.chance = 0.0f;
    auto spread = note (2.0, 0.25, 63);
    spread.event.velocity = 0.5f;
    spread.event.randomVelocityMin = 0.0f;
    spread.event.randomVelocityMax = 0.2f;

    const auto log = playStream (noteSlot ({ loud, quiet, never, spread, note (3.0, 0.25, 64) }), 4 * 24000 - 1, 512);

    ASSERT_EQ (log.size(), 9u);
    EXPECT_EQ (log[0], noteOn (60, 0, 127));
    EXPECT_EQ (log[1], noteOn (61, 0, 1));
    // A note that failed its chance still gets its note-off, like a sounded one.
    EXPECT_EQ (log[4], noteOff (62, 30000));
    EXPECT_EQ (log[5], noteOn (63, 48000, log[5].bytes[2]));
    EXPECT_GE (log[5].bytes[2], 64); // 0.5 x 127 = 63.5 -> 64 (ties to even), plus up to 0.2
    EXPECT_LE (log[5].bytes[2], 89);
    EXPECT_EQ (log[7], noteOn (64, 72000, 102)); // 0.8 x 127 = 101.6
}

TEST (SlotPlayer, SlotWithoutLengthPlaysSilence)
{
    auto slot = noteSlot ({ note (0.0, 1.0, 60) }, 0);
    ASSERT_EQ (slot.length, 0.0);
    EXPECT_TRUE (playStream (slot, 48000, 512).empty());

    slot.looping = false;
    EXPECT_TRUE (playStream (slot, 48000, 512).empty());
}

TEST (SlotPlayer, SlotThatDoesNotLoopPlaysOnce)
{
    const auto log = playStream (noteSlot ({ note (0.0, 0.5, 60), note (3.0, 1.0, 62) }, 1, false), 10 * 24000, 512);
    EXPECT_EQ (log, (std::vector<Ev> { noteOn (60, 0), noteOff (60, 12000), noteOn (62, 72000), noteOff (62, 96000) }));
}

TEST (SlotPlayer, NotesEndAtOnceWhenTheSlotStopsPlayingOrTheTransportStops)
{
    auto slot = noteSlot ({ note (0.0, 2.0, 60) });
    auto quiet = slot;
    quiet.playing = false;

    Audio::BlockTransport transport;
    transport.prepare (sampleRate, 512);
    FakeHost host;
    Sequencer::SlotPlayer player;
    player.prepare (sampleRate, 512);
    auto list = dynamic_cast<const Sequencer::Modifiers::NoteList*> (slot.clip.mod.get());
    ASSERT_NE (list, nullptr);

    std::vector<Ev> log;
    const auto run = [&] (int64_t start, const PlaybackSlot& s, bool playing) {
        host.position = hostAt (start, playing);
        transport.update (&host, 512);
        player.renderBlock (Audio::BlockRange (transport, 0, 512), s);
        record (log, player.output, start);
    };

    run (0, slot, true);
    EXPECT_EQ (list->playHead->state.load(), 0);
    run (512, quiet, true);
    run (1024, slot, true); // resumes the entry that is still running, at the first sample
    run (1536, slot, false);
    EXPECT_EQ (list->playHead->state.load(), 1);

    EXPECT_EQ (log, (std::vector<Ev> { noteOn (60, 0), noteOff (60, 512), noteOn (60, 1024), noteOff (60, 1536) }));
}

TEST (SlotPlayer, JumpBackEndsEverySoundingNoteAndPlaysFromTheNewPosition)
{
    auto slot = noteSlot ({ note (0.0, 4.0, 60), note (1.0, 0.5, 62) });
    Audio::BlockTransport transport;
    transport.prepare (sampleRate, 512);
    FakeHost host;
    Sequencer::SlotPlayer player;
    player.prepare (sampleRate, 512);

    std::vector<Ev> log;
    for (int64_t start : { 0, 512, 24064 - 512, 24064, 512 })
    {
        host.position = hostAt (start);
        transport.update (&host, 512);
        player.renderBlock (Audio::BlockRange (transport, 0, 512), slot);
        record (log, player.output, start);
    }

    // 62 starts at 24000 in the block of 23552; the jump back to 512 ends both notes at the
    // block's first sample and picks 60 up again there.
    EXPECT_EQ (log, (std::vector<Ev> { noteOn (60, 0), noteOn (62, 24000), noteOff (60, 512), noteOff (62, 512),
                                       noteOn (60, 512) }));
}

TEST (SlotPlayer, HostLoopWrappingBackBeforeTheSlotStartSkipsAheadWithoutABurst)
{
    // Notes on every 1/8 beat; the slot restarts at beat 1.5 of a host loop from 0 to 2. When
    // the loop wraps, the slot's timeline leaps from 0.5 to 2.5 (beat 0 lies 1.5 before its
    // start): the notes in between are skipped, not sent at once.
    std::vector<Sequencer::TimedEvent> entries;
    for (int i = 0; i < 32; ++i)
        entries.push_back (note (i / 8.0, 1.0 / 16.0, 40 + i));
    const auto slot = noteSlot (entries);

    Audio::BlockTransport transport;
    transport.prepare (sampleRate, 512);
    FakeHost host;
    Sequencer::SlotPlayer player;
    player.prepare (sampleRate, 512);
    player.restartAt (1.5);

    int mostNoteOnsInABlock = 0;
    for (int64_t start = 36000; start < 36000 + 40 * 512; start += 512)
    {
        auto p = hostAt (start);
        p.setIsLooping (true);
        p.setLoopPoints (juce::AudioPlayHead::LoopPoints { 0.0, 2.0 });
        host.position = p;
        transport.update (&host, 512);
        player.renderBlock (Audio::BlockRange (transport, 0, 512), slot);

        int noteOns = 0;
        for (const auto meta : player.output)
            noteOns += meta.getMessage().isNoteOn() ? 1 : 0;
        mostNoteOnsInABlock = std::max (mostNoteOnsInABlock, noteOns);
    }

    EXPECT_LE (mostNoteOnsInABlock, 1);
}

TEST (PlayHeadListener, EditorIsCalledBackWhenThePlayerMovesOrStopsThePlayHead)
{
    const auto slot = noteSlot ({ note (0.0, 1.0, 60) });
    const auto* list = dynamic_cast<const Sequencer::Modifiers::NoteList*> (slot.clip.mod.get());
    ASSERT_NE (list, nullptr);

    int calls = 0;
    Sequencer::PlayHeadListener listener (list->playHead, [&calls] { ++calls; });

    Audio::BlockTransport transport;
    transport.prepare (sampleRate, 512);
    FakeHost host;
    Sequencer::SlotPlayer player;
    player.prepare (sampleRate, 512);

    host.position = hostAt (24000);
    transport.update (&host, 512);
    player.renderBlock (Audio::BlockRange (transport, 0, 512), slot);
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&calls] { return calls > 0; }));
    EXPECT_NEAR (list->playHead->position.load(), (1.0 + 511.0 / samplesPerBeat) / 4.0, 1e-9);

    const int before = calls;
    host.position = hostAt (24512, false);
    transport.update (&host, 512);
    player.renderBlock (Audio::BlockRange (transport, 0, 512), slot);
    EXPECT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return calls > before; }));
    EXPECT_EQ (list->playHead->state.load(), 1);
}
