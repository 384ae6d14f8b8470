#pragma once

#include "core/events/SharedTimer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace Kelo::Midi::Learn
{
/** Captures the next incoming message while armed and turns it into a handler on the
    message thread.

    learnState: idle -> armed (by the owner, on the message thread) -> captured (by the audio
    thread, at the next incoming message) -> idle once learn() made a handler of it, or armed
    again when it could not. learnState and captureCount are the only fields both threads
    write, always atomically; lastMessage is written by the audio thread only while armed and
    read by the message thread only while captured. */
class LearnerInterface
{
public:
    enum LearnStates : int32_t
    {
        idle = 0,
        armed = 1,
        captured = 2
    };

    LearnerInterface();
    virtual ~LearnerInterface();

    LearnerInterface (const LearnerInterface&) = delete;
    LearnerInterface& operator= (const LearnerInterface&) = delete;

    /** Makes a handler from lastMessage; false when it cannot. Message thread. */
    virtual bool learn() = 0;

    /** Audio thread: when armed, keeps the message, marks it captured and counts the
        capture. Copies a short message only (no allocation). True when captured. */
    bool capture (const juce::MidiMessage& message) noexcept;

    /** Message thread, run by the capture listener when captureCount changed: learns a
        captured message, or arms again when it is of no use. */
    void updateFlag();

    juce::MidiMessage lastMessage;
    std::atomic<int32_t> learnState { idle };
    std::atomic<int32_t> captureCount { 0 };

protected:
    /** Subclasses call this first in their destructor, so that no timer tick can call
        learn() on a half-destroyed learner. Waits for a tick that is running. */
    void stopListening();

private:
    std::unique_ptr<Events::AtomicFlagListener> captureListener;
};

} // namespace Kelo::Midi::Learn
