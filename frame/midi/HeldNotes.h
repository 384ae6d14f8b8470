#pragma once

#include "frame/midi/BufferWriter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace Kelo::Midi
{
/** Tracks which notes sound on which channel and turns "all notes off" (controller 123) and
    "all sound off" (controller 120) into real note-offs for them. Switching the tracker off
    ends every note it holds.
    Audio thread: process allocates nothing while the reserves hold (see reserve). */
class HeldNotes
{
public:
    HeldNotes();

    HeldNotes (const HeldNotes&) = delete;
    HeldNotes& operator= (const HeldNotes&) = delete;

    /** When enabled differs from the last call: with enabled and clearOnEnable, the table is
        forgotten without note-offs; switching on without clearing ends the notes held before
        this block at sample 0, ahead of the block's own events (notes arriving in the block
        keep sounding); switching off ends every held note at sample 0, after the block's
        events at sample 0. Malformed channel messages are dropped. Audio thread. */
    void process (juce::MidiBuffer& buffer, bool enabled, bool clearOnEnable);

    /** As MidiProcessor::reserve. Host thread, while no block is processed. */
    size_t reserve (size_t inputBytes);

    /** channelIndex 0..15, note 0..127; false outside. */
    bool isHeld (int channelIndex, int note) const noexcept;
    bool isEnabled() const noexcept { return enabled; }

private:
    void endAll (int position);

    juce::MidiBuffer output;
    BufferWriter writer { output };
    std::array<std::array<bool, 128>, 16> held {};
    bool enabled = false;
};

} // namespace Kelo::Midi
