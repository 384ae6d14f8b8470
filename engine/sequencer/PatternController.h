#pragma once

#include "engine/sequencer/PatternData.h"
#include "engine/sequencer/PlaybackSlot.h"
#include "engine/sequencer/SlotPlayer.h"
#include "engine/transport/BlockTransport.h"
#include "frame/midi/BufferWriter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace Kelo::Sequencer
{
struct LiveSlots;

/** Plays the current pattern slot and switches patterns on the quantize grid.

    Its control slot holds nothing but one switch marker at beat 0 and loops once per grid
    step, so the marker sits on every grid line of the transport's beat timeline; it fires
    only while a switch is armed (patternData not fired). At a fired marker the old pattern
    plays up to the grid line's sample and the new one starts from its beginning exactly
    there; a switch armed less than 0.001 beat after a line fires at once, the new pattern
    entered in step with that line.

    Audio thread, apart from construction, prepare and destruction. Nothing here allocates
    or locks while rendering. */
class PatternController
{
public:
    PatternController();
    virtual ~PatternController();

    PatternController (const PatternController&) = delete;
    PatternController& operator= (const PatternController&) = delete;

    /** Host thread, while no block runs. */
    void prepare (double sampleRate, int maxBlockSize);

    /** Renders the patterns for [start, end) of the block into output (positions counted from
        start), first applying a switch request (pendingSlot, -1 for none; reset to -1): armed
        for the next grid line while the transport plays, done at once while it is stopped.
        A transport jump reported for the range cancels an armed switch before the request
        is applied, so a request made in the block of a jump is kept. Returns end - start. */
    int playPatternsUntil (const Audio::BlockTransport& transport, int start, int end, const PlaybackSlots& slots,
                           int32_t& pendingSlot);

    /** Renders [a, b) of the range that starts at block sample rangeStart, switching at
        fired markers; appends to output at sample + a. Returns b - a. */
    int renderWithSwitches (const Audio::BlockTransport& transport, int rangeStart, int a, int b,
                            const PlaybackSlots& slots);

    PlaybackSlot controlSlot;
    std::shared_ptr<PatternData> patternData;
    juce::MidiBuffer output;
    juce::MidiBuffer slotOutput;
    SlotPlayer controlPlayer;
    SlotPlayer slotPlayer;

private:
    /** Arms the requested switch for the next grid line, or makes it at once while the
        transport is stopped. */
    void applyRequest (LiveSlots& live, bool transportPlays, int32_t requested, int32_t numSlots) noexcept;
    /** Renders the range without a pattern: what still sounds gets its note-off. */
    void playNothing (const Audio::BlockRange& range);
    int renderCurrentSlot (const Audio::BlockRange& range, int from, int to, const PlaybackSlots& slots);
    void setGrid (double grid);

    /** Played when there is no slot to play (silence that still ends sounding notes). */
    PlaybackSlot noSlot;
    Midi::BufferWriter outputWriter { output };
    Midi::BufferWriter slotOutputWriter { slotOutput };
};

} // namespace Kelo::Sequencer
