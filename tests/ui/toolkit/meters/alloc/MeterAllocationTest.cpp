/*
 * Checks that a meter reader's ticks allocate no memory once its listener is in place, across
 * rises, glides and steady levels, while notes still go out.
 */
#include "ui/toolkit/meters/Meters.h"

#include "tests/frame/midi/alloc/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace Kelo;
using namespace Kelo::GUI::Visualizers;

TEST (MeterReader, TicksAllocateNothing)
{
    std::atomic<int32_t> readers { 0 };
    std::atomic<float> level { 0.0f };
    MeterReader reader ({ readers, level });
    int notes = 0;
    Events::Listener listener;
    listener.callback = CallbackFunc ([&] { ++notes; });
    reader.broadcaster.add (listener);
    level = 1.0f;
    // The first tick only reads the new level, so this second tick is the first change shown.
    reader.tick();
    reader.tick(); // the first change shown: the broadcaster takes the new listener in
    ASSERT_EQ (notes, 1);

    Kelo::Test::Allocations::Scope scope;
    // Five levels times 25 ticks make 125 ticks. Glides change the shown value on many of them, so
    // more than 20 notes show that the broadcast path ran inside the counted scope.
    const float levels[] = { 1.0f, 0.0f, 0.5f, 0.125f, 0.0f };
    for (float l : levels)
    {
        level = l;
        for (int i = 0; i < 25; ++i)
            reader.tick();
    }

    EXPECT_GT (notes, 20);
    EXPECT_EQ (scope.allocations(), 0);
}
