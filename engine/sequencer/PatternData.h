#pragma once

#include <cstdint>

namespace Kelo::Sequencer
{
/** A switch marker: the object of the marker segments that a render output carries in its
    note segments. Touched by the audio thread only. */
struct PatternData
{
    /** The slot a pending quantized switch goes to. */
    int32_t slot = 0;
    /** False while a switch is armed; true once it happened or was cancelled. */
    bool fired = false;
};

} // namespace Kelo::Sequencer
