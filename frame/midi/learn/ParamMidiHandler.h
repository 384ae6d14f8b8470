#pragma once

#include "frame/midi/learn/Handler.h"
#include "frame/parameters/Parameter.h"

#include <cstdint>

namespace Kelo::Audio::Plugin
{
/** The parameter a MIDI handler drives (not owned: it outlives the handler). */
struct ParamMidiHandler
{
    Parameters::Parameter* target = nullptr;
};

/** Drives a parameter from one controller number on any channel: value / 127.
    handle runs on the audio thread and writes the target with setValue, so the learner only
    gives it host parameters, whose values are atomics the audio thread may write. */
class ParamMidiCCHandler final : public ParamMidiHandler, public Midi::Learn::Handler
{
public:
    ParamMidiCCHandler (Parameters::Parameter* targetParameter, int32_t controllerNumber);

    bool matches (const juce::MidiMessage& message) override;
    void handle (const juce::MidiMessage& message) override;
    virtual float valueFor (const juce::MidiMessage& message);

    int32_t ccNumber = 0;
};

} // namespace Kelo::Audio::Plugin
