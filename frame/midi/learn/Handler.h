#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Kelo::Midi::Learn
{
/** Takes incoming MIDI messages before they reach the arpeggiator. Both calls come from the
    audio thread: no locks, no allocation. Messages offered are complete short messages. */
class Handler
{
public:
    virtual ~Handler() = default;

    virtual bool matches (const juce::MidiMessage& message) = 0;
    virtual void handle (const juce::MidiMessage& message) = 0;
};

} // namespace Kelo::Midi::Learn
