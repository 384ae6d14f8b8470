#pragma once

#include "engine/arp/MidiMetaSlot.h"
#include "engine/sequencer/PlaybackSlot.h"
#include "engine/transport/BlockTransport.h"
#include "frame/midi/learn/State.h"

#include <cstdint>

namespace Kelo::Audio::Plugins::OrvexArp
{
/** The engine's pattern switching: the keyswitch requests and the pattern controller that
    carries them out on the quantize grid. The product processor's engine owns one and calls
    playPatternsUntil for every stretch of a block it renders (up to each incoming note).

    Built on the message thread; everything else runs on the audio thread without locks or
    allocation. */
class PatternSwitching
{
public:
    PatternSwitching() = default;

    PatternSwitching (const PatternSwitching&) = delete;
    PatternSwitching& operator= (const PatternSwitching&) = delete;

    /** Adds the eight keyswitch handlers (notes 24 to 36 for patterns 0 to 7) to the learn
        state, which publishes them to the audio thread. Message thread, once. */
    void addKeyswitches (Midi::Learn::State& learnState);

    /** Host thread, while no block runs. */
    void prepare (double sampleRate, int maxBlockSize) { controller.prepare (sampleRate, maxBlockSize); }

    /** Requests pattern index from the next rendered stretch on. Audio thread (keyswitch
        handlers); the last request before a grid line wins. */
    void select (int32_t index) noexcept { pendingSlot = index; }

    /** Requests a restart of the current pattern (retrigger): at the next grid line while the
        transport plays, at once while it is stopped. Audio thread. */
    void retrigger (const Sequencer::PlaybackSlots& slots) noexcept;

    /** Renders the patterns for block samples [start, end) into controller.output (positions
        counted from start). Returns end - start. Audio thread. */
    int playPatternsUntil (const BlockTransport& transport, int start, int end, const Sequencer::PlaybackSlots& slots)
    {
        return controller.playPatternsUntil (transport, start, end, slots, pendingSlot);
    }

    MidiMetaSlot controller;
    /** The request waiting for the next rendered stretch; -1 when none. Audio thread only. */
    int32_t pendingSlot = -1;
};

} // namespace Kelo::Audio::Plugins::OrvexArp
