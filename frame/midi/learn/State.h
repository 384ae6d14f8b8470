#pragma once

#include "core/events/Broadcaster.h"
#include "frame/midi/learn/Handler.h"

#include <memory>
#include <vector>

namespace Kelo::Midi::Learn
{
class LearnerInterface;

/** The MIDI handlers of one processor, in the order they were added. The processor's own
    instance is edited on the message thread; the audio thread reads copies of it published
    through a five-slot ring. A copy takes the learner and the handlers, never the
    broadcaster or its listeners. */
struct State : Events::HasBroadcaster
{
    State() = default;
    State (const State& other);
    State& operator= (const State& other);

    /** Appends the handler, hands a reference to the garbage collector (so the last release
        happens on the message thread) and notifies, which publishes the state. A null
        handler is refused. Message thread. */
    void add (std::shared_ptr<Handler> handler);

    LearnerInterface* learner = nullptr;
    std::vector<std::shared_ptr<Handler>> handlers;
};

} // namespace Kelo::Midi::Learn
