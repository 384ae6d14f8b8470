/*
 * Renders a pattern by letting each placed clip append its output. It then sets the pattern's own
 * length, adds its play-head segment, sorts and trims everything to that length.
 */
#include "engine/sequencer/modifiers/Pattern.h"

namespace Kelo::Sequencer::Modifiers
{
Pattern::Pattern()
{
    PlayHead::make (playHead);
}

void Pattern::render (RenderOutput& out) const
{
    // Clips append to out as it is given; nothing is cleared here.
    for (const auto& clip : clips)
        clip.render (out);

    const double L = time.getLength();
    out.start = 0.0;
    out.length = L;
    out.segments.push_back ({ 0.0, L, playHead, true });
    sortAll (out);
    trimAll (out, { 0.0, L });
}

void Pattern::reflectFields (Reflector& r)
{
    ChildContainerSerializer<std::vector<TimedClip>> list (clips, "TimedClip");
    r.addChild ("Clips", list);
    r.addChild ("Time", time);
}

} // namespace Kelo::Sequencer::Modifiers
