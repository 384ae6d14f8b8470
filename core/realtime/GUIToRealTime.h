#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

namespace Kelo
{
/** Publishes copies of a value from one writer thread (the message thread) to one reader
    thread (the audio thread) through a ring of slots, without locks.

    The writer fills the next slot after the newest one that the reader is not using, then
    publishes it as the newest. The reader announces the newest slot as the one it uses, then
    checks that the newest did not change meanwhile: a writer that lapped it may have started
    to fill that slot before the announcement was visible. Once the check holds, the writer
    stays out of the slot until the reader moves on, however many pushes follow.

    No dependency on JUCE, so the ring can be checked on its own under ThreadSanitizer. */
template <typename T, int numSlots = 5>
class GUIToRealTime
{
    static_assert (numSlots >= 3, "the writer needs a slot beside the newest and the one read");

public:
    /** Writer side: copies value into a free slot and publishes it as the newest. May
        allocate inside T's copy; message thread only. */
    void push (const T& value)
    {
        const int newest = latestIndex.load();
        int w = newest;

        do
            w = next (w);
        while (w == newest || w == readIndex.load());

        slots[(size_t) w] = value;
        latestIndex.exchange (w);
    }

    /** Reader side: the newest published slot, valid until the next read. Before the first
        push it is the last slot, holding a default-constructed value. No locks, no
        allocation. */
    const T& read()
    {
        for (;;)
        {
            const int newest = latestIndex.load();
            readIndex.exchange (newest);

            if (latestIndex.load() == newest)
                return slots[(size_t) newest];
        }
    }

    /** A function that pushes the value's content as it is at each call. */
    std::function<void()> getPushFunc (const T& value)
    {
        return [this, &value] { push (value); };
    }

    int getLatestIndex() const noexcept { return latestIndex.load(); }
    int getReadIndex() const noexcept { return readIndex.load(); }

    /** For tests: places the indices as if earlier pushes and reads had happened. */
    void setIndicesForTest (int latest, int read) noexcept
    {
        latestIndex.store (latest);
        readIndex.store (read);
    }

private:
    static int next (int i) noexcept { return i + 1 == numSlots ? 0 : i + 1; }

    std::atomic<int32_t> latestIndex { numSlots - 1 };
    std::atomic<int32_t> readIndex { -1 };
    std::array<T, (size_t) numSlots> slots {};
};

} // namespace Kelo
