#include "core/realtime/GUIToRealTime.h"
#include "core/realtime/GarbageCollector.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Kelo::GUIToRealTime;
using Kelo::Events::GarbageCollector;

namespace
{
struct Tracked
{
    explicit Tracked (bool& flag) : freed (flag) {}
    ~Tracked() { freed = true; }
    bool& freed;
};
} // namespace

TEST (GarbageCollector, FreesAnObjectOnlyOnceEveryOtherOwnerLetItGo)
{
    GarbageCollector gc;
    bool freed = false;
    auto owner = std::make_shared<Tracked> (freed);
    auto audioCopy = owner;
    gc.add (owner);

    gc.collect();
    EXPECT_EQ (gc.getNumHolders(), 1u);

    owner.reset();
    gc.collect();
    EXPECT_FALSE (freed); // the audio thread still holds it

    audioCopy.reset(); // the audio thread's drop is not the last one
    EXPECT_FALSE (freed);
    gc.collect();
    EXPECT_TRUE (freed);
    EXPECT_EQ (gc.getNumHolders(), 0u);
}

TEST (GarbageCollector, EmptyHolderGoesAtTheNextSweepAndOthersKeepTheirPlace)
{
    GarbageCollector gc;
    gc.add (std::shared_ptr<int>());
    auto kept = std::make_shared<int> (1);
    gc.add (kept);
    gc.collect();
    EXPECT_EQ (gc.getNumHolders(), 1u);
}

TEST (GUIToRealTime, ReaderBeforeAnyPushSeesADefaultValueInTheLastSlot)
{
    GUIToRealTime<int> ring;
    EXPECT_EQ (ring.read(), 0);
    EXPECT_EQ (ring.getReadIndex(), 4);
}

TEST (GUIToRealTime, ReaderGetsTheNewestOfSeveralPushes)
{
    GUIToRealTime<std::vector<int>> ring;
    ring.push ({ 1 });
    ring.push ({ 2 });
    ring.push ({ 3 });
    EXPECT_EQ (ring.read(), std::vector<int> { 3 });
    EXPECT_EQ (&ring.read(), &ring.read()); // no push between: the same slot
}

TEST (GUIToRealTime, WriterSkipsTheNewestAndTheSlotInUse)
{
    struct Case
    {
        int latest, read; // indices before the push
        int written;      // slot the push fills and publishes
    };
    const Case cases[] = {
        { 4, -1, 0 }, // first push, nothing read yet
        { 0, 1, 2 },  // the reader holds the next slot
        { 0, 0, 1 },  // the reader holds the newest
        { 3, 4, 0 },  // skips the slot in use while wrapping
        { 4, 0, 1 },  // wraps and skips slot 0
    };

    for (const auto& c : cases)
    {
        GUIToRealTime<int> ring;
        ring.setIndicesForTest (c.latest, c.read);
        ring.push (7);
        EXPECT_EQ (ring.getLatestIndex(), c.written) << c.latest << "/" << c.read;
        EXPECT_EQ (ring.read(), 7) << "the reader must get the pushed value at once";
        EXPECT_EQ (ring.getReadIndex(), c.written);
    }
}

TEST (GUIToRealTime, PushFuncPushesTheValueAsItIsAtEachCall)
{
    GUIToRealTime<int> ring;
    int value = 1;
    auto push = ring.getPushFunc (value);
    value = 5;
    push();
    EXPECT_EQ (ring.read(), 5);
}
