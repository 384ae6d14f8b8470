/*
 * Holds the editing state of one pattern and the edits that act on it. Every edit ends in
 * notesEdited or commit: each requests an update from the owner and stores a named undo step, and
 * notesEdited also notifies the sequencer's listeners first. SeqControllerOwner watches the live
 * slot index and replaces the controller when it changes; the selection and drag snapshot go with
 * the old controller.
 */
#include "ui/editor/pianoroll/SeqController.h"

#include "engine/sequencer/GridSnap.h"
#include "frame/undo/Undo.h"
#include "ui/toolkit/widgets/Widget.h"

#include <algorithm>

namespace Kelo::GUI::Plugins::OrvexArp
{
using Audio::Plugins::OrvexArp::Pattern;

void storeEditStep (const juce::Component& origin, const juce::String& name)
{
    auto& undo = Undo::getInterface (origin);
    // setChanged between begin and end marks the step as changed, even when it only nests in an
    // open gesture.
    undo.beginTransaction();
    undo.setChanged();
    undo.endTransaction (name);
}

Kelo::Sequencer::TimedEvent makeNote (double start, double length, int row)
{
    Kelo::Sequencer::TimedEvent note;
    note.time = { start, length };
    note.event.chance = 1.0f;
    note.event.randomVelocityMin = 0.0f;
    note.event.randomVelocityMax = 0.0f;
    note.event.noteNum = row;
    note.event.velocity = 0.8f;
    note.event.channel = 1;
    note.enabled = true;
    return note;
}

SeqController::SeqController (Kelo::Sequencer::Modifiers::StepPulseSequencer& s, juce::Component& o, UIState& ui)
    : sequencer (s), owner (o), uiState (ui)
{
}

bool SeqController::isPosition (int position) const
{
    return position >= 0 && position < (int) sequencer.steps.size();
}

void SeqController::setHovered (int position)
{
    // Listeners are told only about a real change, so moving within one note causes no repaints.
    if (hovered == position)
        return;

    hovered = position;
    selectionBroadcaster.notify();
}

void SeqController::clearSelection()
{
    selection.clear();
    selectionBroadcaster.notify();
}

void SeqController::commit (const juce::String& name)
{
    // The update is requested before the undo step is stored.
    requestUpdate (owner);
    storeEditStep (owner, name);
}

void SeqController::notesEdited (const juce::String& name)
{
    sequencer.broadcaster.notify();
    commit (name);
}

void SeqController::dropNotesOutsidePattern()
{
    // A note that ends on the pattern end may come out a rounding step past it after
    // snapping: such a note is inside, and must not be lost.
    constexpr double tolerance = 1.0e-9;
    // With the tolerance 1e-9, a note ending at 1.0000000001 stays and one ending at 1.001 is
    // removed.
    auto& steps = sequencer.steps;
    steps.erase (std::remove_if (steps.begin(), steps.end(),
                                 [] (const Kelo::Sequencer::TimedEvent& e) {
                                     return e.time.start < -tolerance || e.time.start + e.time.length > 1.0 + tolerance;
                                 }),
                 steps.end());
}

void SeqController::quantize (bool starts, bool ends)
{
    auto& steps = sequencer.steps;

    if (selection.empty())
    {
        for (auto& e : steps)
            Kelo::Sequencer::snapToGrid (sequencer.grid, e.time, starts, ends);
    }
    else
    {
        for (int p : selection)
            if (isPosition (p))
                Kelo::Sequencer::snapToGrid (sequencer.grid, steps[(size_t) p].time, starts, ends);
    }

    // Snapping can push notes into each other, so overlaps are resolved after every quantize.
    steps.resolveOverlaps();
    notesEdited ("Quantize");
}

void SeqController::nudge (int steps)
{
    // Example: grid 16 gives step 0.0625. A note at 0.9375 nudged +1 reaches 1.0, past 0.96875,
    // and wraps to 0. A note at 0 nudged -1 reaches -0.0625 and wraps to 0.9375.
    const double step = 1.0 / (double) std::max (sequencer.grid, 1);

    for (int p : selection)
    {
        if (! isPosition (p))
            continue;

        auto& time = sequencer.steps[(size_t) p].time;
        double s = time.start + steps * step;

        // Past the last step wraps to the first, before the first to the last.
        if (s > 1.0 - step / 2.0)
            s = 0.0;
        if (s < -step / 2.0)
            s = 1.0 - step;
        s = std::max (s, 0.0);

        time.start = s;
        // The start is kept and the length is cut so the note ends on the pattern end.
        if (s + time.length > 1.0)
            time.length = std::max (1.0 - s, 0.0);
    }

    notesEdited ("Piano Roll");
}

void SeqController::transpose (int rows)
{
    if (selection.empty())
        return;

    for (int p : selection)
    {
        if (! isPosition (p))
            continue;

        auto& row = sequencer.steps[(size_t) p].event.noteNum;
        // A move of one row wraps: one above the highest row gives the lowest, and one below the
        // lowest gives the highest.
        row += rows;

        if (row > Pattern::highestRow)
            row = Pattern::lowestRow;
        else if (row < Pattern::lowestRow)
            row = Pattern::highestRow;
    }

    notesEdited ("Piano Roll");
}

//==============================================================================
SeqControllerOwner::SeqControllerOwner (State& s, juce::Component& o) : state (s), owner (o)
{
    listener = std::make_unique<AtomicListener<int32_t>> (state.livePatterns.getLiveSlots().current,
                                                          CallbackFunc ([this] { activeListner(); }), true);
}

void SeqControllerOwner::activeListner()
{
    const int last = (int) decltype (state.livePatterns)::numPatterns - 1;
    // The live index is held inside the pattern array before it is used.
    const int index = juce::jlimit (0, last, (int) state.livePatterns.getLiveSlots().current.load());

    // The old controller stays until its listeners have built on the new one: the piano roll
    // that uses it is destroyed during the notification and may still end its gesture on it.
    auto previous = std::move (controller);
    controller = std::make_unique<SeqController> (state.livePatterns[(size_t) index].sequencer, owner, state.ui);
    broadcaster.notify();
}

} // namespace Kelo::GUI::Plugins::OrvexArp
