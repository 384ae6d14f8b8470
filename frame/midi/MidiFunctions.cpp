/*
 * Byte-level helpers for MIDI events. One rewrites channel status bytes in place across a whole
 * buffer, one copies an event with a new note number, and one adds a matching three-byte note-off
 * for an event.
 */
#include "frame/midi/MidiFunctions.h"

#include "frame/midi/MidiBytes.h"

#include <cstring>

namespace Kelo::Midi
{
void toChannelOne (juce::MidiBuffer& buffer) noexcept
{
    constexpr int headerBytes = (int) (sizeof (int32_t) + sizeof (uint16_t));
    auto* d = buffer.data.begin();
    auto* const end = buffer.data.end();

    // Steps header by header through the raw storage and stops once a header or message would run
    // past the end, so a cut-short tail is left as it is.
    while (d + headerBytes <= end)
    {
        const auto size = juce::readUnaligned<uint16_t> (d + sizeof (int32_t));
        auto* message = d + headerBytes;

        if (size > 0 && message + size <= end && isChannelStatus (message[0]))
            message[0] = (uint8_t) (message[0] & 0xF0);

        d = message + size;
    }
}

TimedMessage withNoteNumber (const juce::MidiMessageMetadata& event, int note)
{
    if (event.data == nullptr || event.numBytes <= 0)
        return {};

    TimedMessage result { juce::MidiMessage (event.data, event.numBytes, (double) event.samplePosition),
                          event.samplePosition };

    // Only complete note messages are renumbered, and the mask wraps rather than clamps: note 130
    // becomes 2.
    if (isWellFormed (event) && isNoteMessage (event.data))
        result.message.setNoteNumber (note & 0x7F);

    return result;
}

void addNoteOffFor (const juce::MidiMessageMetadata& event, juce::MidiBuffer& buffer)
{
    if (event.data == nullptr || event.numBytes <= 0)
        return;

    const auto status = event.data[0];
    // Indices past numBytes read as 0, so a one-byte event still yields a full note-off.
    const auto byteAt = [&event] (int i) { return i < event.numBytes ? (int) event.data[i] : 0; };

    const auto noteOff = (uint8_t) (isChannelStatus (status) ? 0x80 | (status & 0x0F) : 0x80);
    const auto note = (uint8_t) (byteAt (1) & 0x7F);
    // Velocity is kept only for note-off and note-on statuses (0x80 to 0x9F), and jmin caps data
    // bytes above 127.
    const auto velocity = (uint8_t) (isChannelStatus (status) && (status & 0xE0) == 0x80
                                         ? juce::jmin (127, byteAt (2))
                                         : 0);

    const uint8_t bytes[] = { noteOff, note, velocity };
    buffer.addEvent (bytes, 3, event.samplePosition);
}

} // namespace Kelo::Midi
