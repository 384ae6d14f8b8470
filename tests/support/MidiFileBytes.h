#pragma once

// Standard MIDI Files written byte by byte, for files that no MIDI writer would make.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace Kelo::Test
{
/** A format 0 file at 96 ticks per beat with one track of the given events (delta times and
    messages as they stand in the file), closed by an end-of-track event. */
inline juce::MemoryBlock midiFileOfEvents (const std::vector<uint8_t>& events)
{
    std::vector<uint8_t> track = events;
    track.insert (track.end(), { 0x00, 0xFF, 0x2F, 0x00 });

    std::vector<uint8_t> file = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k' };
    const auto length = (uint32_t) track.size();
    for (int shift : { 24, 16, 8, 0 })
        file.push_back ((uint8_t) (length >> shift));
    file.insert (file.end(), track.begin(), track.end());
    return juce::MemoryBlock (file.data(), file.size());
}

/** Three notes for one beat from the start (60, 64, 67 on channel 1). */
inline std::vector<uint8_t> chordEvents()
{
    return { 0x00, 0x90, 60, 100, 0x00, 0x90, 64, 100, 0x00, 0x90, 67, 100,
             0x60, 0x80, 60, 0, 0x00, 0x80, 64, 0, 0x00, 0x80, 67, 0 };
}

/** The 30-byte file of one note-on on channel 16 whose note number is 0xFF. */
inline juce::MemoryBlock noteAbove127File()
{
    return midiFileOfEvents ({ 0x00, 0x9F, 0xFF, 0x40 });
}

/** The chord, with one note-on among it whose note number is 0xFF: a file that plays
    something unless the damaged message makes it refused. */
inline juce::MemoryBlock chordWithDamagedNoteFile()
{
    auto events = chordEvents();
    events.insert (events.begin() + 12, { 0x00, 0x9F, 0xFF, 0x40 });
    return midiFileOfEvents (events);
}

} // namespace Kelo::Test
