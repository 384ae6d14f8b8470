/*
 * Tests TimedSteps, which plays its sequencers one after another and forces its own channel on
 * their events. It also tests EventsContainer, which repeats each list until the loop length is
 * filled, honours solo, and stops filling for lists with no length or after maxFillPasses. When a
 * bar of the loop changes, the container rebuilds one sequencer per beat of that bar and notifies
 * the list's broadcaster. LoopFitter is tested too: it renders a container, adds its own play-head
 * segment over the loop and sorts by start.
 */
#include "RenderExpect.h"

#include "engine/sequencer/modifiers/EventsContainer.h"
#include "engine/sequencer/modifiers/LoopFitter.h"
#include "engine/sequencer/modifiers/TimedSteps.h"

#include <gtest/gtest.h>

using namespace Kelo;
using namespace Kelo::Sequencer;
using namespace Kelo::Sequencer::Modifiers;

namespace
{
// Step times are given as fractions of lengthInBeats.
std::unique_ptr<StepPulseSequencer> sequencer (double lengthInBeats, std::initializer_list<TimedEvent> steps)
{
    auto s = std::make_unique<StepPulseSequencer>();
    Check::setSteps (*s, lengthInBeats, steps);
    return s;
}

// Builds one sequencer per length, each with a single step at its start that lasts half of that
// length.
std::unique_ptr<TimedSteps> stepsOf (std::initializer_list<double> lengths, int noteNum = 60)
{
    auto t = std::make_unique<TimedSteps>();
    for (auto l : lengths)
        t->sequences.push_back (sequencer (l, { Check::step (0.0, 0.5, noteNum) }));
    return t;
}

// Channels are collected in event order, so the expected vectors also check the order of the
// output.
std::vector<int> channelsOf (const RenderOutput& out)
{
    std::vector<int> channels;
    for (const auto& e : out.events)
        channels.push_back (e.event.channel);
    return channels;
}
} // namespace

// The second sequencer starts at beat 1, where the first ends. Its steps 0.0 and 0.5 of 2 beats
// land at 1.0 and 2.0, each 0.5 long. With the list's default channel, every event comes out on 1.
TEST (TimedSteps, PlaysSequencersOneAfterAnotherOnItsChannel)
{
    // The steps carry channels of their own; the list's channel replaces them.
    auto onChannel = [] (TimedEvent e, int channel) {
        e.event.channel = channel;
        return e;
    };

    TimedSteps t;
    t.sequences.push_back (sequencer (1.0, { onChannel (Check::step (0.5, 0.5, 61), 9) }));
    t.sequences.push_back (sequencer (2.0, { onChannel (Check::step (0.0, 0.25, 62), 5), Check::step (0.5, 0.25, 63) }));

    RenderOutput out;
    t.render (out);
    EXPECT_DOUBLE_EQ (out.length, 3.0);
    Check::expectNotes (out.events, { { 0.5, 0.5, 61 }, { 1.0, 0.5, 62 }, { 2.0, 0.5, 63 } });
    // Each sequencer adds one segment covering its own place in the chain.
    Check::expectSpans (out.segments, { { 0.0, 1.0 }, { 1.0, 2.0 } });
    EXPECT_EQ (channelsOf (out), (std::vector<int> { 1, 1, 1 }));

    t.channel = 4;
    RenderOutput onFour;
    t.render (onFour);
    EXPECT_EQ (channelsOf (onFour), (std::vector<int> { 4, 4, 4 }));
}

// The muted list renders no events, and its length is 4 beats, not its sequencers' total of 3.
TEST (TimedSteps, MutedOrEmptyListsTakeTheLengthOfTheirDuration)
{
    auto muted = stepsOf ({ 1.0, 2.0 });
    muted->mute = true;
    RenderOutput out;
    muted->render (out);
    EXPECT_TRUE (out.events.empty());
    EXPECT_DOUBLE_EQ (out.length, 4.0);

    RenderOutput comesWithLength;
    // An output that already has a length keeps it when the list is muted.
    comesWithLength.length = 2.5;
    muted->render (comesWithLength);
    EXPECT_DOUBLE_EQ (comesWithLength.length, 2.5);

    TimedSteps empty;
    empty.duration.time.bars = { { 6, 8 } };
    RenderOutput emptyOut;
    empty.render (emptyOut);
    // With no sequencers, the duration's bars give the length: one 6/8 bar is 3 beats.
    EXPECT_DOUBLE_EQ (emptyOut.length, 3.0);
}

TEST (TimedSteps, CloneCopiesSequencersWithFreshPlayHeads)
{
    auto t = stepsOf ({ 1.0 });
    t->solo = true;
    t->channel = 4;
    auto copy = t->clone();
    auto* c = dynamic_cast<TimedSteps*> (copy.get());
    ASSERT_NE (c, nullptr);
    EXPECT_TRUE (c->solo);
    EXPECT_EQ (c->channel, 4);
    ASSERT_EQ (c->sequences.size(), 1u);
    // The clone holds new sequencers, not shared ones, and each has its own play head.
    EXPECT_NE (c->sequences[0].get(), t->sequences[0].get());
    EXPECT_NE (c->sequences[0]->playHead, t->sequences[0]->playHead);
}

TEST (EventsContainer, RepeatsEachListUntilTheLoopIsFull)
{
    EventsContainer container; // 4/4 loop
    auto t = std::make_unique<TimedSteps>();
    // The steps 0, 1/6 and 2/3 of a 3-beat sequencer land at beats 0, 0.5 and 2.0, each 1 beat
    // long.
    t->sequences.push_back (sequencer (3.0, { Check::step (0.0, 1.0 / 3.0, 60), Check::step (0.5 / 3.0, 1.0 / 3.0, 61),
                                              Check::step (2.0 / 3.0, 1.0 / 3.0, 62) }));
    container.sequences.push_back (std::move (t));

    RenderOutput out;
    container.render (out);
    EXPECT_DOUBLE_EQ (out.length, 4.0);
    // Passes at 0 and 3; the second pass's note at 3.5 keeps its whole length, its note at
    // 5.0 is dropped.
    Check::expectNotes (out.events, { { 0.0, 1.0, 60 }, { 0.5, 1.0, 61 }, { 2.0, 1.0, 62 },
                                      { 3.0, 1.0, 60 }, { 3.5, 1.0, 61 } });
    // There is one segment per pass, and the second keeps its full 3 beats past the loop end at 4.
    Check::expectSpans (out.segments, { { 0.0, 3.0 }, { 3.0, 3.0 } });
}

// While a list is soloed, the others are left out. The soloed list, at index 2, comes out on
// channel 2.
TEST (EventsContainer, SoloedListsAloneAreRenderedOnTheirIndexChannel)
{
    EventsContainer container;
    container.sequences.push_back (stepsOf ({ 4.0 }, 60));
    container.sequences.push_back (stepsOf ({ 4.0 }, 61));
    container.sequences.push_back (stepsOf ({ 4.0 }, 62));
    container.sequences[2]->solo = true;

    RenderOutput out;
    container.render (out);
    Check::expectNotes (out.events, { { 0.0, 2.0, 62 } });
    EXPECT_EQ (channelsOf (out), (std::vector<int> { 2 }));

    container.sequences[2]->solo = false;
    RenderOutput all;
    container.render (all);
    // With no solo, all three lists play, and their events come out on channels 1, 1 and 2.
    EXPECT_EQ (channelsOf (all), (std::vector<int> { 1, 1, 2 }));
}

TEST (EventsContainer, FillEndsForListsOfNoLengthAndForHugeLoops)
{
    // A list whose render has no length can never fill the loop: it plays once.
    EventsContainer container;
    // A 0-beat sequencer renders nothing, and with no bars the list has no length of its own.
    // Filling stops, and the loop still reports its 4 beats.
    auto zero = std::make_unique<TimedSteps>();
    zero->sequences.push_back (sequencer (0.0, { Check::step (0.0, 0.5) }));
    zero->duration.time.bars.clear();
    container.sequences.push_back (std::move (zero));

    RenderOutput out;
    container.render (out);
    EXPECT_DOUBLE_EQ (out.length, 4.0);
    EXPECT_TRUE (out.events.empty());

    // A loop of more passes than the fill allows stops at its bound.
    EventsContainer huge;
    // One bar of 1000000/1 is 4000000 beats. Each 1-beat pass adds one note, so the note count
    // shows where filling stopped.
    huge.loopTime.bars = { { 1000000, 1 } };
    huge.sequences.push_back (stepsOf ({ 1.0 }));

    RenderOutput hugeOut;
    huge.render (hugeOut);
    EXPECT_EQ (hugeOut.events.size(), (size_t) EventsContainer::maxFillPasses);
    EXPECT_DOUBLE_EQ (hugeOut.length, 4000000.0);
}

TEST (EventsContainer, BarEditRebuildsOneSequencerPerBeat)
{
    EventsContainer container;
    container.sequences.push_back (stepsOf ({ 1.0, 1.0, 1.0, 1.0 }));
    auto* first = container.sequences[0]->sequences[0].get();

    int notified = 0;
    Events::Listener listener;
    listener.callback = [&notified] { ++notified; };
    container.sequences[0]->broadcaster.add (listener);

    auto lengths = [&container] {
        std::vector<double> l;
        for (auto& s : container.sequences[0]->sequences)
            l.push_back (s->getLength());
        return l;
    };

    // The bar is first changed by hand and then announced, in that order. Going from 4/4 to 5/4
    // keeps the existing sequencers and appends one new 1-beat sequencer, which holds a default
    // disabled step.
    container.loopTime.bars[0] = { 5, 4 };
    container.loopTime.onBarChange (0, { 4, 4 }, { 5, 4 });
    EXPECT_EQ (lengths(), (std::vector<double> { 1.0, 1.0, 1.0, 1.0, 1.0 }));
    EXPECT_EQ (container.sequences[0]->sequences[0].get(), first);
    EXPECT_EQ (container.sequences[0]->sequences[4]->steps.size(), 1u); // a new sequencer
    EXPECT_FALSE (container.sequences[0]->sequences[4]->steps[0].enabled);

    container.loopTime.bars[0] = { 5, 8 };
    // Changing 5/4 to 5/8 keeps five sequencers, but each eighth-note beat is 0.5 beats long.
    container.loopTime.onBarChange (0, { 5, 4 }, { 5, 8 });
    EXPECT_EQ (lengths(), (std::vector<double> { 0.5, 0.5, 0.5, 0.5, 0.5 }));

    container.loopTime.bars[0] = { 3, 8 };
    container.loopTime.onBarChange (0, { 5, 8 }, { 3, 8 });
    EXPECT_EQ (lengths(), (std::vector<double> { 0.5, 0.5, 0.5 }));
    // The broadcaster fires once for each of the three edits.
    EXPECT_EQ (notified, 3);
}

TEST (EventsContainer, BarEditOfALaterBarTouchesOnlyThatBarsSequencers)
{
    EventsContainer container;
    container.loopTime.bars = { { 2, 4 }, { 2, 4 } };
    container.sequences.push_back (stepsOf ({ 1.0, 1.0, 1.0, 1.0 }));
    container.sequences.push_back (std::make_unique<TimedSteps>()); // no sequencers at all

    container.loopTime.bars[1] = { 3, 8 };
    // Bar 0 keeps its two 1-beat sequencers. Bar 1's two are replaced by three of 0.5 beats, one
    // for each eighth of 3/8.
    container.loopTime.onBarChange (1, { 2, 4 }, { 3, 8 });

    std::vector<double> l;
    for (auto& s : container.sequences[0]->sequences)
        l.push_back (s->getLength());
    EXPECT_EQ (l, (std::vector<double> { 1.0, 1.0, 0.5, 0.5, 0.5 }));

    // An empty list gets one sequencer per beat of the edited bar, appended at its end.
    EXPECT_EQ (container.sequences[1]->sequences.size(), 3u);
}

TEST (EventsContainer, CopyRebuildsItselfNotItsSource)
{
    EventsContainer source;
    source.sequences.push_back (stepsOf ({ 1.0, 1.0, 1.0, 1.0 }));

    auto copy = source.clone();
    auto& c = dynamic_cast<EventsContainer&> (*copy);
    // The bar change on the clone rebuilds only the clone's list: the clone shrinks to 2
    // sequencers and the source keeps 4.
    c.loopTime.onBarChange (0, { 4, 4 }, { 2, 4 });
    EXPECT_EQ (c.sequences[0]->sequences.size(), 2u);
    EXPECT_EQ (source.sequences[0]->sequences.size(), 4u);
}

TEST (LoopFitter, AddsItsPlayHeadOverTheLoopAndSortsByStart)
{
    LoopFitter fitter;
    fitter.events.sequences.push_back (stepsOf ({ 2.0 }, 60));
    fitter.events.sequences.push_back (stepsOf ({ 1.0 }, 61));

    RenderOutput out;
    // The 2-beat list repeats twice and the 1-beat list four times to fill 4 beats, and all the
    // notes are merged and sorted by start.
    fitter.render (out);
    EXPECT_DOUBLE_EQ (out.length, 4.0);
    Check::expectNotes (out.events, { { 0.0, 1.0, 60 }, { 0.0, 0.5, 61 }, { 1.0, 0.5, 61 },
                                      { 2.0, 1.0, 60 }, { 2.0, 0.5, 61 }, { 3.0, 0.5, 61 } });
    // There are 2 segments from the first list's passes, 4 from the second's, and 1 from the
    // fitter over the whole loop.
    ASSERT_EQ (out.segments.size(), 7u);
    EXPECT_EQ (out.segments[2].object, fitter.playHead); // stable: after the two at 0
    EXPECT_DOUBLE_EQ (out.segments[2].length, 4.0);

    auto copy = fitter.clone();
    // Unlike a sequencer's clone, the fitter's clone keeps the same play head as its source.
    EXPECT_EQ (dynamic_cast<LoopFitter&> (*copy).playHead, fitter.playHead);
}
