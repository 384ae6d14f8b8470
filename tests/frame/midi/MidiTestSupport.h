/*
 * Helpers that describe MIDI events as a sample position plus raw bytes, build juce::MidiBuffer
 * objects from them and read buffers back, so tests can compare whole blocks with ==.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

namespace Kelo::Test
{
/** One buffer event as plain data, for comparing whole buffers in tests. */
struct Ev
{
    int pos = 0;
    std::vector<uint8_t> bytes;

    // Two events are equal only if both the position and every byte match.
    bool operator== (const Ev& o) const { return pos == o.pos && bytes == o.bytes; }
};

// Prints the position and lower-case unpadded hex bytes, for example "0:[90 3c 64]" for on(1, 60,
// 100). The stream is returned to decimal afterwards.
inline std::ostream& operator<< (std::ostream& os, const Ev& e)
{
    os << e.pos << ":[";
    for (size_t i = 0; i < e.bytes.size(); ++i)
        os << (i > 0 ? " " : "") << std::hex << (int) e.bytes[i] << std::dec;
    return os << "]";
}

/** Channels 1..16, as musicians count them. */
inline Ev on (int channel, int note, int velocity, int pos = 0)
{
    // Status is 0x90 + channel - 1, so channel 1 gives 0x90 and 16 gives 0x9F. Values are cast to
    // bytes unchecked.
    return { pos, { (uint8_t) (0x90 + channel - 1), (uint8_t) note, (uint8_t) velocity } };
}
inline Ev off (int channel, int note, int velocity, int pos = 0)
{
    return { pos, { (uint8_t) (0x80 + channel - 1), (uint8_t) note, (uint8_t) velocity } };
}
inline Ev cc (int channel, int number, int value, int pos = 0)
{
    return { pos, { (uint8_t) (0xB0 + channel - 1), (uint8_t) number, (uint8_t) value } };
}
inline Ev raw (std::initializer_list<int> bytes, int pos = 0)
{
    Ev e { pos, {} };
    for (auto b : bytes)
        e.bytes.push_back ((uint8_t) b);
    return e;
}

/** Adds the raw bytes as they stand (JUCE keeps malformed data, drops running status). */
inline juce::MidiBuffer makeBuffer (const std::vector<Ev>& events)
{
    juce::MidiBuffer b;
    for (const auto& e : events)
        b.addEvent (e.bytes.data(), (int) e.bytes.size(), e.pos);
    return b;
}

inline std::vector<Ev> eventsOf (const juce::MidiBuffer& b)
{
    std::vector<Ev> result;
    // Copies each event's position and bytes, keeping buffer order.
    for (const auto m : b)
        result.push_back ({ m.samplePosition, std::vector<uint8_t> (m.data, m.data + m.numBytes) });
    return result;
}

} // namespace Kelo::Test
