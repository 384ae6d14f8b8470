#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace Kelo::Midi
{
/** Bytes a short message with this status byte takes; 0 for a data byte (running status) and
    for messages without a fixed length (SysEx, its end byte, file meta events). */
constexpr int shortMessageLength (uint8_t status) noexcept
{
    if (status < 0x80 || status == 0xF0 || status == 0xF7 || status == 0xFF)
        return 0;

    if (status < 0xF0)
        return (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 2 : 3;

    switch (status)
    {
        case 0xF1: case 0xF3: return 2;
        case 0xF2:            return 3;
        default:              return 1;
    }
}

/** A complete short message: a status byte, exactly the data bytes it needs, each 0..127. */
inline bool isWellFormed (const uint8_t* data, int numBytes) noexcept
{
    if (data == nullptr || numBytes <= 0 || numBytes != shortMessageLength (data[0]))
        return false;

    for (int i = 1; i < numBytes; ++i)
        if (data[i] >= 0x80)
            return false;

    return true;
}

inline bool isWellFormed (const juce::MidiMessageMetadata& event) noexcept
{
    return isWellFormed (event.data, event.numBytes);
}

constexpr bool isChannelStatus (uint8_t status) noexcept
{
    return status >= 0x80 && status < 0xF0;
}

/** A channel message that cannot be read safely (cut short, or a data byte above 127):
    the processors drop it rather than guess which note or controller it meant. */
inline bool isMalformedChannelMessage (const juce::MidiMessageMetadata& event) noexcept
{
    return event.numBytes > 0 && isChannelStatus (event.data[0]) && ! isWellFormed (event);
}

/** The checks below expect a well-formed message. */
inline bool isNoteOn (const uint8_t* d) noexcept { return (d[0] & 0xF0) == 0x90 && d[2] > 0; }
inline bool isNoteOff (const uint8_t* d) noexcept
{
    return (d[0] & 0xF0) == 0x80 || ((d[0] & 0xF0) == 0x90 && d[2] == 0);
}
inline bool isNoteMessage (const uint8_t* d) noexcept { return (d[0] & 0xE0) == 0x80; }
inline bool isController (const uint8_t* d) noexcept { return (d[0] & 0xF0) == 0xB0; }

} // namespace Kelo::Midi
