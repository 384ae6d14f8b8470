/*
 * Renders a free note list over its musical time's length. Every stored event is copied, trimmed
 * to that length and joined by one play-head segment spanning it. Serialisation reflects the time,
 * then the events.
 */
#include "engine/sequencer/modifiers/NoteList.h"

namespace Kelo::Sequencer::Modifiers
{
NoteList::NoteList()
{
    PlayHead::make (playHead);
}

void NoteList::render (RenderOutput& out) const
{
    const double L = time.getLength();

    // Overwrites whatever out held, unlike renderers that append.
    out.events.assign (events.begin(), events.end());
    out.start = 0.0;
    out.length = L;
    trimAll (out, { 0.0, L });
    out.segments.push_back ({ 0.0, L, playHead, true });
}

void NoteList::reflectFields (Reflector& r)
{
    r.addChild ("Time", time);

    ChildContainerSerializer<TimedEvents> list (events, "Event");
    r.addChild ("Events", list);
}

} // namespace Kelo::Sequencer::Modifiers
