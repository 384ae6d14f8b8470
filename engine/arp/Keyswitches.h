#pragma once

#include "frame/midi/learn/Handler.h"
#include "frame/midi/learn/State.h"

#include <array>
#include <cstdint>
#include <functional>

namespace Kelo::Audio::Plugins::OrvexArp
{
/** The keyswitch notes of patterns 0 to 7 (any channel): the white keys from 24 up to 36. */
constexpr std::array<int32_t, 8> keyswitchNotes { 24, 26, 28, 29, 31, 33, 35, 36 };

/** The keyswitch note of a pattern index; any index outside 0 to 7 gives the first one. */
constexpr int32_t keyswitchNoteFor (int32_t index) noexcept
{
    return index >= 0 && index < (int32_t) keyswitchNotes.size() ? keyswitchNotes[(size_t) index] : keyswitchNotes[0];
}

/** A MIDI handler that takes the note-ons and note-offs of one note number on any channel.
    Made on the message thread; matches and handle run on the audio thread, where the
    callbacks must neither allocate nor lock. */
class SlotHandler : public Midi::Learn::Handler
{
public:
    using MessageFunc = std::function<void (const juce::MidiMessage&)>;

    SlotHandler (int32_t noteNumber, MessageFunc noteOn, MessageFunc noteOff);

    /** A note-on or note-off (status 0x80 to 0x9F) of the handler's note. */
    bool matches (const juce::MidiMessage& message) override;
    /** onNoteOn for a note-on with velocity above 0, onNoteOff for every other match. */
    void handle (const juce::MidiMessage& message) override;

    int32_t note;
    MessageFunc onNoteOn;
    MessageFunc onNoteOff;
};

/** Appends a keyswitch handler for note to the learn state: its note-on calls select with
    index, its note-off does nothing. The state hands the handler to the garbage collector and
    notifies, which publishes it to the audio thread. Message thread. */
void createHandle (Midi::Learn::State& state, int32_t note, int32_t index, std::function<void (int32_t)> select);

} // namespace Kelo::Audio::Plugins::OrvexArp
