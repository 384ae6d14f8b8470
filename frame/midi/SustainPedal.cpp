/*
 * Holds back note-offs while controller 64 is down and ends them when it comes up. processMessage
 * sorts each event: the pedal flag records the pedal, sustainedNotes keeps the held note numbers,
 * and every other event passes on through the MidiProcessor's add.
 */
#include "frame/midi/SustainPedal.h"

#include "frame/midi/MidiBytes.h"

#include <algorithm>

namespace Kelo::Midi::SustainPedal
{
bool NoteList::contains (int32_t note) const noexcept
{
    return std::find (begin(), end(), note) != end();
}

bool NoteList::add (int32_t note) noexcept
{
    // A note already listed counts as added, so repeated note-offs of one key under the pedal give
    // one release note-off.
    if (contains (note))
        return true;

    if (count == capacity)
        return false;

    notes[(size_t) count++] = note;
    return true;
}

Processor::Processor (std::atomic<bool>& pedalFlag)
    : MidiProcessor (noteOffPerNoteBytes), pedalDown (&pedalFlag)
{
}

void Processor::processMessage (const juce::MidiMessageMetadata& event)
{
    if (! isWellFormed (event) || ! isChannelStatus (event.data[0]))
    {
        add (event);
        return;
    }

    const auto* d = event.data;

    if (isController (d) && d[1] == 64)
    {
        // Values 64 to 127 mean down and 0 to 63 mean up, so 63 releases and 64 presses.
        const bool down = d[2] >= 64;
        pedalDown->exchange (down);

        if (! down)
        {
            // All held-back notes end on the pedal message's channel, whatever channel
            // their note-ons had.
            const auto noteOff = (uint8_t) (0x80 | (d[0] & 0x0F));

            // Each released note is stamped at the pedal message's sample position.
            for (const auto note : sustainedNotes)
                add (noteOff, (uint8_t) (note & 0x7F), releaseVelocity, event.samplePosition);

            sustainedNotes.clear();
        }
        // The pedal message itself is consumed and never passed on.
        return;
    }

    // Only note-offs are held, so note-ons pass through even while the pedal is down.
    if (isNoteOff (d) && pedalDown->load())
    {
        sustainedNotes.add (d[1]);
        return;
    }

    add (event);
}

SimpleProcessor::SimpleProcessor() : Processor (pedal)
{
}

} // namespace Kelo::Midi::SustainPedal
