/*
 * Renders the events container, adds one play-head segment over the whole loop and sorts the
 * result.
 */
#include "engine/sequencer/modifiers/LoopFitter.h"

namespace Kelo::Sequencer::Modifiers
{
LoopFitter::LoopFitter()
{
    PlayHead::make (playHead);
}

void LoopFitter::render (RenderOutput& out) const
{
    events.render (out);
    out.segments.push_back ({ 0.0, events.loopTime.getLength(), playHead, true });
    sortAll (out);
}

void LoopFitter::reflectFields (Reflector& r)
{
    r.addChild ("Events", events);
}

} // namespace Kelo::Sequencer::Modifiers
