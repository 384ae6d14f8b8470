#pragma once

#include "core/CallbackFunc.h"
#include "core/events/SharedTimer.h"
#include "engine/sequencer/NoteEvent.h"
#include "engine/sequencer/PlayHead.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Kelo::Sequencer
{
/** The editor-side watcher of a play head: its state and its position, each polled on the
    shared 10 ms timer, run one callback whenever either differs from the last value seen.
    The audio thread writes the play head; this reads it on the message thread only. */
class PlayHeadListener
{
public:
    PlayHeadListener (const PlayHead& playHead, const CallbackFunc& callback);

private:
    AtomicListener<int32_t> stateListener;
    AtomicListener<double> positionListener;
};
} // namespace Kelo::Sequencer

namespace Kelo::GUI::Sequencer
{
/** Lights a note's component while the play head is inside the note. Message thread. */
class NotePlayHeadListenerBase
{
public:
    NotePlayHeadListenerBase (std::shared_ptr<Kelo::Sequencer::PlayHead> playHead, juce::Component& toRepaint);
    virtual ~NotePlayHeadListenerBase();

    /** The note whose start and length are tested; null when it no longer exists. */
    virtual const Kelo::Sequencer::TimedEvent* getNote() = 0;

    /** Re-reads the play head (run by the polls). */
    void listener();

    bool isPlaying = false;

private:
    std::shared_ptr<Kelo::Sequencer::PlayHead> playHead;
    juce::Component& component;
    std::unique_ptr<Kelo::Sequencer::PlayHeadListener> playHeadListener;
};

/** The listener of the note at an index of a sequencer's note list. */
class NotePlayHeadIndexListener : public NotePlayHeadListenerBase
{
public:
    NotePlayHeadIndexListener (Kelo::Sequencer::Modifiers::StepPulseSequencer& sequencer, size_t index,
                               juce::Component& toRepaint);

    const Kelo::Sequencer::TimedEvent* getNote() override;

    Kelo::Sequencer::Modifiers::StepPulseSequencer& sequencer;
    size_t index;
};

} // namespace Kelo::GUI::Sequencer
