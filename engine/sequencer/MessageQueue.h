#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace Kelo::Sequencer
{
/** A queue of at most 200 short MIDI messages from the message thread to the audio thread: a
    single-producer single-consumer ring. The audio thread never waits: a drain takes what was
    published before it looked, and a message whose post is still under way (the message
    thread pre-empted in the middle of it) waits for the next block. A message is published
    by one release store of the write count, after it is written; the read count hands its
    place back the same way. Posters take a lock of their own, so a second posting thread is
    safe too; the audio thread never takes it.

    Messages of up to 3 bytes live inline in juce::MidiMessage, so neither side touches the
    heap. */
class MessageQueue
{
public:
    static constexpr int32_t queueCapacity = 200;

    /** Appends a message of up to 3 bytes; refused (false) when the queue is full or the
        message longer. Any thread but the audio thread. */
    bool post (const juce::MidiMessage& message)
    {
        return post (message, [] {});
    }

    /** As post; beforePublishing runs once the message is written and before the audio
        thread can see it (tests hold a post there). */
    template <typename F>
    bool post (const juce::MidiMessage& message, F&& beforePublishing)
    {
        if (message.getRawDataSize() > 3)
            return false;

        const std::lock_guard<std::mutex> posting (postLock);
        const auto end = written.load (std::memory_order_relaxed);

        if (end - read.load (std::memory_order_acquire) >= (uint64_t) queueCapacity)
            return false;

        queue[(size_t) (end % queueCapacity)] = message;
        beforePublishing();
        written.store (end + 1, std::memory_order_release);
        return true;
    }

    /** Calls f with every published message in order and hands their places back. Audio
        thread: wait-free; f must not allocate or lock. */
    template <typename F>
    void drain (F&& f)
    {
        const auto begin = read.load (std::memory_order_relaxed);
        const auto end = written.load (std::memory_order_acquire);

        for (auto i = begin; i != end; ++i)
            f (queue[(size_t) (i % queueCapacity)]);

        read.store (end, std::memory_order_release);
    }

    /** The number of waiting messages, for the editor and tests. */
    int32_t size() const noexcept
    {
        const auto r = read.load (std::memory_order_acquire);
        return (int32_t) (written.load (std::memory_order_acquire) - r);
    }

private:
    std::mutex postLock;
    /** Messages ever published and ever taken: 64-bit, so they never wrap. */
    std::atomic<uint64_t> written { 0 };
    std::atomic<uint64_t> read { 0 };
    std::array<juce::MidiMessage, (size_t) queueCapacity> queue;
};

} // namespace Kelo::Sequencer
