#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Kelo::Midi
{
/** A message with the sample position it plays at. */
struct TimedMessage
{
    juce::MidiMessage message;
    int samplePosition = 0;
};

/** Puts every channel message of the buffer on the first channel (status byte below 0xF0
    keeps its upper four bits); system messages pass unchanged. Works in place, since no
    event changes size: it cannot allocate. Audio thread. */
void toChannelOne (juce::MidiBuffer& buffer) noexcept;

/** A copy of the event whose note number is note & 0x7F when it is a complete note-on or
    note-off; anything else is copied unchanged. */
TimedMessage withNoteNumber (const juce::MidiMessageMetadata& event, int note);

/** Adds a note-off at the event's position on the event's channel (0x80 for a system
    message) for its note number & 0x7F, with its velocity for note messages (else 0).
    Bytes the event does not have count as 0. */
void addNoteOffFor (const juce::MidiMessageMetadata& event, juce::MidiBuffer& buffer);

} // namespace Kelo::Midi
