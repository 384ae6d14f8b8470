// Keyswitches and quantized switching, sample by sample: 48 kHz, 120 bpm (24000 samples per
// beat), 512-sample blocks cut at every keyswitch as the processor cuts them.
#include "EngineProbe.h"

#include "engine/arp/Keyswitches.h"
#include "engine/arp/PatternSwitching.h"
#include "engine/sequencer/LiveSlots.h"
#include "engine/sequencer/SlotPublisher.h"

#include <gtest/gtest.h>

using namespace Kelo;
using namespace Kelo::Test;
using Kelo::Audio::Plugins::OrvexArp::PatternSwitching;

namespace
{
/** Pattern i plays note 36 + 8i + b on beat b (b = 0..3), each half a beat long. */
int noteOf (int pattern, int beat) { return 36 + 8 * pattern + beat; }

struct SwitchRig
{
    SwitchRig()
    {
        transport.prepare (sampleRate, 512);
        switching.prepare (sampleRate, 512);
        slots.liveSlots = Sequencer::LiveSlots::create();
        slots.liveSlots->quantize = 1.0;

        for (int p = 0; p < 8; ++p)
        {
            std::vector<Sequencer::TimedEvent> entries;
            for (int b = 0; b < 4; ++b)
                entries.push_back (note (b, 0.5, noteOf (p, b)));
            slots.slots.push_back (noteSlot (entries));
        }
    }

    /** One block at the rig's time (or at hostTime, a jump), with keyswitch requests
        (block sample, pattern index) in sample order. */
    void block (std::vector<std::pair<int, int>> requests = {}, bool playing = true, int64_t hostTime = -1,
                bool hostGivesTime = true)
    {
        if (hostTime >= 0)
            time = hostTime;

        auto p = hostAt (time, playing);
        if (! hostGivesTime)
            p.setTimeInSamples ({});
        host.position = p;
        transport.update (&host, 512);

        int done = 0;
        for (auto [sample, index] : requests)
        {
            done += render (done, sample);
            switching.select (index);
        }
        render (done, 512);
        time += playing ? 512 : 0;
    }

    /** Blocks until the rig's time reaches end. */
    void runUntil (int64_t end)
    {
        while (time < end)
            block();
    }

    int render (int a, int b)
    {
        const int n = switching.playPatternsUntil (transport, a, b, slots);
        if (n > 0)
            record (log, switching.controller.output, time + a);
        return n;
    }

    Sequencer::LiveSlots& live() { return *slots.liveSlots; }

    Audio::BlockTransport transport;
    FakeHost host;
    Sequencer::PlaybackSlots slots;
    PatternSwitching switching;
    std::vector<Ev> log;
    int64_t time = 0;
};
} // namespace

TEST (PatternSwitching, KeyswitchWhilePlayingStartsThePatternOnTheNextGridLine)
{
    SwitchRig rig;
    rig.live().quantize = 0.25;
    // Sample 31000 (beat 1.2917) lies in the block of 30720, at its sample 280; the next grid
    // line is beat 1.5, sample 36000, in the block of 35840 at its sample 160.
    rig.runUntil (30720);
    rig.block ({ { 280, 3 } });
    EXPECT_EQ (rig.live().queued.load(), 3);
    EXPECT_EQ (rig.live().current.load(), 0);
    rig.runUntil (35840);
    EXPECT_EQ (rig.live().queued.load(), 3);
    rig.block();
    EXPECT_EQ (rig.live().queued.load(), -1);
    EXPECT_EQ (rig.live().current.load(), 3);
    rig.runUntil (80000);

    // The old pattern plays up to the line; the new one starts from its own beat 0 on it.
    EXPECT_EQ (rig.log, (std::vector<Ev> { noteOn (noteOf (0, 0), 0), noteOff (noteOf (0, 0), 12000),
                                           noteOn (noteOf (0, 1), 24000), noteOff (noteOf (0, 1), 36000),
                                           noteOn (noteOf (3, 0), 36000), noteOff (noteOf (3, 0), 48000),
                                           noteOn (noteOf (3, 1), 60000), noteOff (noteOf (3, 1), 72000) }));
}

TEST (PatternSwitching, SwitchLandsOnTheFirstGridLineAfterTheKeyswitch)
{
    struct Case
    {
        double grid;
        int64_t keyswitch;
        // The first grid line at or after the keyswitch (grid x 24000 apart), or the keyswitch
        // itself when it comes less than 0.001 beat (24 samples) after a line: the pattern
        // then starts at once, entered where the line put its beat 0.
        int64_t expected;
    };
    const std::vector<Case> cases = {
        { 1.0, 31000, 48000 },
        { 0.25, 31000, 36000 },
        { 0.125, 190000, 192000 }, // a line on a block boundary (375 x 512)
        { 4.0, 100, 96000 },
        { 2.0, 47999, 48000 }, // one sample before the line
        { 2.0, 48000, 48000 }, // on the line: it switches there
        { 2.0, 48001, 48001 }, // one sample after the line: at once
        { 2.0, 48023, 48023 }, // 0.00096 beat after it: at once
        { 2.0, 48025, 96000 }, // 0.00104 beat after it: the next line
        { 0.125, 192010, 192010 }, // just after a line on a block boundary, in the next block
        { 0.5, 12000 + 512 * 3, 24000 }, // in a later block than the line before it
    };

    for (const auto& c : cases)
    {
        SwitchRig rig;
        rig.live().quantize = c.grid;
        const int64_t blockStart = c.keyswitch / 512 * 512;
        rig.runUntil (blockStart);
        rig.block ({ { (int) (c.keyswitch - blockStart), 6 } });
        rig.runUntil (c.expected + 1024);

        const auto first = std::find_if (rig.log.begin(), rig.log.end(),
                                         [] (const Ev& e) { return e.bytes[1] >= noteOf (6, 0); });
        if (first == rig.log.end())
            ADD_FAILURE() << "no switch: " << c.grid << " " << c.keyswitch;
        else
            EXPECT_EQ (*first, noteOn (noteOf (6, 0), (int) c.expected)) << c.grid << " " << c.keyswitch;
    }
}

TEST (PatternSwitching, OldPatternIsCutExactlyOnTheGridLine)
{
    SwitchRig rig;
    rig.slots.slots[0] = noteSlot ({ note (0.0, 4.0, 50) });
    rig.block ({ { 100, 1 } });
    rig.runUntil (30000);
    // Beat 1 = sample 24000 lies in the block of 23552 at its sample 448.
    EXPECT_EQ (rig.log, (std::vector<Ev> { noteOn (50, 0), noteOff (50, 24000), noteOn (noteOf (1, 0), 24000) }));
}

TEST (PatternSwitching, StoppedTransportSwitchesAtOnce)
{
    SwitchRig rig;
    rig.block ({ { 100, 1 } }, false);
    EXPECT_EQ (rig.live().current.load(), 1);
    EXPECT_EQ (rig.live().queued.load(), -1);
    EXPECT_TRUE (rig.log.empty());
}

TEST (PatternSwitching, LastRequestBeforeTheGridLineWins)
{
    SwitchRig rig;
    rig.block ({ { 100, 2 }, { 200, 5 } });
    EXPECT_EQ (rig.live().queued.load(), 5);
    rig.runUntil (25000);
    EXPECT_EQ (rig.live().current.load(), 5);
    EXPECT_EQ (rig.log.back(), noteOn (noteOf (5, 0), 24000));
}

TEST (PatternSwitching, JumpDropsAnArmedSwitch)
{
    SwitchRig rig;
    rig.live().quantize = 4.0;
    rig.block ({ { 100, 6 } });
    EXPECT_EQ (rig.live().queued.load(), 6);
    rig.block ({}, true, 48000); // the host jumps to beat 2
    EXPECT_EQ (rig.live().queued.load(), -1);
    rig.runUntil (100000); // past beat 4: nothing switches
    EXPECT_EQ (rig.live().current.load(), 0);
}

TEST (PatternSwitching, RequestInTheBlockOfAJumpIsKept)
{
    for (int sample : { 0, 100 })
    {
        SwitchRig rig;
        rig.block();
        rig.block ({ { sample, 4 } }, true, 48000 + 512 * 10);
        EXPECT_EQ (rig.live().queued.load(), 4) << sample;
        rig.runUntil (73000);
        EXPECT_EQ (rig.live().current.load(), 4) << sample;
        EXPECT_EQ (rig.log.back(), noteOn (noteOf (4, 0), 72000)) << sample;
    }
}

TEST (PatternSwitching, HostWithoutSampleTimeKeepsAnArmedSwitch)
{
    SwitchRig rig;
    rig.block ({ { 100, 7 } }, true, -1, false);
    while (rig.time < 25000)
        rig.block ({}, true, -1, false);
    EXPECT_EQ (rig.live().current.load(), 7);
}

TEST (PatternSwitching, RetriggerRestartsTheCurrentPatternOnTheNextGridLine)
{
    SwitchRig rig;
    rig.runUntil (55296); // beat 2.304: pattern 0 is on its third note
    rig.switching.retrigger (rig.slots);
    rig.runUntil (80000);
    EXPECT_EQ (rig.log.back(), noteOn (noteOf (0, 0), 72000)); // beat 3 plays the pattern's beat 0
}

TEST (PatternSwitching, DisabledPatternsPlayNothingAndEndWhatSounds)
{
    SwitchRig rig;
    rig.live().enable = false;
    rig.runUntil (50000);
    EXPECT_TRUE (rig.log.empty());

    rig.live().enable = true;
    rig.runUntil (72192); // beat 3 sounds from 72000
    rig.live().enable = false;
    rig.runUntil (100000);
    EXPECT_EQ (rig.log.back(), noteOff (noteOf (0, 3), 72192));
}

TEST (PatternSwitching, CurrentIndexBeyondTheListPlaysTheLastSlot)
{
    SwitchRig rig;
    rig.live().current = 12;
    rig.block();
    EXPECT_EQ (rig.live().current.load(), 7);
    EXPECT_EQ (rig.log.front(), noteOn (noteOf (7, 0), 0));
}

TEST (PatternSwitching, ListWithoutSlotsOrRecordPlaysNothing)
{
    SwitchRig rig;
    rig.slots.slots.clear();
    rig.runUntil (30000);
    rig.slots.liveSlots.reset();
    rig.block ({ { 0, 1 } });
    EXPECT_TRUE (rig.log.empty());
}

TEST (Keyswitches, HandlersTakeTheirNoteOnAnyChannelAndOnlyNoteOnsSelect)
{
    Midi::Learn::State state;
    std::vector<int> selected;
    for (size_t i = 0; i < Audio::Plugins::OrvexArp::keyswitchNotes.size(); ++i)
        Audio::Plugins::OrvexArp::createHandle (state, Audio::Plugins::OrvexArp::keyswitchNotes[i], (int) i,
                                                [&selected] (int32_t index) { selected.push_back (index); });
    ASSERT_EQ (state.handlers.size(), 8u);

    struct Case
    {
        juce::MidiMessage message;
        bool taken;
    };
    const std::vector<Case> cases = {
        { juce::MidiMessage::noteOn (5, 29, (juce::uint8) 100), true },  // pattern 3
        { juce::MidiMessage::noteOff (1, 29, (juce::uint8) 0), true },   // consumed, no effect
        { juce::MidiMessage::noteOn (1, 36, (juce::uint8) 0), true },    // velocity 0: a note-off
        { juce::MidiMessage::noteOn (16, 24, (juce::uint8) 1), true },   // pattern 0
        { juce::MidiMessage::noteOn (1, 25, (juce::uint8) 100), false }, // not a keyswitch
        { juce::MidiMessage::controllerEvent (1, 29, 100), false },
    };

    for (const auto& c : cases)
    {
        bool taken = false;
        for (auto& h : state.handlers)
            if (h->matches (c.message))
            {
                taken = true;
                h->handle (c.message);
            }
        EXPECT_EQ (taken, c.taken) << c.message.getDescription();
    }

    EXPECT_EQ (selected, (std::vector<int> { 3, 0 }));
    EXPECT_EQ (Audio::Plugins::OrvexArp::keyswitchNoteFor (7), 36);
    EXPECT_EQ (Audio::Plugins::OrvexArp::keyswitchNoteFor (8), 24);
    EXPECT_EQ (Audio::Plugins::OrvexArp::keyswitchNoteFor (-1), 24);
}

TEST (SlotPublisher, AudioSideReadsADeepCopyTakenAtEachNotification)
{
    Sequencer::PlaybackSlots state;
    state.liveSlots = Sequencer::LiveSlots::create();
    state.slots.push_back (noteSlot ({ note (0.0, 1.0, 60) }));
    Events::Broadcaster rendered;
    int published = 0;
    Sequencer::SlotPublisher publisher (state, rendered, [&published] { ++published; });
    EXPECT_EQ (published, 1);

    const auto& first = publisher.read();
    ASSERT_EQ (first.size(), 1u);
    EXPECT_EQ (first.liveSlots, state.liveSlots);
    EXPECT_NE (first[0].clip.mod.get(), state.slots[0].clip.mod.get());

    // The message thread may rebuild its slots at any time; the audio side keeps its copy.
    state.slots.clear();
    EXPECT_EQ (publisher.read().size(), 1u);

    state.slots.push_back (noteSlot ({ note (0.0, 1.0, 61) }));
    state.slots.push_back (noteSlot ({ note (0.0, 1.0, 62) }));
    rendered.notify();
    EXPECT_EQ (published, 2);
    EXPECT_EQ (publisher.read().size(), 2u);
    EXPECT_EQ (publisher.read()[1].cache.events[0].event.noteNum, 62);
}
