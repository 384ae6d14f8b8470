/*
 * Tests of the product's eight live patterns and of a single pattern. Triggering or loading a
 * pattern queues its keyswitch note for the editor, and that queue has a fixed capacity. Other
 * cases cover a new set's defaults, slot rebuilding and the order it notifies in, clipboard paste
 * with its undo step, and what JSON loading and saving keep. The reflector context decides what
 * travels: the host-state contexts { 1, 2 } and { 1, 3 } carry slots and the active index, while
 * the preset-file context { 0, 0 } leaves both out.
 */
#include "product/LivePatterns.h"

#include "tests/product/ProductStateSupport.h"
#include "tests/support/NotifyCounter.h"

#include <gtest/gtest.h>

using namespace Kelo;
using namespace Kelo::Test;
using Kelo::Audio::Plugins::OrvexArp::LivePatterns;
using Kelo::Audio::Plugins::OrvexArp::Pattern;

namespace
{
// Copies each message the drain hands over into its raw bytes, in queue order, so whole messages
// compare as byte vectors; draining empties the queue, as the capacity test shows with a size of 0
// afterwards.
std::vector<std::vector<uint8_t>> drained (Sequencer::MessageQueue& queue)
{
    std::vector<std::vector<uint8_t>> out;
    queue.drain ([&out] (const juce::MidiMessage& m) {
        out.emplace_back (m.getRawData(), m.getRawData() + m.getRawDataSize());
    });
    return out;
}
} // namespace

TEST (LivePatterns, TriggeringQueuesTheKeyswitchNoteOnChannelOneWithVelocity64)
{
    struct Case
    {
        int32_t index;
        uint8_t note;
    };
    // In range the notes are expected as 0→24, 1→26, 3→29 and 7→36; the indices 8, -1 and 1000 are
    // expected to queue 24, the same note as index 0.
    const Case cases[] = { { 0, 24 }, { 1, 26 }, { 3, 29 }, { 7, 36 }, { 8, 24 }, { -1, 24 }, { 1000, 24 } };

    LivePatterns live;
    for (const auto& c : cases)
        live.triggerPattern (c.index);

    const auto queued = drained (live.editorQueue);
    // One message per trigger, out-of-range indices included: nothing is dropped or merged below
    // the queue's capacity.
    ASSERT_EQ (queued.size(), std::size (cases));
    for (size_t i = 0; i < queued.size(); ++i)
        EXPECT_EQ (queued[i], (std::vector<uint8_t> { 0x90, cases[i].note, 0x40 })) << "index " << cases[i].index;
}

TEST (LivePatterns, TheQueueKeepsTwoHundredMessagesAndDropsTheRest)
{
    LivePatterns live;
    // 201 triggers go into a queue expected to hold 200, so the last one is dropped rather than
    // growing the queue.
    for (int i = 0; i < 201; ++i)
        live.triggerPattern (i % 8);

    EXPECT_EQ (live.editorQueue.size(), 200);
    EXPECT_EQ (drained (live.editorQueue).size(), 200u);
    EXPECT_EQ (live.editorQueue.size(), 0);
}

TEST (LivePatterns, ANewSetHasEightPatternsOfOneBarWithAHalfBarSequencer)
{
    LivePatterns live;
    ASSERT_EQ (live.patterns.size(), 8u);
    for (auto& p : live.patterns)
    {
        // Each default pattern is one 4/4 bar (4 beats) whose sequencer duration is 2 beats, half
        // the bar, in mode 0 with grid 4.
        EXPECT_DOUBLE_EQ (p->getBeats(), 4.0);
        EXPECT_FALSE (p->multiply);
        EXPECT_DOUBLE_EQ (p->sequencer.duration.time.getLength(), 2.0);
        EXPECT_EQ (p->sequencer.duration.mode, 0);
        EXPECT_DOUBLE_EQ (p->sequencer.length, 1.0);
        EXPECT_EQ (p->sequencer.grid, 4);
        EXPECT_TRUE (p->sequencer.steps.empty());
    }
    // Slots stay empty until rebuildSlots is called.
    EXPECT_EQ (live.live.slots.size(), 0u);
}

TEST (LivePatterns, RebuildingGivesEachSlotItsPatternsLength)
{
    struct Case
    {
        const char* name;
        std::vector<Sequencer::Modifiers::Bar> bars;
        bool multiply;
        int32_t grid;
        double beats;
    };
    // Worked beats: a 7/8 bar is 3.5 quarter beats; 3/4 plus 5/4 is 3 + 5 = 8; Multiply with grid
    // 16 gives 16 × 4 = 64; no bars gives 0.
    const Case cases[] = {
        { "one 4/4 bar", { { 4, 4 } }, false, 4, 4.0 },
        { "Multiply with grid 16", { { 4, 4 } }, true, 16, 64.0 },
        { "a 7/8 bar", { { 7, 8 } }, false, 4, 3.5 },
        { "two bars, 3/4 and 5/4", { { 3, 4 }, { 5, 4 } }, false, 1, 8.0 },
        { "no bars", {}, false, 4, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LivePatterns live;
        auto& p = live[2];
        p.time.bars = c.bars;
        p.multiply = c.multiply;
        p.sequencer.grid = c.grid;
        p.sequencer.steps = { step (0.0, 0.5, 64) };

        live.rebuildSlots();
        ASSERT_EQ (live.live.slots.size(), 8u);
        EXPECT_DOUBLE_EQ (p.sequencer.getLength(), c.beats);
        // Rebuilding switches the duration mode to 1; a zero-length pattern keeps slot length 0,
        // and its one step yields no cached event.
        EXPECT_EQ (p.sequencer.duration.mode, 1);
        EXPECT_DOUBLE_EQ (live.live.slots[2].length, c.beats > 0.0 ? c.beats : 0.0);
        EXPECT_EQ (live.live.slots[2].cache.events.size(), c.beats > 0.0 ? 1u : 0u);
    }
}

TEST (LivePatterns, RebuildingTwiceRebuildsAndNotifiesTheAudioSideThenTheEditor)
{
    LivePatterns live;
    std::vector<std::string> order;
    Events::Listener slotsListener, patternsListener;
    slotsListener.callback = CallbackFunc ([&] { order.push_back ("slots"); });
    patternsListener.callback = CallbackFunc ([&] { order.push_back ("patterns"); });
    live.live.broadcaster.add (slotsListener);
    live.broadcaster.add (patternsListener);

    // Each rebuild notifies the audio-side slots broadcaster before the editor's patterns
    // broadcaster, and a second rebuild notifies again instead of being skipped.
    live.rebuildSlots();
    live.rebuildSlots();
    EXPECT_EQ (live.live.slots.size(), 8u);
    EXPECT_EQ (order, (std::vector<std::string> { "slots", "patterns", "slots", "patterns" }));
}

TEST (Pattern, PasteCopiesEveryFieldGivesAFreshPlayHeadAndMakesOneUndoStep)
{
    auto& clipboard = Pattern::getClipboard();
    // The clipboard is one shared instance, which is why a copy from one LivePatterns can be
    // pasted into another.
    EXPECT_EQ (&clipboard, &Pattern::getClipboard());

    LivePatterns source;
    auto& from = source[1];
    from.time.bars = { { 3, 4 }, { 7, 8 } };
    from.multiply = true;
    from.sequencer.name = "Lead";
    from.sequencer.duration.duration = 6.5;
    from.sequencer.duration.mode = 1;
    from.sequencer.length = 0.75;
    from.sequencer.grid = 8;
    from.sequencer.steps = { step (0.0, 0.25, 60), step (0.5, 0.25, 67, 0.5f) };
    clipboard.copyFrom (from);

    // Into another instance: the clipboard belongs to the process.
    LivePatterns target;
    auto& to = target[5];
    // The origin sits inside an UndoHolderComponent, and the paste is expected to record exactly
    // one step through that holder: begin, changed, then end named "Paste".
    UndoHolderComponent holder;
    juce::Component origin;
    holder.addChildComponent (origin);

    NotifyCounter sequencerNotes (to.sequencer.broadcaster);

    int updates = 0;
    to.pasteFromClipboard (origin, CallbackFunc ([&] { ++updates; }));

    EXPECT_EQ (to.time.bars, from.time.bars);
    EXPECT_TRUE (to.multiply);
    EXPECT_EQ (to.sequencer.name, "Lead");
    EXPECT_DOUBLE_EQ (to.sequencer.duration.duration, 6.5);
    EXPECT_EQ (to.sequencer.duration.mode, 1);
    EXPECT_DOUBLE_EQ (to.sequencer.length, 0.75);
    EXPECT_EQ (to.sequencer.grid, 8);
    ASSERT_EQ (to.sequencer.steps.size(), 2u);
    EXPECT_EQ (to.sequencer.steps[1].event.noteNum, 67);
    // The play head is not copied: the target keeps its own, distinct from the source's and the
    // clipboard's.
    EXPECT_NE (to.sequencer.playHead, from.sequencer.playHead);
    EXPECT_NE (to.sequencer.playHead, clipboard.sequencer.playHead);
    EXPECT_EQ (sequencerNotes.count, 1);
    EXPECT_EQ (updates, 1);
    EXPECT_EQ (holder.undo.calls, (std::vector<std::string> { "begin", "changed", "end Paste" }));
}

TEST (Pattern, LoadingDropsStepsOutsideTheEditorsRowsAndSaysSo)
{
    Pattern stored;
    stored.multiply = true;
    stored.sequencer.grid = 2;
    // Of the stored notes 57, 58, 69 and 70, loading is expected to keep only 58 and 69; the notes
    // below and above that span are dropped.
    stored.sequencer.steps = { step (0.0, 0.1, 57), step (0.1, 0.1, 58), step (0.2, 0.1, 69), step (0.3, 0.1, 70) };
    const auto json = Json::save (stored);

    Pattern p;
    NotifyCounter notified (p.sequencer.broadcaster);
    Json::load (p, json);
    EXPECT_TRUE (p.multiply);
    EXPECT_EQ (p.sequencer.grid, 2);
    std::vector<int> rows;
    for (const auto& s : p.sequencer.steps)
        rows.push_back (s.event.noteNum);
    EXPECT_EQ (rows, (std::vector<int> { 58, 69 }));
    // Loading notifies the sequencer's listeners at least once, which is how the editor learns
    // that steps were dropped.
    EXPECT_GE (notified.count, 1);
}

TEST (LivePatterns, LoadingKeepsExactlyEightPatterns)
{
    auto listOf = [] (int n) {
        auto list = nlohmann::json::array();
        for (int i = 0; i < n; ++i)
            list.push_back ({ { "Multiply", true } });
        return list;
    };

    struct Case
    {
        const char* name;
        nlohmann::json patterns;
        int multiplied; // how many of the eight take the stored flag
    };
    // Five stored patterns set Multiply on five; ten stored set it on only eight; an empty list,
    // null or a string change nothing, and the count stays eight.
    const Case cases[] = {
        { "five stored: the first five are read, the rest kept", listOf (5), 5 },
        { "ten stored: eight read, the others ignored", listOf (10), 8 },
        { "an empty list keeps them all", nlohmann::json::array(), 0 },
        { "null keeps them all", nullptr, 0 },
        { "not a list keeps them all", "eight", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LivePatterns live;
        live.rebuildSlots();
        Json::load (live, { { "Patterns", c.patterns } }, { 1, 2 });

        ASSERT_EQ (live.patterns.size(), 8u);
        int multiplied = 0;
        for (auto& p : live.patterns)
            multiplied += p->multiply ? 1 : 0;
        EXPECT_EQ (multiplied, c.multiplied);
        // Slots built before the load are still eight afterwards.
        EXPECT_EQ (live.live.slots.size(), 8u);
    }
}

TEST (LivePatterns, LoadingTheCurrentPatternQueuesItsKeyswitchInHostPassesOnly)
{
    struct Case
    {
        const char* name;
        ReflectorContext context;
        nlohmann::json tree;
        int current;
        std::vector<uint8_t> note; // empty: nothing queued
    };
    // Host state { 1, 2 } and undo snapshot { 1, 3 } read "active" and queue its keyswitch: 99
    // clamps to 7 (note 36), -4 clamps to 0 (note 24), and a missing key queues the current
    // pattern, 0. The preset context { 0, 0 } ignores "active" and queues nothing.
    const Case cases[] = {
        { "host state with active 3", { 1, 2 }, { { "active", 3 } }, 3, { 29 } },
        { "undo snapshot without active queues the current one", { 1, 3 }, nlohmann::json::object(), 0, { 24 } },
        { "an index past the end is clamped to the last", { 1, 2 }, { { "active", 99 } }, 7, { 36 } },
        { "a negative index is clamped to the first", { 1, 2 }, { { "active", -4 } }, 0, { 24 } },
        { "a preset file neither reads active nor queues", { 0, 0 }, { { "active", 5 } }, 0, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LivePatterns live;
        Json::load (live, c.tree, c.context);
        EXPECT_EQ (live.getLiveSlots().current.load(), c.current);

        const auto queued = drained (live.editorQueue);
        if (c.note.empty())
            EXPECT_TRUE (queued.empty());
        else
            EXPECT_EQ (queued, (std::vector<std::vector<uint8_t>> { { 0x90, c.note[0], 0x40 } }));
    }
}

TEST (LivePatterns, APresetFileCarriesNoSlotsAndNoCurrentPattern)
{
    LivePatterns live;
    live.rebuildSlots();

    // A preset file omits "active" and the sequencer's "Slots" but still holds all eight patterns.
    const auto file = Json::save (live, { 0, 0 });
    EXPECT_FALSE (file.contains ("active"));
    ASSERT_TRUE (file.contains ("Sequencer"));
    EXPECT_FALSE (file["Sequencer"].contains ("Slots"));
    EXPECT_EQ (file["Patterns"].size(), 8u);

    // Host state adds the active index, the eight slots with live playing enabled, and the
    // transport's swing defaults of "0%" and "1/4".
    const auto host = Json::save (live, { 1, 2 });
    EXPECT_EQ (host["active"], 0);
    EXPECT_EQ (host["Sequencer"]["Slots"]["Slots"].size(), 8u);
    EXPECT_EQ (host["Sequencer"]["Slots"]["Live"]["enable"], true);
    EXPECT_EQ (host["Sequencer"]["Transport"]["Swing"]["Value"], "0%");
    EXPECT_EQ (host["Sequencer"]["Transport"]["SwingRef"]["Value"], "1/4");
}
