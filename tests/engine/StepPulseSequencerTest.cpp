/*
 * Tests how a StepPulseSequencer renders: each step's start and length are fractions of the
 * sequencer's length in beats, and they are scaled onto it. The length comes from duration mode 1
 * as a plain beat count, or from the duration's bars in mode 0. A length that is zero, negative or
 * not finite renders nothing. Even layout and deep cloning are checked as well.
 */
#include "RenderExpect.h"

#include "engine/sequencer/modifiers/StepPulseSequencer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Kelo;
using namespace Kelo::Sequencer;
using namespace Kelo::Sequencer::Modifiers;

// A disabled step still gives a one-beat segment that carries the play head, even though it gives
// no events. Compare an empty step list, which gives no segment at all.
TEST (StepPulseSequencer, NewSequencerHoldsOneDisabledStepAndRendersOneBeatWithPlayHead)
{
    StepPulseSequencer s;
    ASSERT_EQ (s.steps.size(), 1u);
    EXPECT_FALSE (s.steps[0].enabled);
    EXPECT_EQ (s.steps[0].event.noteNum, 36);
    EXPECT_DOUBLE_EQ (s.steps[0].time.start, 0.0);
    EXPECT_DOUBLE_EQ (s.steps[0].time.length, 0.98);
    EXPECT_EQ (s.grid, 1);

    RenderOutput out;
    s.render (out);
    EXPECT_DOUBLE_EQ (out.start, 0.0);
    EXPECT_DOUBLE_EQ (out.length, 1.0);
    EXPECT_TRUE (out.events.empty());
    Check::expectSpans (out.segments, { { 0.0, 1.0 } });
    EXPECT_EQ (out.segments[0].object, s.playHead);
}

// In mode 0 the bars decide the length and the duration of 9 is ignored: one 3/4 bar is 3 beats.
TEST (StepPulseSequencer, ModeZeroTakesLengthOfTime)
{
    StepPulseSequencer s;
    s.duration.mode = 0;
    s.duration.duration = 9.0;
    s.duration.time.bars = { { 3, 4 } };

    RenderOutput out;
    s.render (out);
    EXPECT_DOUBLE_EQ (out.length, 3.0);
}

// The length of 1 beat is still reported, but with no steps there is no segment for the play head
// to follow.
TEST (StepPulseSequencer, WithoutStepsRendersItsLengthOnly)
{
    StepPulseSequencer s;
    s.steps.clear();

    RenderOutput out;
    s.render (out);
    EXPECT_DOUBLE_EQ (out.length, 1.0);
    EXPECT_TRUE (out.events.empty());
    EXPECT_TRUE (out.segments.empty());
}

TEST (StepPulseSequencer, StepsRenderInListOrderStretchedOntoLength)
{
    StepPulseSequencer s;
    // The steps are scaled onto 4 beats: 0.5 becomes beat 2.0 with length 1.0, and 1.2 becomes 4.8
    // with length 1.2. The third step passes false, so it is disabled.
    Check::setSteps (s, 4.0, { Check::step (0.5, 0.25), Check::step (0.0, 0.5), Check::step (0.75, 0.1, 40, false),
                              Check::step (1.2, 0.3) });

    RenderOutput out;
    s.render (out);
    // Unsorted, disabled steps left out, a step past the end lands past the end.
    Check::expectNotes (out.events, { { 2.0, 1.0 }, { 0.0, 2.0 }, { 4.8, 1.2 } });
    EXPECT_TRUE (out.events[0].enabled);
}

TEST (StepPulseSequencer, RenderCopiesEventFieldsUnchanged)
{
    StepPulseSequencer s;
    auto st = Check::step (0.0, 0.5, 66);
    st.event.velocity = 0.3f;
    st.event.channel = 5;
    st.event.chance = 0.25f;
    st.event.randomVelocityMin = -0.1f;
    st.event.randomVelocityMax = 0.2f;
    Check::setSteps (s, 2.0, { st });

    RenderOutput out;
    s.render (out);
    ASSERT_EQ (out.events.size(), 1u);
    const auto& e = out.events[0].event;
    EXPECT_EQ (e.noteNum, 66);
    EXPECT_FLOAT_EQ (e.velocity, 0.3f);
    EXPECT_EQ (e.channel, 5);
    EXPECT_FLOAT_EQ (e.chance, 0.25f);
    EXPECT_FLOAT_EQ (e.randomVelocityMin, -0.1f);
    EXPECT_FLOAT_EQ (e.randomVelocityMax, 0.2f);
}

// Each case must give zero length, no events and no segments, whether the length fails through the
// bars (mode 0) or through the duration (mode 1).
TEST (StepPulseSequencer, LengthOfZeroOrNotFiniteRendersSilence)
{
    struct Case
    {
        const char* what;
        double duration;
        int mode;
        std::vector<Bar> bars;
    };

    // The grid case stands for a length already multiplied by a grid of 0, so it is given directly
    // as a duration of 0.
    const Case cases[] = {
        { "no bars", 4.0, 0, {} },
        { "denominator 0", 4.0, 0, { { 4, 0 } } },
        { "grid of 0 (length x 0)", 0.0, 1, { { 4, 4 } } },
        { "negative", -4.0, 1, { { 4, 4 } } },
        { "infinite", std::numeric_limits<double>::infinity(), 1, { { 4, 4 } } },
        { "not a number", std::nan (""), 1, { { 4, 4 } } },
    };

    for (const auto& c : cases)
    {
        StepPulseSequencer s;
        s.steps = { Check::step (0.0, 0.5), Check::step (0.5, 0.5) };
        s.duration.duration = c.duration;
        s.duration.mode = c.mode;
        s.duration.time.bars = c.bars;

        RenderOutput out;
        s.render (out);
        EXPECT_DOUBLE_EQ (out.length, 0.0) << c.what;
        EXPECT_TRUE (out.events.empty()) << c.what;
        EXPECT_TRUE (out.segments.empty()) << c.what;
    }
}

// Four steps get a quarter share each. Starts add up the shares (0, 0.25, 0.5, 0.75), and each
// length is the share times s.length: 0.25 x 0.5 = 0.125.
TEST (StepPulseSequencer, EvenLayoutAccumulatesShares)
{
    StepPulseSequencer s;
    s.length = 0.5;
    s.steps.resize (4);
    s.layoutEvenly();

    const double starts[] = { 0.0, 0.25, 0.5, 0.75 };
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_DOUBLE_EQ (s.steps[i].time.start, starts[i]);
        EXPECT_DOUBLE_EQ (s.steps[i].time.length, 0.125);
    }
}

// The clone must copy name, grid, length and steps, and also the time's bar-change function. It
// must not copy the play head.
TEST (StepPulseSequencer, CloneIsIndependentWithItsOwnPlayHead)
{
    StepPulseSequencer s;
    s.name = "P";
    s.grid = 16;
    s.length = 0.5;
    Check::setSteps (s, 3.5, { Check::step (0.0, 0.25, 60), Check::step (0.5, 0.25, 62) });
    int barChanges = 0;
    s.duration.time.onBarChange = [&barChanges] (int32_t, Bar, Bar) { ++barChanges; };

    auto copy = s.clone();
    auto* c = dynamic_cast<StepPulseSequencer*> (copy.get());
    ASSERT_NE (c, nullptr);
    EXPECT_EQ (c->name, "P");
    EXPECT_EQ (c->grid, 16);
    EXPECT_DOUBLE_EQ (c->length, 0.5);
    EXPECT_DOUBLE_EQ (c->getLength(), 3.5);
    ASSERT_EQ (c->steps.size(), 2u);
    EXPECT_NE (c->playHead, nullptr);
    // Each copy gets a play head of its own, so segments rendered by the copy point at a different
    // object.
    EXPECT_NE (c->playHead, s.playHead);
    c->duration.time.onBarChange (0, {}, {}); // the time's function goes with the copy
    EXPECT_EQ (barChanges, 1);

    // If the clone only shared the steps with the source, these edits would show up in s.
    c->steps[0].event.noteNum = 69;
    c->steps.pop_back();
    EXPECT_EQ (s.steps.size(), 2u);
    EXPECT_EQ (s.steps[0].event.noteNum, 60);
}
