#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstddef>
#include <cstdint>

namespace Kelo::Midi
{
/** Adds events to a MIDI buffer in time order. JUCE's addEvent scans the whole buffer for the
    insertion point, which makes a dense block quadratic; events that come in time order (as
    every processor here writes them) are appended at the end instead. An event earlier than
    the last one falls back to addEvent, so the buffer stays sorted whatever is added.
    Allocates only when the buffer's reserved storage is exceeded. */
class BufferWriter
{
public:
    explicit BufferWriter (juce::MidiBuffer& target) noexcept;

    void add (const uint8_t* data, int numBytes, int samplePosition);
    void add (const juce::MidiMessageMetadata& event);
    void add (uint8_t status, uint8_t data1, uint8_t data2, int samplePosition);

    /** Call after the buffer was changed by anything but this writer. The writer also notices
        a change of size by itself. */
    void reset() noexcept;

private:
    juce::MidiBuffer& buffer;
    int lastPosition = 0;
    int knownSize = -1;
};

/** Copies the events of source into target, replacing target's events. Each buffer keeps its
    own storage: a swap would hand a processor's reserve to a caller whose buffer may be
    smaller, and the next block would grow it on the audio thread. */
void copyInto (const juce::MidiBuffer& source, juce::MidiBuffer& target);

/** Bytes a buffer needs for n three-byte messages. */
constexpr size_t bytesForShortEvents (size_t n) noexcept
{
    return n * (sizeof (int32_t) + sizeof (uint16_t) + 3);
}

} // namespace Kelo::Midi
