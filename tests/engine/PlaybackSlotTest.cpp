/*
 * Tests PlaybackSlot, which renders its clip into a cache through a SwingWarp. It covers a new
 * slot's defaults, a cache equal to the clip's own output when there is no swing, and re-rendering
 * that adds nothing. It also covers a paused slot keeping its lengths, timelines without a usable
 * length rendering silence, and copies sharing cached play heads. The last test adds and clears
 * slots in PlaybackSlots.
 */
#include "RenderExpect.h"

#include "engine/sequencer/PlaybackSlot.h"
#include "engine/sequencer/modifiers/Empty.h"
#include "engine/sequencer/modifiers/ModRef.h"
#include "engine/sequencer/modifiers/NoteList.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace Kelo;
using namespace Kelo::Sequencer;
using namespace Kelo::Sequencer::Modifiers;

namespace
{
// A default-built warp, used as the no-swing reference.
const SwingWarp straight;

/** A slot referring to a 4-beat pattern with two notes. */
struct SlotOverPattern
{
    // The slot only refers to the pattern through ModRef. Members are destroyed in reverse order,
    // so pattern, declared first, outlives slot.
    SlotOverPattern()
    {
        // On 4 beats these steps sound at beats 0 and 2.
        Check::setSteps (pattern, 4.0, { Check::step (0.0, 0.25, 60), Check::step (0.5, 0.125, 62) });
        slot.clip.mod = std::make_unique<ModRef> (&pattern);
    }

    StepPulseSequencer pattern;
    PlaybackSlot slot;
};
} // namespace

TEST (PlaybackSlot, NewSlotRendersEmptyWithLengthZero)
{
    PlaybackSlot slot;
    EXPECT_TRUE (slot.playing);
    EXPECT_TRUE (slot.looping);
    // A new slot reports length 4 until its first render; rendering its Empty clip sets the length
    // to 0.
    EXPECT_DOUBLE_EQ (slot.length, 4.0);
    ASSERT_NE (dynamic_cast<Empty*> (slot.clip.mod.get()), nullptr);

    slot.render (straight);
    EXPECT_DOUBLE_EQ (slot.cache.length, 0.0);
    EXPECT_DOUBLE_EQ (slot.length, 0.0);
    EXPECT_TRUE (slot.cache.events.empty());
    EXPECT_TRUE (slot.cache.segments.empty());
}

TEST (PlaybackSlot, WithoutSwingCacheEqualsTheClipsOutputAndRenderingAgainAddsNothing)
{
    SlotOverPattern f;
    RenderOutput direct;
    f.slot.clip.render (direct);

    f.slot.render (straight);
    // A second render must give the same event count as one direct render, so rendering replaces
    // the cache rather than appending.
    f.slot.render (straight);
    ASSERT_EQ (f.slot.cache.events.size(), direct.events.size());
    for (size_t i = 0; i < direct.events.size(); ++i)
    {
        EXPECT_EQ (f.slot.cache.events[i].time, direct.events[i].time);
        EXPECT_EQ (f.slot.cache.events[i].event.noteNum, direct.events[i].event.noteNum);
    }
    ASSERT_EQ (f.slot.cache.segments.size(), 1u);
    EXPECT_EQ (f.slot.cache.segments[0].object, f.pattern.playHead);
    EXPECT_DOUBLE_EQ (f.slot.length, 4.0);
}

TEST (PlaybackSlot, SlotThatDoesNotPlayKeepsItsLengthsButNothingElse)
{
    SlotOverPattern f;
    f.pattern.duration.duration = 3.0;
    f.slot.render (straight);
    ASSERT_DOUBLE_EQ (f.slot.length, 3.0);

    // Once the slot stops playing, a render keeps the old length of 3 even though the pattern now
    // lasts 8, and it empties the cache.
    f.slot.playing = false;
    f.pattern.duration.duration = 8.0;
    f.slot.render (straight);
    EXPECT_DOUBLE_EQ (f.slot.length, 3.0);
    EXPECT_DOUBLE_EQ (f.slot.cache.length, 3.0);
    EXPECT_TRUE (f.slot.cache.events.empty());
    EXPECT_TRUE (f.slot.cache.segments.empty());
    // A count of 2 shows that the emptied cache segments no longer hold a reference to the play
    // head.
    EXPECT_EQ (f.pattern.playHead.use_count(), 2); // the cache let go of it
}

TEST (PlaybackSlot, TimelinesOfNoLengthRenderSilence)
{
    struct Case
    {
        const char* what;
        std::function<OwningPointer<Base>()> make;
    };

    const Case cases[] = {
        { "note list without bars",
          [] {
              auto list = std::make_unique<NoteList>();
              list->time.bars.clear();
              list->events = { Check::step (0.0, 1.0), Check::step (5.0, 1.0) };
              return OwningPointer<Base> (std::move (list));
          } },
        { "pattern whose bar has denominator 0",
          [] {
              auto s = std::make_unique<StepPulseSequencer>();
              s->steps = { Check::step (0.0, 0.5) };
              // Mode 0 takes its length from the bars, so a denominator of 0 is the case under
              // test.
              s->duration.mode = 0;
              s->duration.time.bars = { { 4, 0 } };
              return OwningPointer<Base> (std::move (s));
          } },
        { "pattern of infinite length",
          [] {
              auto s = std::make_unique<StepPulseSequencer>();
              s->steps = { Check::step (0.0, 0.5) };
              s->duration.duration = std::numeric_limits<double>::infinity();
              return OwningPointer<Base> (std::move (s));
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PlaybackSlot slot;
        slot.clip.mod = c.make();
        // A non-default warp, to show that silence does not depend on swing.
        slot.render ({ 0.75, 1.0 });
        EXPECT_DOUBLE_EQ (slot.length, 0.0);
        EXPECT_DOUBLE_EQ (slot.cache.length, 0.0);
        EXPECT_TRUE (slot.cache.events.empty());
        EXPECT_TRUE (slot.cache.segments.empty());
    }
}

TEST (PlaybackSlot, CopyClonesTheChildAndSharesCachedPlayHeads)
{
    SlotOverPattern f;
    f.slot.render (straight);
    f.slot.looping = false;

    PlaybackSlot copy (f.slot);
    auto* ref = dynamic_cast<ModRef*> (copy.clip.mod.get());
    ASSERT_NE (ref, nullptr);
    EXPECT_NE (copy.clip.mod.get(), f.slot.clip.mod.get());
    // The copy's ModRef is a new object but still targets the same pattern.
    EXPECT_EQ (ref->target, &f.pattern);
    EXPECT_FALSE (copy.looping);
    EXPECT_DOUBLE_EQ (copy.length, 4.0);
    ASSERT_EQ (copy.cache.segments.size(), 1u);
    // The cached segment copied into the new slot still points at the pattern's play head.
    EXPECT_EQ (copy.cache.segments[0].object, f.pattern.playHead);
    EXPECT_EQ (copy.cache.events.size(), 2u);
}

TEST (PlaybackSlots, AddAndClearSlots)
{
    PlaybackSlots slots;
    for (int i = 0; i < 8; ++i)
        slots.addSlot();
    ASSERT_EQ (slots.size(), 8u);
    EXPECT_NE (dynamic_cast<Empty*> (slots[7].clip.mod.get()), nullptr);

    slots.clearSlots();
    EXPECT_EQ (slots.size(), 0u);
    // clearSlots releases the vector's storage as well as its elements.
    EXPECT_EQ (slots.slots.capacity(), 0u);
}
