#pragma once

#include "core/events/Broadcaster.h"
#include "core/events/SharedTimer.h"
#include "engine/arp/Pattern.h"
#include "engine/sequencer/NoteEvent.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"
#include "ui/editor/frame/ProductState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// Message thread only: every mouse and key handler that edits the pattern runs there. The
// audio thread sees an edit only after update re-renders the playback slots.

namespace Kelo::GUI::Plugins::OrvexArp
{
/** One named undo step on the undo interface above origin: nested in a transaction that is
    open there, a step of its own otherwise. */
void storeEditStep (const juce::Component& origin, const juce::String& name);

/** A note as the editor draws it: sure to play (chance 1, no random velocity), velocity 0.8,
    channel 1, enabled. */
Kelo::Sequencer::TimedEvent makeNote (double start, double length, int row);

/** The editing state of the current pattern: which notes are selected and hovered, and the
    copy of the notes a drag starts from. The selection holds positions in the note list, not
    notes: removing notes leaves it as it is, and whoever uses it skips positions that are no
    longer positions of the list. */
class SeqController
{
public:
    SeqController (Kelo::Sequencer::Modifiers::StepPulseSequencer& sequencer, juce::Component& owner, UIState& uiState);

    SeqController (const SeqController&) = delete;
    SeqController& operator= (const SeqController&) = delete;

    /** Snaps the selected notes (every note with no selection) to the step grid: starts, ends
        or both; then resolves overlaps and stores "Quantize". */
    void quantize (bool starts, bool ends);
    /** Moves the selected notes by steps, wrapping at the pattern's ends; a note is cut at the
        pattern end. Stores "Piano Roll" even with nothing selected. */
    void nudge (int steps);
    /** Moves the selected notes by rows, wrapping inside 59 to 69. Nothing with no selection. */
    void transpose (int rows);

    /** Whether position indexes the note list. */
    bool isPosition (int position) const;
    /** Sets the hovered position; notifies the selection broadcaster when it changed. */
    void setHovered (int position);
    /** Empties the selection and notifies. */
    void clearSelection();

    /** The end of every note edit: the sequencer's broadcaster, the update container above the
        owner, and a transaction named name on the undo interface above the owner (nested in a
        gesture that is open, a step of its own otherwise). */
    void notesEdited (const juce::String& name);
    /** The update and the transaction, without the notification. */
    void commit (const juce::String& name);

    /** Removes the notes that start before the pattern or end after it; used at the end of a
        gesture. No notification. */
    void dropNotesOutsidePattern();

    Events::Broadcaster selectionBroadcaster;
    bool copiedOnDrag = false;
    std::vector<int> selection;
    int hovered = -1;
    Kelo::Sequencer::TimedEvents dragSnapshot;
    Kelo::Sequencer::Modifiers::StepPulseSequencer& sequencer;
    juce::Component& owner;
    Events::Broadcaster velocityBroadcaster;
    UIState& uiState;
};

/** Owns the controller of the current pattern and makes a new one whenever the current
    pattern changes (polled on the shared timer), so no selection survives a switch. */
class SeqControllerOwner
{
public:
    /** The first controller exists when the constructor returns. */
    SeqControllerOwner (State& state, juce::Component& owner);

    SeqController& getController() { return *controller; }

    /** Makes the controller of the current pattern, then notifies the broadcaster. */
    void activeListner();

    /** Notified after each new controller. */
    Events::Broadcaster broadcaster;
    State& state;
    juce::Component& owner;

private:
    std::unique_ptr<SeqController> controller;
    std::unique_ptr<AtomicListener<int32_t>> listener;
};

} // namespace Kelo::GUI::Plugins::OrvexArp
