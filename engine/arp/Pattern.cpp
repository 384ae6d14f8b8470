/*
 * Copies, pastes and serialises a Pattern. copyFrom takes the fields one by one, pasting adds
 * notification, the update request and an undo step, and loading through reflect drops steps
 * outside the rows the piano roll keeps.
 */
#include "engine/arp/Pattern.h"

#include "core/Singleton.h"
#include "frame/undo/Undo.h"

#include <algorithm>

namespace Kelo::Audio::Plugins::OrvexArp
{
Pattern& Pattern::copyFrom (const Pattern& source)
{
    if (&source == this)
        return *this;

    time = source.time;
    multiply = source.multiply;

    auto& to = sequencer;
    const auto& from = source.sequencer;
    to.name = from.name;
    to.duration.duration = from.duration.duration;
    to.duration.time = from.duration.time;
    to.duration.mode = from.duration.mode;
    to.length = from.length;
    to.grid = from.grid;
    to.steps = from.steps;
    Sequencer::PlayHead::make (to.playHead);
    return *this;
}

Pattern& Pattern::getClipboard()
{
    // Singleton::get creates it under a spin flag and registers its deletion at shutdown.
    return *Singleton::get<Pattern>();
}

void Pattern::pasteFromClipboard (const juce::Component& origin, const CallbackFunc& requestUpdate)
{
    copyFrom (getClipboard());
    sequencer.broadcaster.notify();

    if (requestUpdate.func)
        requestUpdate.func();

    auto& undo = Undo::getInterface (origin);
    // The paste is already made by copyFrom; the transaction only marks the document changed under
    // the name "Paste".
    undo.beginTransaction();
    undo.setChanged();
    undo.endTransaction ("Paste");
}

void Pattern::reflect (Reflector& r)
{
    r.addChild ("Pattern", sequencer);
    r.addProperty ("Multiply", multiply);
    r.addChild ("Time", time);

    if (! r.isLoading())
        return;

    auto& steps = sequencer.steps;
    const auto before = steps.size();
    steps.erase (std::remove_if (steps.begin(), steps.end(),
                                 [] (const Sequencer::TimedEvent& e) {
                                     // Rows 58 to 69 survive; a step on note 57 or 70 is erased.
                                     return e.event.noteNum < lowestLoadedRow || e.event.noteNum > highestRow;
                                 }),
                 steps.end());

    // Notifies only when a step was dropped, so a load whose steps all lie in range sends no
    // notification from here.
    if (steps.size() != before)
        sequencer.broadcaster.notify();
}

} // namespace Kelo::Audio::Plugins::OrvexArp
