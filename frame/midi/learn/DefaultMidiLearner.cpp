/*
 * Turns a captured controller message into a ParamMidiCCHandler for the armed host parameter and
 * adds it to the learn state.
 */
#include "frame/midi/learn/DefaultMidiLearner.h"

#include "frame/midi/learn/ParamMidiHandler.h"

namespace Kelo::Audio::Plugin
{
DefaultMidiLearner::DefaultMidiLearner (Midi::Learn::State& handlerState) : state (&handlerState)
{
}

DefaultMidiLearner::~DefaultMidiLearner()
{
    stopListening();
}

bool DefaultMidiLearner::arm (Parameters::Parameter& parameter)
{
    if (! parameter.isHostParameter())
        return false;

    target = &parameter;
    learnState.store (armed);
    return true;
}

bool DefaultMidiLearner::learn()
{
    // False here makes updateFlag arm again, so the learner waits for another message.
    if (state == nullptr || target == nullptr || ! target->isHostParameter())
        return false;

    // A message cut short or one that is not a controller has no controller number to learn.
    if (lastMessage.getRawDataSize() < 3 || ! lastMessage.isController())
        return false;

    state->add (std::make_shared<ParamMidiCCHandler> (target, lastMessage.getControllerNumber()));
    return true;
}

} // namespace Kelo::Audio::Plugin
