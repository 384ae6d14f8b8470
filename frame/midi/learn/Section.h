#pragma once

#include "core/events/Broadcaster.h"
#include "core/realtime/GUIToRealTime.h"
#include "frame/midi/learn/DefaultMidiLearner.h"
#include "frame/midi/learn/Dispatcher.h"
#include "frame/midi/learn/State.h"

namespace Kelo::Midi::Learn
{
/** A processor's MIDI-learn machinery: the learn state, its learner, the five-slot ring
    through which the audio thread sees the state, the listener that publishes every change,
    and the per-block dispatch.

    Built on the message thread: the learner starts idle without target, the state is pushed
    once, then every notification of the state's broadcaster pushes a fresh copy. */
class Section
{
public:
    Section();

    Section (const Section&) = delete;
    Section& operator= (const Section&) = delete;

    /** Audio thread: takes the newest published state and dispatches the block to it (see
        Dispatcher::process). No locks, no allocation. */
    void process (const juce::MidiBuffer& incoming, juce::MidiBuffer& passedOn, RenderUntil renderUntil);

    // Destroyed in reverse: the publisher goes before the ring, the learner before the state.
    State state;
    Audio::Plugin::DefaultMidiLearner learner { state };
    GUIToRealTime<State> ring;
    Dispatcher dispatcher;
    Events::Listener publisher;
};

} // namespace Kelo::Midi::Learn
