/*
 * Writes MIDI events straight into a juce::MidiBuffer's raw byte storage while they arrive in time
 * order, falling back to addEvent otherwise. copyInto copies one buffer's bytes into another
 * without exchanging their storage.
 */
#include "frame/midi/BufferWriter.h"

#include <cstring>
#include <limits>

namespace Kelo::Midi
{
namespace
{
// Each event starts with a 32-bit sample position followed by a 16-bit byte count, which makes 6
// header bytes.
constexpr int headerBytes = (int) (sizeof (int32_t) + sizeof (uint16_t));
}

BufferWriter::BufferWriter (juce::MidiBuffer& target) noexcept : buffer (target)
{
    reset();
}

void BufferWriter::reset() noexcept
{
    knownSize = buffer.data.size();
    // An empty buffer starts at the lowest int, so the first event is always appended, even at a
    // negative position.
    lastPosition = buffer.isEmpty() ? std::numeric_limits<int>::min() : buffer.getLastEventTime();
}

void BufferWriter::add (const uint8_t* data, int numBytes, int samplePosition)
{
    // An event must fit the 16-bit size field; empty or longer events are dropped silently.
    if (data == nullptr || numBytes <= 0 || numBytes > (int) std::numeric_limits<uint16_t>::max())
        return;

    // A size different from the one recorded after the last add means something else changed the
    // buffer, so the last event time is read again.
    if (buffer.data.size() != knownSize)
        reset();

    // An equal position takes the append path, which keeps events at one sample in the order they
    // were added.
    if (samplePosition < lastPosition)
    {
        buffer.addEvent (data, numBytes, samplePosition);
    }
    else
    {
        // Same layout as JUCE's own events: time, size, bytes.
        const int offset = buffer.data.size();
        buffer.data.resize (offset + headerBytes + numBytes);
        auto* d = buffer.data.getRawDataPointer() + offset;
        juce::writeUnaligned<int32_t> (d, samplePosition);
        juce::writeUnaligned<uint16_t> (d + sizeof (int32_t), (uint16_t) numBytes);
        std::memcpy (d + headerBytes, data, (size_t) numBytes);
        lastPosition = samplePosition;
    }

    knownSize = buffer.data.size();
}

void BufferWriter::add (const juce::MidiMessageMetadata& event)
{
    add (event.data, event.numBytes, event.samplePosition);
}

void BufferWriter::add (uint8_t status, uint8_t data1, uint8_t data2, int samplePosition)
{
    const uint8_t bytes[] = { status, data1, data2 };
    add (bytes, 3, samplePosition);
}

void copyInto (const juce::MidiBuffer& source, juce::MidiBuffer& target)
{
    if (&source == &target)
        return;

    // clearQuick keeps the target's allocation, so the copy grows storage only when the source
    // holds more bytes than that allocation.
    target.data.clearQuick();
    target.data.addArray (source.data.begin(), source.data.size());
}

} // namespace Kelo::Midi
