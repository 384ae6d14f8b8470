#pragma once

#include "core/ranges/Span.h"

#include <cstdint>

namespace Kelo::Sequencer
{
/** Snaps a note (in fractions of the pattern) to a grid of `divisions` steps: the start to the
    nearest division inside the pattern, the end to the nearest division, a note keeping at
    least one division. With fewer than one division the note is left as it is. */
void snapToGrid (int32_t divisions, Ranges::Span<double>& note, bool snapStart, bool snapEnd);

} // namespace Kelo::Sequencer
