/*
 * Matches controller messages by number on any channel and writes the mapped value to the target
 * parameter.
 */
#include "frame/midi/learn/ParamMidiHandler.h"

namespace Kelo::Audio::Plugin
{
ParamMidiCCHandler::ParamMidiCCHandler (Parameters::Parameter* targetParameter, int32_t controllerNumber)
    : ccNumber (controllerNumber)
{
    target = targetParameter;
}

bool ParamMidiCCHandler::matches (const juce::MidiMessage& message)
{
    // A controller message cut short has no number to compare.
    return message.getRawDataSize() >= 3 && message.isController()
           && message.getControllerNumber() == ccNumber;
}

float ParamMidiCCHandler::valueFor (const juce::MidiMessage& message)
{
    // Multiplying by about 1/127 maps 0 to 127 onto 0 to 1, so 127 gives 1.0 and 64 gives about
    // 0.504.
    return (float) juce::jlimit (0, 127, message.getControllerValue()) * 0.007874016f;
}

void ParamMidiCCHandler::handle (const juce::MidiMessage& message)
{
    if (target != nullptr)
        target->setValue (valueFor (message));
}

} // namespace Kelo::Audio::Plugin
