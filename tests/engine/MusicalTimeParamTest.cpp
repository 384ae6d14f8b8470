/*
 * Tests for bar parameters: DenumParam picks one of four denominators from a normalised value,
 * NumParam and MusicalTimeParam map normalised values linearly to integer ranges, and BarParams
 * ties such parameters to one bar of a MusicalTime. RecordedTime captures each onBarChange call
 * and the order in which barBroadcaster and changedBroadcaster fire, so tests can check that a
 * change is reported with its index, old and new bar before both broadcasts. The last test shows
 * that editing the loop bar of an EventsContainer resizes its step sequencers.
 */
#include "engine/sequencer/modifiers/EventsContainer.h"
#include "engine/sequencer/modifiers/MusicalTimeParam.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Kelo;
using namespace Kelo::Sequencer::Modifiers;

namespace
{
struct BarChange
{
    int32_t index;
    Bar previous;
    Bar next;
};

/** A time with two bars whose changes are recorded. */
struct RecordedTime
{
    RecordedTime()
    {
        time.bars = { { 4, 4 }, { 4, 4 } };
        // These callbacks capture this, so a RecordedTime must stay where it was built; copying or
        // moving it would leave them pointing at the old object.
        time.onBarChange = [this] (int32_t i, Bar p, Bar n) { changes.push_back ({ i, p, n }); };
        barListener.callback = [this] { order.push_back ("bar"); };
        changedListener.callback = [this] { order.push_back ("changed"); };
        time.barBroadcaster.add (barListener);
        time.changedBroadcaster.add (changedListener);
    }

    MusicalTime time;
    std::vector<BarChange> changes;
    std::vector<std::string> order;
    Events::Listener barListener;
    Events::Listener changedListener;
};
} // namespace

TEST (DenumParam, NormalisedValuesPickTheFourChoices)
{
    const float in[] = { 0.0f, 0.3f, 0.34f, 0.5f, 0.75f, 0.99f, 1.0f, -2.0f, 7.0f };
    // The results match taking the whole part of value × 3, limited to 0..3, as an index into 16,
    // 8, 4, 2: 0.5 × 3 = 1.5 gives 8, 0.75 gives 4, and -2 and 7 land on the ends.
    const int32_t out[] = { 16, 16, 8, 8, 4, 4, 2, 16, 2 };

    for (size_t i = 0; i < std::size (in); ++i)
    {
        Bar bar { 4, 4 };
        DenumParam p (bar.denum, [] {});
        p.setValueNotifyingHost (in[i]);
        EXPECT_EQ (bar.denum, out[i]) << in[i];
    }

    const int32_t denums[] = { 2, 4, 8, 16, 6 };
    // Reading back, 2, 4, 8 and 16 map to 1, 2/3, 1/3 and 0; a 6 is not a choice and reads 0,
    // though its text and plain value still show 6.
    const float values[] = { 1.0f, 2.0f / 3.0f, 1.0f / 3.0f, 0.0f, 0.0f };
    for (size_t i = 0; i < std::size (denums); ++i)
    {
        Bar bar { 4, denums[i] };
        DenumParam p (bar.denum, [] {});
        EXPECT_FLOAT_EQ (p.getValue(), values[i]) << denums[i];
        EXPECT_EQ (p.getCurrentText(), juce::String (denums[i]));
        EXPECT_FLOAT_EQ (p.getPlainValue(), (float) denums[i]);
    }

    Bar bar;
    DenumParam p (bar.denum, [] {});
    // The default 0.75 lands on index 2, so applying it gives a denominator of 4.
    EXPECT_FLOAT_EQ (p.getDefaultValue(), 0.75f);
    p.setValueNotifyingHost (p.getDefaultValue());
    EXPECT_EQ (bar.denum, 4);
}

TEST (NumParam, MapsOneToThirtyTwoAndStoresWhatItIsGiven)
{
    Bar bar { 4, 4 };
    int calls = 0;
    NumParam p (bar.num, [&calls] { ++calls; });

    // The value is (num - 1) / 31, so the 4 of a 4/4 bar reads 3/31.
    EXPECT_FLOAT_EQ (p.getValue(), 3.0f / 31.0f);
    EXPECT_FLOAT_EQ (p.getDefaultValue(), 3.0f / 31.0f);
    EXPECT_TRUE (p.isDiscrete());

    // Each of the three host writes calls the change callback once; 1.0 gives 1 + 31 = 32 and -1.0
    // is limited to 1.
    p.setValueNotifyingHost (1.0f);
    EXPECT_EQ (bar.num, 32);
    p.setValueNotifyingHost (0.5f);
    EXPECT_EQ (bar.num, 16); // 1 + 15.5, cut towards zero
    p.setValueNotifyingHost (-1.0f);
    EXPECT_EQ (bar.num, 1);
    EXPECT_EQ (calls, 3);

    p.set (40); // neither wrapped nor limited
    EXPECT_EQ (bar.num, 40);
    // A stored value above the range reads back as the top of the normalised range.
    EXPECT_FLOAT_EQ (p.getValue(), 1.0f);
    EXPECT_EQ (p.getCurrentText(), "40");
}

TEST (MusicalTimeParam, BaseRangeIsZeroToSixteen)
{
    int32_t value = 3;
    MusicalTimeParam p (value, [] {});
    // The range 0 to 16 makes 3 read as 3/16 and 1.0 write 16.
    EXPECT_FLOAT_EQ (p.getValue(), 3.0f / 16.0f);
    p.setValueNotifyingHost (1.0f);
    EXPECT_EQ (value, 16);
}

TEST (BarParams, ChangesReportIndexPreviousAndNewBarAfterNotifying)
{
    RecordedTime r;
    BarParams params (r.time, r.time.bars[1]);

    params.num->set (4); // unchanged: nothing happens
    EXPECT_TRUE (r.changes.empty());
    EXPECT_TRUE (r.order.empty());

    // 2/31 maps to 1 + 2 = 3; the change is recorded with index 1 and the old 4/4 before the bar
    // and changed broadcasts fire, in that order.
    params.num->setValueNotifyingHost (2.0f / 31.0f); // 3
    ASSERT_EQ (r.changes.size(), 1u);
    EXPECT_EQ (r.changes[0].index, 1);
    EXPECT_EQ (r.changes[0].previous, (Bar { 4, 4 }));
    EXPECT_EQ (r.changes[0].next, (Bar { 3, 4 }));
    EXPECT_EQ (r.order, (std::vector<std::string> { "bar", "changed" }));

    params.denum->setValueNotifyingHost (0.5f); // 8
    ASSERT_EQ (r.changes.size(), 2u);
    EXPECT_EQ (r.changes[1].previous, (Bar { 3, 4 }));
    EXPECT_EQ (r.changes[1].next, (Bar { 3, 8 }));
    // The first 4/4 bar adds 4 beats and the edited 3/8 bar adds 3 × 4 / 8 = 1.5.
    EXPECT_DOUBLE_EQ (r.time.getLength(), 4.0 + 1.5);
}

TEST (BarParams, BarOutsideTheTimeReportsIndexMinusOne)
{
    RecordedTime r;
    Bar loose { 4, 4 };
    // A bar not found in the time's bars is still reported, with index -1.
    BarParams params (r.time, loose);
    params.num->set (5);
    ASSERT_EQ (r.changes.size(), 1u);
    EXPECT_EQ (r.changes[0].index, -1);
}

TEST (BarParams, EditingALoopBarRebuildsTheContainersSequencers)
{
    EventsContainer container;
    auto steps = std::make_unique<TimedSteps>();
    for (int i = 0; i < 4; ++i)
        steps->sequences.push_back (std::make_unique<StepPulseSequencer>());
    container.sequences.push_back (std::move (steps));

    BarParams params (container.loopTime, container.loopTime.bars[0]);
    // 4/31 maps to a numerator of 5; the container then holds one sequencer per numerator beat,
    // each 4 / denum beats long, so five of length 1.0, and after 5/8 five of length 0.5.
    params.num->setValueNotifyingHost (4.0f / 31.0f); // 5/4

    auto& list = container.sequences[0]->sequences;
    ASSERT_EQ (list.size(), 5u);
    for (auto& s : list)
        EXPECT_DOUBLE_EQ (s->getLength(), 1.0);

    params.denum->setValueNotifyingHost (0.5f); // 5/8
    ASSERT_EQ (list.size(), 5u);
    for (auto& s : list)
        EXPECT_DOUBLE_EQ (s->getLength(), 0.5);
}
