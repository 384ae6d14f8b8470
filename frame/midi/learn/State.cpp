/*
 * Copies carry only the learner and the handlers, so published copies have no listeners. Adding a
 * handler notifies the broadcaster, which publishes the state.
 */
#include "frame/midi/learn/State.h"

#include "core/realtime/GarbageCollector.h"

namespace Kelo::Midi::Learn
{
State::State (const State& other) : Events::HasBroadcaster(), learner (other.learner), handlers (other.handlers)
{
}

State& State::operator= (const State& other)
{
    learner = other.learner;
    handlers = other.handlers;
    return *this;
}

void State::add (std::shared_ptr<Handler> handler)
{
    if (handler == nullptr)
        return;

    handlers.push_back (handler);
    Events::GarbageCollector::get().add (handler);
    broadcaster.notify();
}

} // namespace Kelo::Midi::Learn
