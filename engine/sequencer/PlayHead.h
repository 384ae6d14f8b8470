#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace Kelo::Sequencer
{
/** Shared play position of one rendered pattern. Written by the slot player on the audio
    thread, read by the editor on the message thread; both fields are atomics. */
struct PlayHead
{
    /** 1 = not being played; the player's other states are 0 (playing). */
    std::atomic<int32_t> state { 1 };
    std::atomic<double> position { 0.0 };

    /** Puts a new play head into owner (dropping owner's previous one) and hands a reference
        to the garbage collector, so the last release happens on the message thread even when
        an audio-thread copy of a render output held it last. Message thread. */
    static void make (std::shared_ptr<PlayHead>& owner);
};

} // namespace Kelo::Sequencer
