/*
 * Turns changes of a play head's state and position into one callback, and uses it to light a
 * note's component. On each callback NotePlayHeadListenerBase checks whether the position lies
 * inside the note from getNote, sets isPlaying and repaints on every poll while the note sounds
 * and once more when it stops.
 */
#include "ui/toolkit/sequencer/NotePlayHeadListener.h"

#include <cmath>

namespace Kelo::Sequencer
{
PlayHeadListener::PlayHeadListener (const PlayHead& playHead, const CallbackFunc& callback)
    : stateListener (playHead.state, callback, false), positionListener (playHead.position, callback, false)
{
}
} // namespace Kelo::Sequencer

namespace Kelo::GUI::Sequencer
{
NotePlayHeadListenerBase::NotePlayHeadListenerBase (std::shared_ptr<Kelo::Sequencer::PlayHead> p,
                                                    juce::Component& toRepaint)
    : playHead (std::move (p)), component (toRepaint)
{
    // Without a play head no listener is made, and the light never turns on.
    if (playHead != nullptr)
        playHeadListener = std::make_unique<Kelo::Sequencer::PlayHeadListener> (*playHead, CallbackFunc ([this] { listener(); }));
}

NotePlayHeadListenerBase::~NotePlayHeadListenerBase()
{
    playHeadListener.reset();
}

void NotePlayHeadListenerBase::listener()
{
    // In state 1, or without a play head, the light goes off once and then nothing more is
    // repainted.
    if (playHead == nullptr || playHead->state.load() == 1)
    {
        if (! isPlaying)
            return;
        isPlaying = false;
        component.repaint();
        return;
    }

    double position = playHead->position.load();
    // A non-finite position is treated as 0.
    if (! std::isfinite (position))
        position = 0.0;

    const auto* note = getNote();
    const bool sounding = note != nullptr && note->time.contains (position);

    // Nothing is repainted while the note stays silent.
    if (! sounding && ! isPlaying)
        return;

    isPlaying = sounding;
    component.repaint();
}

//==============================================================================
NotePlayHeadIndexListener::NotePlayHeadIndexListener (Kelo::Sequencer::Modifiers::StepPulseSequencer& s,
                                                      size_t i, juce::Component& toRepaint)
    : NotePlayHeadListenerBase (s.playHead, toRepaint), sequencer (s), index (i)
{
}

const Kelo::Sequencer::TimedEvent* NotePlayHeadIndexListener::getNote()
{
    // The note boxes are rebuilt after every edit, but a poll may come first.
    return index < sequencer.steps.size() ? &sequencer.steps[index] : nullptr;
}

} // namespace Kelo::GUI::Sequencer
