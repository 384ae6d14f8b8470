#include "frame/midi/HeldNotes.h"

#include "frame/midi/MidiBytes.h"
#include "frame/midi/MidiProcessor.h"

namespace Kelo::Midi
{
HeldNotes::HeldNotes()
{
    reserve (defaultReserveBytes);
}

size_t HeldNotes::reserve (size_t inputBytes)
{
    // Every held note of every channel may be ended in one block, and each note-on of the
    // block may be ended again by a later all-notes-off.
    const auto bytes = 2 * inputBytes + 16 * noteOffPerNoteBytes;
    output.ensureSize (bytes);
    return bytes;
}

bool HeldNotes::isHeld (int channelIndex, int note) const noexcept
{
    if (channelIndex < 0 || channelIndex > 15 || note < 0 || note > 127)
        return false;

    return held[(size_t) channelIndex][(size_t) note];
}

void HeldNotes::endAll (int position)
{
    for (size_t channel = 0; channel < held.size(); ++channel)
    {
        for (size_t note = 0; note < held[channel].size(); ++note)
        {
            if (held[channel][note])
            {
                writer.add ((uint8_t) (0x80 | channel), (uint8_t) note, 0, position);
                held[channel][note] = false;
            }
        }
    }
}

void HeldNotes::process (juce::MidiBuffer& buffer, bool shouldBeEnabled, bool clearOnEnable)
{
    bool endAllAtStart = false;
    bool endAllFirst = false;

    output.clear();
    writer.reset();

    if (shouldBeEnabled != enabled)
    {
        enabled = shouldBeEnabled;

        if (enabled && clearOnEnable)
            held = {};
        else if (enabled)
            endAllFirst = true;
        else
            endAllAtStart = true;
    }

    // Switching on ends only what was held before this block: a chord that arrives at
    // sample 0 of the same block (a bounce from the project's start) must sound.
    if (endAllFirst)
        endAll (0);

    for (const auto event : buffer)
    {
        // Where an all-notes-off added at sample 0 would sit: after the events at sample 0.
        if (endAllAtStart && event.samplePosition > 0)
        {
            endAll (0);
            endAllAtStart = false;
        }

        if (isMalformedChannelMessage (event))
            continue;

        const auto* d = event.data;

        if (isWellFormed (event) && isNoteMessage (d))
        {
            held[(size_t) (d[0] & 0x0F)][(size_t) d[1]] = isNoteOn (d);
            writer.add (event);
        }
        else if (isWellFormed (event) && isController (d) && (d[1] == 123 || d[1] == 120))
        {
            endAll (event.samplePosition);
        }
        else
        {
            writer.add (event);
        }
    }

    if (endAllAtStart)
        endAll (0);

    copyInto (output, buffer);
}

} // namespace Kelo::Midi
