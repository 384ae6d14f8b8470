/*
 * Stores and loads a note's pitch, velocity and channel, and an entry's enabled flag, time and
 * note.
 */
#include "engine/sequencer/NoteEvent.h"

namespace Kelo::Sequencer
{
void NoteEvent::reflect (Reflector& r)
{
    r.addProperty ("noteNum", noteNum);
    r.addProperty ("velocity", velocity);
    r.addProperty ("channel", channel);
}

void TimedEvent::reflect (Reflector& r)
{
    r.addProperty ("enabled", enabled);
    r.addChild ("Time", time);
    r.addChild ("Event", event);
}

} // namespace Kelo::Sequencer
