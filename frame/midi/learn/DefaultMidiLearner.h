#pragma once

#include "frame/midi/learn/LearnerInterface.h"
#include "frame/midi/learn/State.h"
#include "frame/parameters/Parameter.h"

namespace Kelo::Audio::Plugin
{
/** Learns a controller for one host parameter: a captured controller message becomes a
    ParamMidiCCHandler in the learn state. Message thread, apart from capture. */
class DefaultMidiLearner final : public Midi::Learn::LearnerInterface
{
public:
    /** handlerState must outlive the learner. */
    explicit DefaultMidiLearner (Midi::Learn::State& handlerState);
    ~DefaultMidiLearner() override;

    /** Sets the target, then arms. Refuses (false, nothing changed) a parameter that is not a
        host parameter: the learnt handler writes it from the audio thread, which only a host
        parameter's atomic value allows. Handlers are never removed, so the parameter must
        live as long as the processor: a forwarder the processor owns, never the connector of
        a control that dies with the editor. */
    bool arm (Parameters::Parameter& parameter);

    bool learn() override;

    Midi::Learn::State* state;
    Parameters::Parameter* target = nullptr;
};

} // namespace Kelo::Audio::Plugin
