/*
 * Renders the pattern slots block by block and switches between them on grid lines. controlPlayer
 * first renders a looping control slot one grid long, whose single segment carries patternData,
 * the requested slot and whether the armed switch has fired. Each marker it reports splits the
 * block: slotPlayer renders the current slot up to the marker, the current index is updated and
 * slotPlayer restarts in phase with the grid line. The pieces are merged into output, each offset
 * by its position in the block.
 */
#include "engine/sequencer/PatternController.h"

#include "core/realtime/GarbageCollector.h"
#include "engine/sequencer/LiveSlots.h"

namespace Kelo::Sequencer
{
namespace
{
void appendShifted (const juce::MidiBuffer& source, Midi::BufferWriter& target, int shift)
{
    // Copies every event, moving its sample position by shift so a piece rendered from its own
    // start lands at its place in the block.
    for (const auto meta : source)
        target.add (meta.data, meta.numBytes, meta.samplePosition + shift);
}

/** A grid the control slot can loop over; anything else plays on whole beats. */
double usableGrid (double grid)
{
    return Modifiers::isPlayableLength (grid) ? grid : 1.0;
}
} // namespace

PatternController::PatternController()
{
    // Reserving both buffers up front lets rendering fill them without growing them.
    output.ensureSize (SlotPlayer::outputReserveBytes);
    slotOutput.ensureSize (SlotPlayer::outputReserveBytes);

    patternData = std::make_shared<PatternData>();
    // Nothing is armed yet: the first grid line must not switch to slot 0 by itself.
    patternData->fired = true;
    // The collector holds a reference, as LiveSlots::create does for the switching record.
    Events::GarbageCollector::get().add (patternData);

    controlSlot.playing = true;
    controlSlot.looping = true;
    controlSlot.length = 4.0;
    controlSlot.cache.length = 4.0;
    controlSlot.cache.noteSegments.reserve (1);
    controlSlot.cache.noteSegments.push_back ({ 0.0, 4.0, patternData, true });

    noSlot.playing = false;
}

PatternController::~PatternController() = default;

void PatternController::prepare (double sampleRate, int maxBlockSize)
{
    controlPlayer.prepare (sampleRate, maxBlockSize);
    slotPlayer.prepare (sampleRate, maxBlockSize);
}

// Called for each rendered block. For example, a grid of 1 beat makes the loop and its single
// segment span 0 to 1.
void PatternController::setGrid (double grid)
{
    controlSlot.length = grid;
    controlSlot.cache.length = grid;
    auto& marker = controlSlot.cache.noteSegments.front();
    marker.start = 0.0;
    marker.length = grid;
}

// Returns the number of samples handled, or zero or less for an empty range. The pending request
// is always consumed, so a request made while there is no switching record is lost.
int PatternController::playPatternsUntil (const Audio::BlockTransport& transport, int start, int end,
                                          const PlaybackSlots& slots, int32_t& pendingSlot)
{
    output.clear();
    outputWriter.reset();

    if (end <= start)
        return end - start;

    const Audio::BlockRange range (transport, start, end - start);
    auto* live = slots.liveSlots.get();
    const int32_t requested = pendingSlot;
    pendingSlot = -1;

    if (live == nullptr)
    {
        playNothing (range);
        return end - start;
    }

    // A jump drops an armed switch first; a request made in the same block then still counts.
    if (range.jumped)
    {
        patternData->fired = true;
        live->queued.store (-1);
    }

    if (requested >= 0)
        applyRequest (*live, transport.isPlaying(), requested, (int32_t) slots.size());

    if (! live->enable.load())
    {
        playNothing (range);
        return end - start;
    }

    // A grid that is not playable loops on whole beats.
    setGrid (usableGrid (live->quantize.load()));
    return renderWithSwitches (transport, start, 0, end - start, slots);
}

// While the transport plays, the request is armed and shown as queued until the next marker
// switches to it. When stopped, it switches at once; for example, request 5 with 3 slots makes
// slot 2 current.
void PatternController::applyRequest (LiveSlots& live, bool transportPlays, int32_t requested,
                                      int32_t numSlots) noexcept
{
    patternData->slot = requested;

    if (transportPlays)
    {
        patternData->fired = false;
        live.queued.store (requested);
        return;
    }

    live.current.store (numSlots > 0 ? requested % numSlots : 0);
    live.queued.store (-1);
    patternData->fired = true;
}

void PatternController::playNothing (const Audio::BlockRange& range)
{
    slotPlayer.renderBlock (range, noSlot);
    appendShifted (slotPlayer.output, outputWriter, 0);
}

// Renders samples a to b of the range. sum counts the samples already rendered, so each marker
// renders the old slot only up to the marker's sample before switching.
int PatternController::renderWithSwitches (const Audio::BlockTransport& transport, int rangeStart, int a, int b,
                                           const PlaybackSlots& slots)
{
    if (b <= a)
        return b - a;

    const Audio::BlockRange range (transport, rangeStart + a, b - a);
    controlPlayer.renderBlock (range, controlSlot);

    slotOutput.clear();
    slotOutputWriter.reset();
    int sum = 0;
    auto* live = slots.liveSlots.get();
    const auto numSlots = (int32_t) slots.size();

    if (transport.isPlaying() && live != nullptr)
    {
        for (const auto& marker : controlPlayer.markers)
        {
            sum += renderCurrentSlot (range, sum, marker.sample, slots);

            if (numSlots > 0)
                live->current.store (marker.slot % numSlots);
            live->queued.store (-1);

            // The grid line itself, not the sample's beat: the new pattern keeps the grid's
            // phase even when the line falls between two samples.
            const double slotBeat = controlPlayer.transport.beatPositions[(size_t) marker.sample];
            // If the sample lies 0.02 beats past the grid line, the slot restarts 0.02 beats
            // before the sample's beat.
            slotPlayer.restartAt (range.beatAt (marker.sample) - (slotBeat - marker.beat));
        }
    }

    // Renders what remains after the last switch, up to the end of the piece.
    renderCurrentSlot (range, sum, b - a, slots);
    appendShifted (slotOutput, outputWriter, a);
    return b - a;
}

// Renders samples from to to of the range with the current slot, or with noSlot, which is not
// playing, when there are no slots or no switching record. The return value is the number of
// samples rendered.
int PatternController::renderCurrentSlot (const Audio::BlockRange& range, int from, int to, const PlaybackSlots& slots)
{
    if (from >= to)
        return to - from;

    const auto sub = range.sub (range.firstSample + from, to - from);
    const auto numSlots = (int32_t) slots.size();
    auto* live = slots.liveSlots.get();

    if (numSlots == 0 || live == nullptr)
    {
        slotPlayer.renderBlock (sub, noSlot);
    }
    else
    {
        auto current = live->current.load();

        // An index beyond the list (an old state, a shorter list) plays the last slot.
        if (current < 0 || current >= numSlots)
        {
            current = numSlots - 1;
            live->current.store (current);
            live->queued.store (-1);
        }

        slotPlayer.renderBlock (sub, slots[(size_t) current]);
    }

    appendShifted (slotPlayer.output, slotOutputWriter, from);
    return to - from;
}

} // namespace Kelo::Sequencer
