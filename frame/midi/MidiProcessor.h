#pragma once

#include "frame/midi/BufferWriter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstddef>

namespace Kelo::Midi
{
/** Bytes every processor's output holds from construction on. */
constexpr size_t defaultReserveBytes = 1504;

/** The reserve for blocks of up to maxBlockSize samples: defaultReserveBytes for every 512
    samples begun, so a longer block may carry as dense MIDI as an ordinary one. */
constexpr size_t bytesForBlock (int maxBlockSize) noexcept
{
    const size_t chunks = maxBlockSize > 512 ? ((size_t) maxBlockSize + 511) / 512 : 1;
    return chunks * defaultReserveBytes;
}

/** Room for one note-off per note number, which is the most a processor's own state can
    add to a block (sustained notes, sounding notes). */
constexpr size_t noteOffPerNoteBytes = bytesForShortEvents (128);

class MidiProcessorBase
{
};

/** Rebuilds a MIDI buffer message by message: process offers every event to processMessage,
    which adds what it wants to the output; the buffer then holds exactly that.

    Malformed channel messages (cut short, or a data byte above 127) never reach
    processMessage and are dropped: nothing downstream can read a note or controller number
    out of range from them. System messages, SysEx included, are offered as they are.

    Audio thread: process allocates nothing and takes no lock as long as the output's reserve
    and the caller's buffer hold the result (see reserve). */
class MidiProcessor : public MidiProcessorBase
{
public:
    /** extraOutputBytes: the most a subclass adds on top of what it takes in per block. */
    explicit MidiProcessor (size_t extraOutputBytes = 0);
    virtual ~MidiProcessor() = default;

    MidiProcessor (const MidiProcessor&) = delete;
    MidiProcessor& operator= (const MidiProcessor&) = delete;

    /** Audio thread. */
    virtual void process (juce::MidiBuffer& buffer);

    /** Audio thread, from process; adds to the output through add. Does nothing here. */
    virtual void processMessage (const juce::MidiMessageMetadata& event);

    /** Makes room for blocks whose input holds up to inputBytes (juce::MidiBuffer::data) and
        returns the output's reserve: buffers handed to process that hold this much never
        grow. Host thread, while no block is processed (prepareToPlay); state is kept. */
    size_t reserve (size_t inputBytes);

protected:
    void add (const juce::MidiMessageMetadata& event) { writer.add (event); }
    void add (uint8_t status, uint8_t data1, uint8_t data2, int position) { writer.add (status, data1, data2, position); }

private:
    juce::MidiBuffer output;
    BufferWriter writer { output };
    size_t extraBytes;
};

} // namespace Kelo::Midi
