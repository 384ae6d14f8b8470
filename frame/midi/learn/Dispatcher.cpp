/*
 * Routes each event of a block by the learner's state: it is passed on, captured, or handed to
 * matching handlers after the caller renders up to it. Matching handlers go into the list reserved
 * in the constructor, so collecting them does not allocate.
 */
#include "frame/midi/learn/Dispatcher.h"

#include "frame/midi/BufferWriter.h"
#include "frame/midi/MidiBytes.h"
#include "frame/midi/learn/LearnerInterface.h"

namespace Kelo::Midi::Learn
{
Dispatcher::Dispatcher()
{
    // process checks the capacity before every push_back, so this one reserve is the only
    // allocation the list makes.
    matched.reserve (matchedCapacity);
}

void Dispatcher::process (const State& state, const juce::MidiBuffer& incoming, juce::MidiBuffer& passedOn,
                          RenderUntil renderUntil)
{
    passedOn.clear();
    BufferWriter out (passedOn);

    const auto& handlers = state.handlers;
    auto* const learner = state.learner;

    for (const auto event : incoming)
    {
        if (! isWellFormed (event))
        {
            out.add (event);
            continue;
        }

        // At most three bytes: held inside the message, no allocation.
        const juce::MidiMessage message (event.data, event.numBytes, (double) event.samplePosition);
        // With no learner the state counts as idle, so every message is offered to the handlers.
        const auto learnState = learner != nullptr ? learner->learnState.load() : (int32_t) LearnerInterface::idle;

        if (learnState == LearnerInterface::armed)
        {
            learner->capture (message);
            out.add (event);
            continue;
        }

        if (learnState == LearnerInterface::captured)
        {
            out.add (event);
            continue;
        }

        matched.clear();
        // This stays at handlers.size() unless the list fills, so the second walk below runs only
        // on overflow. With 101 matches, the walk restarts at the index of the 101st.
        size_t overflowFrom = handlers.size();

        for (size_t i = 0; i < handlers.size(); ++i)
        {
            auto* handler = handlers[i].get();

            if (handler == nullptr || ! handler->matches (message))
                continue;

            if (matched.size() == matched.capacity())
            {
                overflowFrom = i;
                break;
            }

            matched.push_back (handler);
        }

        if (matched.empty())
        {
            out.add (event);
            continue;
        }

        // Rendering first means samples before the message still hear the old values. A matched
        // message is then consumed, not passed on.
        renderUntil (event.samplePosition);

        for (auto* handler : matched)
            handler->handle (message);

        // More matches than the reserved list holds: the rest are asked and handled in order.
        for (size_t i = overflowFrom; i < handlers.size(); ++i)
            if (auto* handler = handlers[i].get(); handler != nullptr && handler->matches (message))
                handler->handle (message);
    }
}

} // namespace Kelo::Midi::Learn
