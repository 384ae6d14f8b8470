/*
 * Renders one clip placed in a parent. The clip's output is cut to the placement's length in the
 * clip's own time, then moved to the placement's start.
 */
#include "engine/sequencer/modifiers/TimedClip.h"

namespace Kelo::Sequencer::Modifiers
{
void TimedClip::render (RenderOutput& out) const
{
    RenderOutput placed;
    clip.render (placed);
    // Trims before shifting: with time {8, 4}, the clip's 0 to 4 survives and lands at 8 to 12.
    trimAll (placed, { 0.0, time.length });
    shiftAll (placed, time.start);
    appendAll (out, placed);
}

void TimedClip::reflectFields (Reflector& r)
{
    r.addChild ("Time", time);
    r.addChild ("Clip", clip);
}

} // namespace Kelo::Sequencer::Modifiers
