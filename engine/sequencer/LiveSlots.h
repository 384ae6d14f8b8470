#pragma once

#include "core/reflection/Reflector.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace Kelo::Sequencer
{
/** The switching record shared by the state, the editor and every published copy of the
    playback slots: which pattern plays, which waits for the next grid line, whether patterns
    play at all and the grid. Every field is an atomic. */
struct LiveSlots
{
    /** A new record whose last release happens on the message thread (the garbage collector
        keeps a reference). Message thread. */
    static std::shared_ptr<LiveSlots> create();

    /** "enable" and "quantize"; a stored grid that is not a finite length above 0 is refused
        and the grid kept. */
    void reflect (Reflector& r);

    /** Index of the pattern waiting for the next grid line, -1 when none. The editor shows it. */
    std::atomic<int32_t> queued { -1 };
    /** Index of the playing slot. */
    std::atomic<int32_t> current { 0 };
    /** Patterns play only while set. */
    std::atomic<bool> enable { true };
    /** The quantize grid in beats, written by the engine every block. */
    std::atomic<double> quantize { 4.0 };
};

} // namespace Kelo::Sequencer
