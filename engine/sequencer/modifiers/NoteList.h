#pragma once

#include "engine/sequencer/NoteEvent.h"
#include "engine/sequencer/PlayHead.h"
#include "engine/sequencer/modifiers/Base.h"
#include "engine/sequencer/modifiers/MusicalTime.h"

#include <memory>

namespace Kelo::Sequencer::Modifiers
{
/** Free notes with absolute times in beats over a musical time. A copy shares the play head. */
class NoteList : public Cloneable<Base, NoteList>
{
public:
    NoteList();

    /** Replaces out's entries with all notes (enabled or not), sets out to the list's length,
        trims to it (nothing when the length is 0) and appends the play-head segment. */
    void render (RenderOutput& out) const override;

    /** "Time", "Events". */
    void reflectFields (Reflector& r) override;

    MusicalTime time;
    TimedEvents events;
    std::shared_ptr<PlayHead> playHead;
};

} // namespace Kelo::Sequencer::Modifiers
