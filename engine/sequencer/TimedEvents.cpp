#include "engine/sequencer/NoteEvent.h"

#include <algorithm>

namespace Kelo::Sequencer
{
namespace
{
/** Cuts `later` so that it begins where `first` ends, when `first` starts no later and
    reaches past its start. A note wholly inside `first` collapses to length 0 at its end. */
void cutBehind (const Ranges::Span<double>& first, Ranges::Span<double>& later)
{
    if (! (first.start <= later.start && first.getEnd() > later.start))
        return;

    const double firstEnd = first.start + first.length;
    const double rest = (later.start + later.length) - firstEnd;

    if (rest < 0.0)
        later = { later.getEnd(), 0.0 };
    else
        later = { firstEnd, rest };
}
} // namespace

void TimedEvents::resolveOverlaps()
{
    auto& list = *this;

    for (size_t i = 0; i < list.size(); ++i)
    {
        for (size_t j = i + 1; j < list.size(); ++j)
        {
            if (list[i].event.noteNum != list[j].event.noteNum)
                continue;

            // Times are read afresh for every pair, so earlier cuts count.
            cutBehind (list[i].time, list[j].time);
            cutBehind (list[j].time, list[i].time);
        }
    }

    // Also drops lengths that are not numbers: they are not at least 0.001.
    erase (std::remove_if (begin(), end(), [] (const TimedEvent& e) { return ! (e.time.length >= 0.001); }),
           end());
}

} // namespace Kelo::Sequencer
