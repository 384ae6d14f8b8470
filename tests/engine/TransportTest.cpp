/*
 * Checks how BlockTransport turns each host position into per-sample beat positions and jump and
 * play-change flags, and how Sequencer::TransportControl chooses between the host and its own
 * clock. Each test prepares a transport at the probe's sample rate with 512-sample blocks. It then
 * feeds FakeHost positions through update or runBlock and reads the public fields afterwards. A
 * jump is judged against where the previous block should have ended, so the order of the update
 * calls matters. BlockRange and PlayHeadTransportView are checked as narrower views over one
 * updated transport.
 */
#include "EngineProbe.h"

#include <gtest/gtest.h>

using namespace Kelo;
using namespace Kelo::Test;
using Kelo::Audio::BlockTransport;

namespace
{
// Beat advance per sample at the probe's tempo. The loop test adds it once per sample to rebuild
// the positions it expects.
constexpr double beatsPerSample120 = 1.0 / samplesPerBeat;

// One two-block scenario: the transport sees time 0 and then secondBlockTime, both with the given
// play state. jumped is what the second update must report.
struct JumpCase
{
    const char* name;
    int64_t secondBlockTime; // the first block starts at 0 with 512 samples
    bool playing;
    bool jumped;
};
} // namespace

// The first block ends at 512, so the second is expected at 512. While playing, 542 (30 ahead) and
// 481 (31 behind) are jumps, but 541 and 482 are not, so the limit is not symmetric around 512.
// While stopped, the expected start stays at 0, so moving even one sample is a jump.
TEST (BlockTransport, HostTimeOffByMoreThanThirtySamplesIsAJumpWhilePlayingAnyOffsetWhileStopped)
{
    const std::vector<JumpCase> cases = {
        { "on time", 512, true, false },
        { "20 samples behind", 492, true, false },
        { "29 ahead", 541, true, false },
        { "30 ahead", 542, true, true },
        { "30 behind", 482, true, false },
        { "31 behind", 481, true, true },
        { "stopped, same time", 0, false, false },
        { "stopped, one sample on", 1, false, true },
    };

    for (const auto& c : cases)
    {
        // A fresh transport per case, so the previous case's end position cannot feed into this
        // case's jump decision.
        BlockTransport t;
        t.prepare (sampleRate, 512);
        FakeHost host;
        host.position = hostAt (0, c.playing);
        t.update (&host, 512);
        host.position = hostAt (c.secondBlockTime, c.playing);
        t.update (&host, 512);
        EXPECT_EQ (t.jumped, c.jumped) << c.name;
    }
}

// A first update has no previous block. For each tested start it reports a play-state change, and
// it reports a jump only at 30 samples or more from 0, the same limit used between blocks.
TEST (BlockTransport, FreshRecordReportsAPlayStateChangeAndJumpsOnlyAwayFromZero)
{
    for (int64_t start : { 0, 29, 30 })
    {
        BlockTransport t;
        t.prepare (sampleRate, 512);
        FakeHost host;
        host.position = hostAt (start);
        t.update (&host, 512);
        EXPECT_TRUE (t.playStateChanged);
        EXPECT_EQ (t.jumped, start >= 30) << start;
    }
}

// With the sample time cleared, jumps are judged from the beats alone. The first four blocks are
// continuous, the hop from 1536 to 48000 samples is a jump, and 48512 continues from there. The
// last block's first beat is 48512 samples' worth of beats.
TEST (BlockTransport, HostWithoutSampleTimeIsFollowedByItsBeats)
{
    BlockTransport t;
    t.prepare (sampleRate, 512);
    FakeHost host;
    std::vector<bool> jumps;

    for (int64_t start : { 0, 512, 1024, 1536, 48000, 48512 })
    {
        auto p = hostAt (start);
        // An empty optional removes the sample time, while the beats set by hostAt stay.
        p.setTimeInSamples ({});
        host.position = p;
        t.update (&host, 512);
        jumps.push_back (t.jumped);
    }

    EXPECT_EQ (jumps, (std::vector<bool> { false, false, false, false, true, false }));
    EXPECT_NEAR (t.beatPositions[0], 48512.0 / samplesPerBeat, 1e-9);
}

TEST (BlockTransport, BeatsWrapIntoTheHostLoopAlsoPastItsEnd)
{
    // Loop 4 to 8 beats. A block from 7.99 crosses the end; a host that reports 8.5 (past the
    // end, as some do for a block) is wrapped to 4.5.
    for (double startBeat : { 7.99, 8.5 })
    {
        BlockTransport t;
        t.prepare (sampleRate, 512);
        FakeHost host;
        auto p = hostAt (0);
        p.setPpqPosition (startBeat);
        p.setIsLooping (true);
        p.setLoopPoints (juce::AudioPlayHead::LoopPoints { 4.0, 8.0 });
        host.position = p;
        t.update (&host, 512);

        // Each sample is expected at startBeat plus its offset, folded back by the 4-beat loop
        // length once it reaches 8. From 7.99 the raw beat passes 8 partway through the block.
        // From 8.5 every sample is folded, so sample 0 expects 4.5.
        for (int i = 0; i < 512; ++i)
        {
            const double raw = startBeat + i * beatsPerSample120;
            const double expected = raw >= 8.0 ? 4.0 + std::fmod (raw - 4.0, 4.0) : raw;
            ASSERT_NEAR (t.beatPositions[(size_t) i], expected, 1e-9) << startBeat << " sample " << i;
            ASSERT_GE (t.beatPositions[(size_t) i], 4.0);
            ASSERT_LT (t.beatPositions[(size_t) i], 8.0);
        }

        // The block end is folded the same way, and the transport's reported PPQ must equal that
        // folded end, not the raw one.
        const double end = startBeat + 512 * beatsPerSample120;
        EXPECT_NEAR (t.blockEndBeat, 4.0 + std::fmod (end - 4.0, 4.0), 1e-9);
        EXPECT_NEAR (*t.position.getPpqPosition(), t.blockEndBeat, 1e-12);
    }
}

// Without a BPM the transport runs at 100 BPM: each sample advances 100 / (sampleRate * 60) beats,
// and 512 samples end at 512 times that. The second block stops the host, which reports a
// play-state change and freezes the beats, so start equals end and the first and last samples hold
// the same beat.
TEST (BlockTransport, PositionWithoutTempoPlaysAtOneHundredBpmAndStoppedBeatsStandStill)
{
    BlockTransport t;
    t.prepare (sampleRate, 512);
    FakeHost host;
    auto p = hostAt (0);
    p.setBpm ({});
    host.position = p;
    t.update (&host, 512);
    EXPECT_NEAR (t.beatsPerSample, 100.0 / (sampleRate * 60.0), 1e-15);
    EXPECT_NEAR (t.blockEndBeat, 512 * 100.0 / (sampleRate * 60.0), 1e-12);

    host.position = hostAt (512, false);
    t.update (&host, 512);
    EXPECT_TRUE (t.playStateChanged);
    EXPECT_EQ (t.blockEndBeat, t.blockStartBeat);
    EXPECT_EQ (t.beatPositions.front(), t.beatPositions.back());
}

// A jump to 4096 on the first block sets both flags. A range over the whole block keeps them, but
// a sub-range starting at sample 100 reports neither. The view over that sub-range is shifted by
// its start: 4096 + 100 = 4196 samples, the matching beat, and the host's 120 BPM.
TEST (BlockTransport, OnlyTheRangeAtTheBlockStartReportsTheFlags)
{
    BlockTransport t;
    t.prepare (sampleRate, 512);
    FakeHost host;
    host.position = hostAt (4096);
    t.update (&host, 512);
    ASSERT_TRUE (t.jumped);

    const Audio::BlockRange whole (t, 0, 512);
    EXPECT_TRUE (whole.jumped);
    EXPECT_TRUE (whole.playStateChanged);
    const auto later = whole.sub (100, 412);
    EXPECT_FALSE (later.jumped);
    EXPECT_FALSE (later.playStateChanged);

    const Audio::PlayHeadTransportView view (later);
    const auto pos = view.getPosition();
    ASSERT_TRUE (pos.hasValue());
    EXPECT_EQ (*pos->getTimeInSamples(), 4196);
    EXPECT_NEAR (*pos->getPpqPosition(), 4196.0 / samplesPerBeat, 1e-9);
    EXPECT_EQ (*pos->getBpm(), 120.0);
}

// With the host stopped, runBlock plays its own clock from tc.position 2.0 rather than from the
// host's beat. It takes the host's 140 BPM over the stored 90. After 512 samples, position has
// moved by 512 * 140 / (sampleRate * 60) beats.
TEST (TransportControl, StoppedHostRunsTheInternalClockAtItsTempoFromItsPosition)
{
    BlockTransport t;
    t.prepare (sampleRate, 512);
    Sequencer::TransportControl tc;
    tc.position = 2.0;
    tc.bpm.setBpm (90.0f);
    FakeHost host;
    host.position = hostAt (1000, false, 140.0);

    tc.runBlock (t, &host, false, 512);

    EXPECT_TRUE (tc.playing.load());
    EXPECT_EQ (tc.bpm.getBpm(), 140.0f); // the host's tempo is kept, even while it stops
    EXPECT_TRUE (t.isPlaying());
    EXPECT_NEAR (t.beatPositions[0], 2.0, 1e-12);
    EXPECT_NEAR (t.beatPositions[1] - t.beatPositions[0], 140.0 / (sampleRate * 60.0), 1e-15);
    EXPECT_NEAR (tc.position.load(), 2.0 + 512 * 140.0 / (sampleRate * 60.0), 1e-12);
}

// The host at 48000 samples sits on beat 2.0 and the internal clock on 10.0, so the block's start
// beat shows which one was followed. The host is followed when it plays, or when the player
// argument is true while the host is stopped, but not when ignoreHost is set. Only the followed
// cases check that playing mirrors the host.
TEST (TransportControl, PlayingHostOrActiveMidiPlayerIsFollowedUnlessIgnored)
{
    struct Case
    {
        const char* name;
        bool hostPlays;
        bool playerActive;
        bool ignoreHost;
        bool followsHost;
    };
    const std::vector<Case> cases = {
        { "host plays", true, false, false, true },
        { "host stopped, player active", false, true, false, true },
        { "host plays but is ignored", true, false, true, false },
        { "host stopped", false, false, false, false },
    };

    for (const auto& c : cases)
    {
        BlockTransport t;
        t.prepare (sampleRate, 512);
        Sequencer::TransportControl tc;
        tc.ignoreHost = c.ignoreHost;
        tc.position = 10.0;
        FakeHost host;
        host.position = hostAt (48000, c.hostPlays);
        tc.runBlock (t, &host, c.playerActive, 512);

        EXPECT_NEAR (t.blockStartBeat, c.followsHost ? 2.0 : 10.0, 1e-12) << c.name;
        if (c.followsHost)
        {
            EXPECT_EQ (tc.playing.load(), c.hostPlays) << c.name;
        }
    }
}

// A host tempo of 0.5 is not written into tc.bpm, so the stored 123 stays.
TEST (TransportControl, HostTempoBelowOneIsNeverStored)
{
    BlockTransport t;
    t.prepare (sampleRate, 512);
    Sequencer::TransportControl tc;
    tc.bpm.setBpm (123.0f);
    FakeHost host;
    host.position = hostAt (0, true, 0.5);
    tc.runBlock (t, &host, false, 512);
    EXPECT_EQ (tc.bpm.getBpm(), 123.0f);
}

// With no host, two blocks advance sampleTime by 512 each, to 1024, with no jump. Setting position
// to 16 and sampleTime to 1 from outside makes the next block start at beat 16 and report a jump.
// The block after that continues 512 samples on at 120 BPM, with no jump.
TEST (TransportControl, EditorMovingTheInternalClockMakesTheNextBlockJumpThere)
{
    BlockTransport t;
    t.prepare (sampleRate, 512);
    Sequencer::TransportControl tc;
    tc.bpm.setBpm (120.0f);

    tc.runBlock (t, nullptr, false, 512);
    tc.runBlock (t, nullptr, false, 512);
    EXPECT_FALSE (t.jumped);
    EXPECT_EQ (tc.sampleTime.load(), 1024);

    tc.position = 16.0;
    tc.sampleTime = 1;
    tc.runBlock (t, nullptr, false, 512);
    EXPECT_TRUE (t.jumped);
    EXPECT_NEAR (t.beatPositions[0], 16.0, 1e-12);

    tc.runBlock (t, nullptr, false, 512);
    EXPECT_FALSE (t.jumped);
    EXPECT_NEAR (t.beatPositions[0], 16.0 + 512 * beatsPerSample120, 1e-12);
}
