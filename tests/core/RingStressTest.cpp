// Two threads hammer the ring: the reader must never see a slot the writer is filling.
// Built twice: in the normal test binary and, when the compiler supports it, on its own under
// ThreadSanitizer, which reports any overlap of a slot write with a slot read.
#include "core/realtime/GUIToRealTime.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

namespace
{
/** A slot value whose fields must agree; a torn read shows as a mismatch. */
struct Frame
{
    std::array<int64_t, 32> words {};

    void fill (int64_t v)
    {
        for (auto& w : words)
            w = v;
    }

    bool consistent() const
    {
        for (auto w : words)
            if (w != words[0])
                return false;
        return true;
    }
};
} // namespace

TEST (GUIToRealTimeStress, ReaderNeverSeesATornSlotAndValuesNeverGoBack)
{
    Kelo::GUIToRealTime<Frame> ring;
    std::atomic<bool> stop { false };
    std::atomic<int64_t> torn { 0 }, backwards { 0 };

    constexpr int64_t pushes = 200000;

    std::thread reader ([&] {
        int64_t last = 0;
        while (! stop.load())
        {
            const auto& f = ring.read();
            // Read the slot twice over, slowly, to widen the window for a lapping writer.
            for (int pass = 0; pass < 2; ++pass)
                if (! f.consistent())
                    ++torn;
            if (f.words[0] < last)
                ++backwards;
            last = f.words[0];
        }
    });

    Frame frame;
    for (int64_t i = 1; i <= pushes; ++i)
    {
        frame.fill (i);
        ring.push (frame);
    }
    stop = true;
    reader.join();

    EXPECT_EQ (torn.load(), 0);
    EXPECT_EQ (backwards.load(), 0);
    EXPECT_EQ (ring.read().words[0], pushes);
}
