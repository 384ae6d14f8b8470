#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace Kelo::Sequencer
{
/** A queue of at most 200 short MIDI messages from the message thread to the audio thread.
    Both sides hold the spin flag only for an append or for the walk of a drain; messages of
    up to 3 bytes live inline in juce::MidiMessage, so neither side touches the heap. */
struct MessageQueue
{
    static constexpr int32_t queueCapacity = 200;

    /** Appends a message of up to 3 bytes; refused (false) when the queue is full or the
        message longer. Any thread but the audio thread. */
    bool post (const juce::MidiMessage& message)
    {
        return post (message, [] {});
    }

    template <typename F>
    bool post (const juce::MidiMessage& message, F&& beforePublishing)
    {
        if (message.getRawDataSize() > 3)
            return false;

        while (queueLock.exchange (true, std::memory_order_acquire)) {}

        const bool accepted = queueCount < queueCapacity;
        if (accepted)
            queue[(size_t) queueCount++] = message;
        beforePublishing();

        queueLock.store (false, std::memory_order_release);
        return accepted;
    }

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

    /** The number of waiting messages, for the editor and tests. */
    int32_t size()
    {
        while (queueLock.exchange (true, std::memory_order_acquire)) {}
        const auto n = queueCount;
        queueLock.store (false, std::memory_order_release);
        return n;
    }

    std::atomic<bool> queueLock { false };
    int32_t queueCount = 0;
    std::array<juce::MidiMessage, (size_t) queueCapacity> queue;
};

} // namespace Kelo::Sequencer
