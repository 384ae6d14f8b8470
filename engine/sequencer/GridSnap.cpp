/*
 * Snaps a note's start and/or end to a grid of 1/divisions. For example, with 4 divisions, a note
 * at 0.9 of length 0.2 snaps its start to 1.0, which is clamped to 0.75, and its end to 1.0. With
 * both ends snapped it becomes 0.75 to 1.0; with only the end snapped, its length becomes 0.1.
 */
#include "engine/sequencer/GridSnap.h"

#include <algorithm>
#include <cmath>

namespace Kelo::Sequencer
{
void snapToGrid (int32_t divisions, Ranges::Span<double>& note, bool snapStart, bool snapEnd)
{
    if (divisions < 1)
        return;

    const double g = 1.0 / (double) divisions;
    auto nearest = [g] (double x) { return std::round (x / g) * g; }; // halves away from zero

    double S = nearest (note.start);
    S = S < 0.0 ? 0.0 : std::min (S, 1.0 - g); // a note never starts on or after the end
    const double E = nearest (note.start + note.length);

    if (snapStart && snapEnd)
    {
        note.start = S;
        note.length = E > S ? E - S : g;
    }
    else if (snapEnd)
    {
        const double end = E > S ? E : S + g;
        note.length = std::max (end - note.start, 0.0);
    }
    else
    {
        note.start = S;
    }
}

} // namespace Kelo::Sequencer
