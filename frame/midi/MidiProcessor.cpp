/*
 * process clears the output, offers every event except malformed channel messages to
 * processMessage, and copies the output back over the caller's buffer. A subclass that adds
 * nothing therefore empties the buffer.
 */
#include "frame/midi/MidiProcessor.h"

#include "frame/midi/MidiBytes.h"

namespace Kelo::Midi
{
MidiProcessor::MidiProcessor (size_t extraOutputBytes) : extraBytes (extraOutputBytes)
{
    reserve (defaultReserveBytes);
}

size_t MidiProcessor::reserve (size_t inputBytes)
{
    const auto bytes = inputBytes + extraBytes;
    output.ensureSize (bytes);
    return bytes;
}

void MidiProcessor::process (juce::MidiBuffer& buffer)
{
    output.clear();
    // Re-reads the cleared output, so the first add appends from an empty buffer.
    writer.reset();

    for (const auto event : buffer)
        if (! isMalformedChannelMessage (event))
            processMessage (event);

    copyInto (output, buffer);
}

void MidiProcessor::processMessage (const juce::MidiMessageMetadata&)
{
}

} // namespace Kelo::Midi
