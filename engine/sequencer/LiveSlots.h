#pragma once

#include "core/reflection/Reflector.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace Kelo::Sequencer
{
/** The switching record shared by the state, the editor and every published copy of the
    playback slots: which pattern plays, which waits for the next grid line, whether patterns
    play at all and the grid. Indices, enable and quantize are atomics; the message queue is
    guarded by a spin flag that either side holds only for a copy of at most 200 messages. */
struct LiveSlots
{
    static constexpr int32_t queueCapacity = 200;

    /** A new record whose last release happens on the message thread (the garbage collector
        keeps a reference). Message thread. */
    static std::shared_ptr<LiveSlots> create();

    /** Appends a message of up to 3 bytes for the pattern controller; refused (false) when
        the queue is full or the message longer. Any thread but the audio thread. */
    bool post (const juce::MidiMessage& message);

    /** Calls f with every queued message in order and empties the queue. Audio thread: the
        spin flag is held for the walk only; f must not allocate or lock. */
    template <typename F>
    void drain (F&& f)
    {
        while (queueLock.exchange (true, std::memory_order_acquire)) {}

        for (int32_t i = 0; i < queueCount; ++i)
            f (queue[(size_t) i]);

        queueCount = 0;
        queueLock.store (false, std::memory_order_release);
    }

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

    std::atomic<bool> queueLock { false };
    int32_t queueCount = 0;
    std::array<juce::MidiMessage, (size_t) queueCapacity> queue;
};

} // namespace Kelo::Sequencer
