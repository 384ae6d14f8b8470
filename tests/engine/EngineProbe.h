#pragma once

#include "RenderExpect.h"

#include "engine/sequencer/PlaybackSlot.h"
#include "engine/sequencer/SlotPlayer.h"
#include "engine/sequencer/modifiers/NoteList.h"
#include "engine/transport/BlockTransport.h"
#include "engine/transport/TransportControl.h"
#include "tests/frame/midi/MidiTestSupport.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace Kelo::Test
{
constexpr double sampleRate = 48000.0;
/** At 120 bpm and 48 kHz a beat is exactly 24000 samples. */
constexpr double samplesPerBeat = 24000.0;

/** A host whose position the test sets block by block. */
struct FakeHost : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return position; }
    juce::Optional<PositionInfo> position;
};

/** A host playing at 120 bpm from sample t, with every member a host usually gives. */
inline juce::AudioPlayHead::PositionInfo hostAt (int64_t t, bool playing = true, double bpm = 120.0)
{
    juce::AudioPlayHead::PositionInfo p;
    p.setIsPlaying (playing);
    p.setBpm (bpm);
    p.setTimeInSamples (t);
    p.setPpqPosition ((double) t * bpm / (60.0 * sampleRate));
    p.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    return p;
}

/** A note entry on MIDI note noteNum (channel 1, velocity 0.8), times in beats. */
inline Sequencer::TimedEvent note (double start, double length, int noteNum = 60, bool enabled = true)
{
    return Check::entry (start, length, noteNum, enabled);
}

/** A slot playing the given entries over `bars` 4/4 bars, rendered straight. */
inline Sequencer::PlaybackSlot noteSlot (const std::vector<Sequencer::TimedEvent>& events, int bars = 1,
                                         bool looping = true)
{
    auto list = std::make_unique<Sequencer::Modifiers::NoteList>();
    list->time.bars.assign ((size_t) bars, Sequencer::Modifiers::Bar { 4, 4 });
    list->events.assign (events.begin(), events.end());

    Sequencer::PlaybackSlot slot;
    slot.clip.mod = std::move (list);
    slot.looping = looping;
    slot.render (Sequencer::SwingWarp { 0.5, 1.0 });
    return slot;
}

/** Appends the buffer's events to log at their sample + offset. */
inline void record (std::vector<Ev>& log, const juce::MidiBuffer& buffer, int64_t offset)
{
    for (const auto meta : buffer)
    {
        Ev e { (int) (meta.samplePosition + offset), {} };
        e.bytes.assign (meta.data, meta.data + meta.numBytes);
        log.push_back (e);
    }
}

/** The note channel of a slot entry on the default channel 1 (0-based inside the engine). */
inline Ev noteOn (int noteNum, int pos, int velocity = 102) { return on (2, noteNum, velocity, pos); }
inline Ev noteOff (int noteNum, int pos) { return off (2, noteNum, 0, pos); }

/** Plays slot on the internal clock (120 bpm unless a hook changes it) for total samples in
    blocks of blockSize, and returns everything the player sent, at absolute samples. The hook
    runs before each block with the block's first sample. */
inline std::vector<Ev> playStream (const Sequencer::PlaybackSlot& slot, int total, int blockSize,
                                   const std::function<void (int64_t, Sequencer::TransportControl&)>& hook = {})
{
    Audio::BlockTransport transport;
    transport.prepare (sampleRate, blockSize);
    Sequencer::TransportControl control;
    control.bpm.setBpm (120.0f);
    Sequencer::SlotPlayer player;
    player.prepare (sampleRate, blockSize);

    std::vector<Ev> log;
    for (int start = 0; start < total; start += blockSize)
    {
        const int n = std::min (blockSize, total - start);
        if (hook)
            hook (start, control);
        control.runBlock (transport, nullptr, false, n);
        player.renderBlock (Audio::BlockRange (transport, 0, n), slot);
        record (log, player.output, start);
    }
    return log;
}

} // namespace Kelo::Test
