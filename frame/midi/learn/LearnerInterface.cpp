/*
 * Runs the learn handshake between the two threads. capture moves learnState from armed to
 * captured and counts the capture. The listener made in the constructor then calls updateFlag on
 * the message thread, which learns and settles the state.
 */
#include "frame/midi/learn/LearnerInterface.h"

namespace Kelo::Midi::Learn
{
LearnerInterface::LearnerInterface()
    : captureListener (std::make_unique<Events::AtomicFlagListener> (&captureCount, CallbackFunc ([this] { updateFlag(); })))
{
}

LearnerInterface::~LearnerInterface()
{
    stopListening();
}

void LearnerInterface::stopListening()
{
    captureListener.reset();
}

bool LearnerInterface::capture (const juce::MidiMessage& message) noexcept
{
    if (learnState.load() != armed || message.getRawDataSize() > 3)
        return false;

    lastMessage = message;

    // Published only if nobody disarmed meanwhile; the store orders lastMessage before it.
    auto expected = (int32_t) armed;
    if (! learnState.compare_exchange_strong (expected, (int32_t) captured))
        return false;

    captureCount.fetch_add (1);
    return true;
}

void LearnerInterface::updateFlag()
{
    // A tick with no capture pending, or after a disarm, does nothing.
    if (learnState.load() != captured)
        return;

    const bool learnt = learn();

    auto expected = (int32_t) captured;
    // This fails if the owner changed the state while learn() ran, and the owner's state is then
    // kept.
    learnState.compare_exchange_strong (expected, learnt ? (int32_t) idle : (int32_t) armed);
}

} // namespace Kelo::Midi::Learn
