/*
 * Builds the fixed set of patterns, turns them into live playback slots, and saves and loads them
 * together with the transport settings and the active slot. The constructor makes the patterns.
 * rebuildSlots makes one new slot per pattern, points it at that pattern's sequencer, sets the
 * sequencer's duration, renders every slot with the current swing and then notifies listeners.
 * Loading in reflect never rebuilds the slots, so the owner must call rebuildSlots once its load
 * is done.
 */
#include "product/LivePatterns.h"

#include "engine/arp/Keyswitches.h"
#include "engine/sequencer/Swing.h"
#include "engine/sequencer/modifiers/ModRef.h"

#include <algorithm>

namespace Kelo::Sequencer
{
LiveState::LiveState()
{
    // getLiveSlots dereferences this pointer, so the switching record must exist from construction
    // on.
    slots.liveSlots = LiveSlots::create();
}
} // namespace Kelo::Sequencer

namespace Kelo::Audio::Plugins::OrvexArp
{
LivePatterns::LivePatterns()
{
    patterns.reserve (numPatterns);

    for (size_t i = 0; i < numPatterns; ++i)
    {
        auto pattern = std::make_unique<Pattern>();
        auto& seq = pattern->sequencer;
        seq.duration.time.bars = { Sequencer::Modifiers::Bar { 2, 4 } };
        // Mode 0 measures the duration in bars; rebuildSlots later switches to mode 1 with an
        // explicit duration.
        seq.duration.mode = 0;
        seq.length = 1.0;
        seq.grid = 4;
        // An empty piano roll: the sequencer's own placeholder step lies outside the rows the
        // editor offers, and every load would drop it.
        seq.steps.clear();
        patterns.push_back (std::move (pattern));
    }
}

void LivePatterns::triggerPattern (int32_t index)
{
    editorQueue.post (juce::MidiMessage::noteOn (1, keyswitchNoteFor (index), (juce::uint8) 64));
}

void LivePatterns::rebuildSlots()
{
    auto& slots = live.slots;
    slots.clearSlots();
    slots.slots.reserve (patterns.size());

    for (auto& pattern : patterns)
    {
        slots.addSlot();

        auto& seq = pattern->sequencer;
        // With 4 beats and grid 4, Multiply on gives a duration of 16 and Multiply off gives 4.
        seq.duration.duration = pattern->getBeats() * (pattern->multiply ? (double) seq.grid : 1.0);
        seq.duration.mode = 1;

        // The slot keeps the sequencer's address, which holds because each pattern sits behind a
        // unique_ptr and does not move when the vector changes.
        slots.slots.back().clip.mod = std::make_unique<Sequencer::Modifiers::ModRef> (&seq);
    }

    // The warp is computed once, so every slot renders with the same swing.
    const auto warp = Sequencer::SwingWarp::fromParameters (live.transport.swing.get(), live.transport.swingRef.get());

    for (auto& slot : slots.slots)
        slot.render (warp);

    // The slots broadcaster comes first, so the audio side gets the new slots before the editor is
    // told.
    live.broadcaster.notify();
    broadcaster.notify();
}

void LivePatterns::reflect (Reflector& r)
{
    if (auto* list = r.child ("Patterns"))
    {
        if (r.isLoading())
        {
            // Stored patterns go over the first ones; a shorter (or empty) list keeps the rest.
            const auto stored = (size_t) std::max (0, list->size());
            for (size_t i = 0; i < std::min (stored, patterns.size()); ++i)
                if (auto* element = list->child ((int) i))
                    patterns[i]->reflect (*element);
        }
        else
        {
            for (auto& pattern : patterns)
                if (auto* element = list->appendChild ("Pattern"))
                    pattern->reflect (*element);
        }
    }

    if (auto* c = r.child ("Sequencer"))
        reflectSequencer (*c);

    if (r.context.scope == 1)
    {
        auto& liveSlots = getLiveSlots();
        // On save the current index is what gets written; on load, the clamp below applies to
        // whatever addProperty leaves in active.
        int active = liveSlots.current.load();
        r.addProperty ("active", active);

        if (r.isLoading())
        {
            // A stored 9 becomes 7 and a stored -2 becomes 0.
            active = std::clamp (active, 0, (int) patterns.size() - 1);
            liveSlots.current.store (active);
            // Queuing the keyswitch note makes the audio thread switch to the restored pattern as
            // well.
            triggerPattern (active);
        }
    }

    if (r.isLoading())
        broadcaster.notify();
}

void LivePatterns::reflectSequencer (Reflector& r)
{
    auto& transport = live.transport;

    if (auto* t = r.child ("Transport"))
    {
        t->addChild ("BPM", transport.bpm);

        // Swing and SwingRef are read only when their child exists; otherwise the current values
        // stay.
        if (auto* swing = t->child ("Swing"))
            transport.swing.reflectValue (*swing);
        if (auto* swingRef = t->child ("SwingRef"))
            transport.swingRef.reflectValue (*swingRef);
    }

    // Outside scope 1 only the transport is reflected.
    if (r.context.scope != 1)
        return;

    if (auto* s = r.child ("Slots"))
    {
        // The slot contents are written for readers of the state, but never read back: every
        // load ends in a rebuild from the patterns, which replaces them.
        if (! r.isLoading())
        {
            if (auto* list = s->child ("Slots"))
                for (auto& slot : live.slots.slots)
                    if (auto* element = list->appendChild ("Slot"))
                        slot.reflect (*element);
        }

        s->addChild ("Live", getLiveSlots());
    }
}

} // namespace Kelo::Audio::Plugins::OrvexArp
