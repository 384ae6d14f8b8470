#include "engine/sequencer/PlaybackSlot.h"

#include "engine/sequencer/modifiers/TimedClip.h"

#include <type_traits>

namespace Kelo::Sequencer
{
// Growing the slot list moves slots; a throwing move would make it copy (and clone) them.
static_assert (std::is_nothrow_move_constructible_v<PlaybackSlot>);
static_assert (std::is_nothrow_move_constructible_v<Modifiers::TimedClip>);

void PlaybackSlot::render (const SwingWarp& warp)
{
    if (! playing)
    {
        cache.clearLists();
        return;
    }

    Modifiers::RenderOutput out;
    clip.render (out);

    if (! Modifiers::isPlayableLength (out.length))
    {
        // Looping over a timeline of no length would never advance.
        out.clear();
    }
    else
    {
        swingWarp (warp, out);

        // The player handles entries in list order, each start before its end; ordered by
        // start, then end, a note that ends where the next on its row begins is ended first.
        Modifiers::sortForPlayback (out);
    }

    cache = std::move (out);
    length = cache.length;
}

void PlaybackSlot::reflect (Reflector& r)
{
    r.addChild ("Clip", clip);
    r.addProperty ("playing", playing);
    r.addProperty ("looping", looping);
}

void PlaybackSlots::addSlot()
{
    slots.emplace_back();
}

void PlaybackSlots::clearSlots()
{
    std::vector<PlaybackSlot>().swap (slots);
}

} // namespace Kelo::Sequencer
