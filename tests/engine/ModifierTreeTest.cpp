/*
 * Tests for the sequencer's modifier tree: span arithmetic, trimming, Clip windows, references,
 * empty children, bar lengths, play-head lifetime and how child output is merged. Most tests build
 * a small tree, usually a Clip around the NoteList from fourNotes, render it into a fresh
 * RenderOutput and compare its events, segments and length through the Check helpers. FixedOutput
 * lets a test inject play-head segments and switch markers directly, so the switch-marker test can
 * follow the same spans through a Clip window, a placed TimedClip, a Pattern and a LoopFitter.
 */
#include "EngineProbe.h"
#include "RenderExpect.h"

#include "core/realtime/GarbageCollector.h"
#include "engine/sequencer/modifiers/Clip.h"
#include "engine/sequencer/modifiers/Empty.h"
#include "engine/sequencer/modifiers/LoopFitter.h"
#include "engine/sequencer/modifiers/ModRef.h"
#include "engine/sequencer/modifiers/NoteList.h"
#include "engine/sequencer/modifiers/Pattern.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Kelo;
using namespace Kelo::Sequencer;
using namespace Kelo::Sequencer::Modifiers;
using Kelo::Check::ExpectedNote;
using Kelo::Check::ExpectedSpan;

namespace
{
using Kelo::Test::note;

/** A 4/4 note list holding four half-beat notes at 0.5, 1.0, 2.9 and 3.0. */
std::unique_ptr<NoteList> fourNotes()
{
    auto list = std::make_unique<NoteList>();
    // The expectations in this file read these entries as note number 60, which note uses when
    // none is given.
    list->events = { note (0.5, 0.5), note (1.0, 0.5), note (2.9, 0.5), note (3.0, 0.5) };
    return list;
}
/** Appends a fixed output: gives a tree switch markers, which no stored kind renders itself. */
class FixedOutput : public Cloneable<Base, FixedOutput>
{
public:
    void render (RenderOutput& out) const override
    {
        appendAll (out, fixed);
        // The length is set explicitly so that a Clip or TimedClip around this node sees a
        // four-beat child rather than an empty one.
        out.length = fixed.length;
    }

    RenderOutput fixed;
};

/** Four beats with play-head segments and switch markers at the same places, unsorted. */
std::unique_ptr<FixedOutput> markersAndSegments (const std::shared_ptr<PatternData>& marker)
{
    auto node = std::make_unique<FixedOutput>();
    node->fixed.length = 4.0;

    // Each span is pushed twice, once as a play-head segment with no object and once as a marker
    // carrying the given PatternData, so both lists must come out identical; the spans end at 3.5,
    // 1.5 and 3.5.
    for (const auto& [start, length] : { std::pair { 3.0, 0.5 }, std::pair { 0.5, 1.0 }, std::pair { 1.5, 2.0 } })
    {
        node->fixed.segments.push_back ({ start, length, nullptr, true });
        node->fixed.noteSegments.push_back ({ start, length, marker, true });
    }

    return node;
}
} // namespace

TEST (Span, EndIsNeverBeforeStartAndEmptySpansHaveNoExtent)
{
    // The end is start plus length only for a positive length; a negative or NaN length gives an
    // end equal to the start, 1.0.
    EXPECT_DOUBLE_EQ ((Ranges::Span<double> { 1.0, 2.0 }).getEnd(), 3.0);
    EXPECT_DOUBLE_EQ ((Ranges::Span<double> { 1.0, -2.0 }).getEnd(), 1.0);
    EXPECT_DOUBLE_EQ ((Ranges::Span<double> { 1.0, std::nan ("") }).getEnd(), 1.0);
    EXPECT_TRUE ((Ranges::Span<double> { 1.0, 0.0 }).isEmpty());
    EXPECT_TRUE ((Ranges::Span<double> { 1.0, -1.0 }).isEmpty());
    EXPECT_FALSE ((Ranges::Span<double> { 1.0, 0.5 }).isEmpty());
}

TEST (TrimToSpan, KeepsWhatStartsInsideHalfOpenSpanAndCutsItsEnd)
{
    // The window is [1, 3): 0.9 starts before it and 3.0 starts at its open end, so both go; 1.5 +
    // 2.0 ends at 3.5 and is cut to 1.5; list order is kept, so 2.0 stays last.
    std::vector<TimedEvent> events = { note (0.9, 1.0), note (1.0, 0.0), note (1.5, 2.0), note (3.0, 1.0), note (2.0, 0.5) };
    trimToSpan (events, { 1.0, 2.0 });
    Check::expectNotes (events, { { 1.0, 0.0, 60 }, { 1.5, 1.5, 60 }, { 2.0, 0.5, 60 } });

    std::vector<TimedEvent> untouched = { note (-5.0, 1.0), note (9.0, 1.0) };
    // An empty window leaves the list alone, even entries far outside it.
    trimToSpan (untouched, { 1.0, 0.0 });
    EXPECT_EQ (untouched.size(), 2u);

    // Segments follow the same rule: {3, 4} is cut to end at 4, and the one at 5 starts outside
    // and is dropped.
    std::vector<RenderOutput::Segment> segments = { { 0.0, 4.0, nullptr, true }, { 3.0, 4.0, nullptr, true }, { 5.0, 1.0, nullptr, true } };
    trimToSpan (segments, { 0.0, 4.0 });
    Check::expectSpans (segments, { { 0.0, 4.0 }, { 3.0, 1.0 } });
}

TEST (Clip, DefaultWindowPassesChildOutputThroughWithItsLength)
{
    Clip clip;
    clip.mod = fourNotes();

    RenderOutput out;
    clip.render (out);

    Check::expectNotes (out.events, { { 0.5, 0.5, 60 }, { 1.0, 0.5, 60 }, { 2.9, 0.5, 60 }, { 3.0, 0.5, 60 } });
    Check::expectSpans (out.segments, { { 0.0, 4.0 } });
    EXPECT_DOUBLE_EQ (out.length, 4.0);
}

TEST (Clip, WindowTrimsShiftsAndSetsLength)
{
    Clip clip;
    clip.mod = fourNotes();
    // The window [1, 3) drops 0.5 and 3.0, shifts 1.0 to 0.0, and cuts 2.9 + 0.5 at 3.0 to length
    // 0.1 before shifting it to 1.9; the output length becomes the window length, 2.
    clip.time = { 1.0, 2.0 };

    RenderOutput out;
    clip.render (out);

    Check::expectNotes (out.events, { { 0.0, 0.5, 60 }, { 1.9, 0.1, 60 } });
    EXPECT_TRUE (out.segments.empty()); // the list's own segment starts at 0, before the window
    EXPECT_DOUBLE_EQ (out.length, 2.0);
}

TEST (Clip, WindowStartingBeforeZeroIsTrimmedButNotShifted)
{
    Clip clip;
    clip.mod = fourNotes();
    // The window [-1, 2) keeps 0.5 and 1.0 where they are, drops 2.9 and 3.0, and cuts the list's
    // {0, 4} segment to {0, 2}, yet the reported length is the full window length 3.
    clip.time = { -1.0, 3.0 };

    RenderOutput out;
    clip.render (out);

    Check::expectNotes (out.events, { { 0.5, 0.5, 60 }, { 1.0, 0.5, 60 } });
    Check::expectSpans (out.segments, { { 0.0, 2.0 } });
    EXPECT_DOUBLE_EQ (out.length, 3.0);
}

TEST (Clip, ZeroLengthEntryAtWindowStartSurvives)
{
    auto list = std::make_unique<NoteList>();
    // A zero-length entry exactly at the window start counts as inside the half-open window and is
    // moved to 0.
    list->events = { note (1.0, 0.0) };

    Clip clip;
    clip.mod = std::move (list);
    clip.time = { 1.0, 2.0 };

    RenderOutput out;
    clip.render (out);
    Check::expectNotes (out.events, { { 0.0, 0.0, 60 } });
}

TEST (Clip, DisabledClipLeavesOutputExactlyAsPassedIn)
{
    Clip clip;
    clip.mod = fourNotes();
    clip.enabled = false;

    // The output is pre-filled so the test can show that a disabled clip changes no field and
    // appends nothing.
    RenderOutput out;
    out.start = 7.0;
    out.length = 3.0;
    out.events = { note (0.25, 1.0, 61) };

    clip.render (out);
    EXPECT_DOUBLE_EQ (out.start, 7.0);
    EXPECT_DOUBLE_EQ (out.length, 3.0);
    Check::expectNotes (out.events, { { 0.25, 1.0, 61 } });
    EXPECT_TRUE (out.segments.empty());
}

TEST (Clip, CloneDeepCopiesChildAndCarriesNoListeners)
{
    Clip source;
    source.name = "A";
    source.time = { 0.5, 1.0 };
    source.enabled = false;
    // A new StepPulseSequencer holds one step, which lets the test show that clearing the copy's
    // steps leaves the source's step in place.
    auto sequencer = std::make_unique<StepPulseSequencer>();
    auto* sourceSequencer = sequencer.get();
    source.mod = std::move (sequencer);

    int calls = 0;
    Events::Listener listener;
    listener.callback = [&calls] { ++calls; };
    // The listener on the source must not fire through the copy's broadcaster.
    source.broadcaster.add (listener);

    auto copy = source.clone();
    auto* clipCopy = dynamic_cast<Clip*> (copy.get());
    ASSERT_NE (clipCopy, nullptr);
    EXPECT_EQ (clipCopy->name, "A");
    EXPECT_FALSE (clipCopy->enabled);
    EXPECT_EQ (clipCopy->time, source.time);

    auto* copiedSequencer = dynamic_cast<StepPulseSequencer*> (clipCopy->mod.get());
    ASSERT_NE (copiedSequencer, nullptr);
    EXPECT_NE (copiedSequencer, sourceSequencer);
    copiedSequencer->steps.clear();
    EXPECT_EQ (sourceSequencer->steps.size(), 1u);

    clipCopy->broadcaster.notify();
    EXPECT_EQ (calls, 0);
}

TEST (ModRef, RendersTargetAndClonesToSameTargetWithEmptyName)
{
    StepPulseSequencer target;
    // The step given at 0.25 with length 0.25 renders at beat 1.0 with length 1.0, a quarter of
    // the 4.0 passed to setSteps.
    Check::setSteps (target, 4.0, { Check::step (0.25, 0.25, 64) });

    // The reference keeps only the address of target, and its clone points to the same object, so
    // target must outlive both.
    ModRef ref (&target);
    ref.name = "ref";

    RenderOutput out;
    ref.render (out);
    Check::expectNotes (out.events, { { 1.0, 1.0, 64 } });

    auto copy = ref.clone();
    auto* refCopy = dynamic_cast<ModRef*> (copy.get());
    ASSERT_NE (refCopy, nullptr);
    EXPECT_EQ (refCopy->target, &target);
    EXPECT_TRUE (refCopy->name.isEmpty());
}

TEST (Empty, RendersNothingAndNewClipHoldsOne)
{
    Clip clip;
    // A default Clip already holds an Empty child, which renders no entries and a length of 0.
    ASSERT_NE (dynamic_cast<Empty*> (clip.mod.get()), nullptr);

    RenderOutput out;
    clip.render (out);
    EXPECT_TRUE (out.events.empty());
    EXPECT_TRUE (out.segments.empty());
    EXPECT_DOUBLE_EQ (out.length, 0.0);
}

TEST (MusicalTime, LengthIsSumOfBarsAndBadBarsCountNothing)
{
    struct Case
    {
        std::vector<Bar> bars;
        double length;
    };

    // Each valid bar adds num × 4 / denum beats, e.g. 3/4 + 6/8 = 3 + 3 = 6 and 7/16 = 1.75; a bar
    // with a zero or negative numerator or denominator adds 0, so the lengths stay finite.
    const Case cases[] = {
        { { { 4, 4 } }, 4.0 },
        { { { 3, 4 }, { 6, 8 } }, 6.0 },
        { { { 7, 16 } }, 1.75 },
        { { { 7, 8 } }, 3.5 },
        { {}, 0.0 },
        { { { 4, 0 } }, 0.0 },
        { { { 0, 4 } }, 0.0 },
        { { { -3, 4 }, { 2, 4 } }, 2.0 },
        { { { 4, -4 } }, 0.0 },
    };

    for (const auto& c : cases)
    {
        MusicalTime time;
        time.bars = c.bars;
        EXPECT_DOUBLE_EQ (time.getLength(), c.length);
        EXPECT_TRUE (std::isfinite (time.getLength()));
    }
}

TEST (MusicalTime, NewTimeIsOneFourFourBarAndCopiesKeepBarsAndFunctionButNoListeners)
{
    MusicalTime time;
    ASSERT_EQ (time.bars.size(), 1u);
    EXPECT_EQ (time.bars[0], (Bar { 4, 4 }));

    int changes = 0;
    // The copy shares this callable, so calling its onBarChange increments the same counter, while
    // listeners on changedBroadcaster are not carried over.
    time.onBarChange = [&changes] (int32_t, Bar, Bar) { ++changes; };
    time.bars.push_back ({ 3, 8 });

    int notified = 0;
    Events::Listener listener;
    listener.callback = [&notified] { ++notified; };
    time.changedBroadcaster.add (listener);

    MusicalTime copy (time);
    EXPECT_EQ (copy.bars, time.bars);
    copy.onBarChange (0, {}, {});
    EXPECT_EQ (changes, 1);
    copy.changedBroadcaster.notify();
    EXPECT_EQ (notified, 0);
}

TEST (PlayHead, MakeReplacesOwnersHeadAndGarbageCollectorKeepsAReference)
{
    std::shared_ptr<PlayHead> owner;
    // A new head starts with state 1 at position 0, and the use count of 2 shows the collector
    // holds a second reference.
    PlayHead::make (owner);
    ASSERT_NE (owner, nullptr);
    EXPECT_EQ (owner->state.load(), 1);
    EXPECT_DOUBLE_EQ (owner->position.load(), 0.0);
    EXPECT_EQ (owner.use_count(), 2); // the owner and the collector

    std::weak_ptr<PlayHead> first = owner;
    // Replacing the owner's head leaves the old one alive through the collector's reference until
    // collect runs.
    PlayHead::make (owner);
    EXPECT_NE (first.lock(), owner);
    EXPECT_FALSE (first.expired()); // freed by a later sweep on the message thread, not here

    // After collect the old head is gone, while the current head still has the owner and the
    // collector as references.
    Events::GarbageCollector::get().collect();
    EXPECT_TRUE (first.expired());
    EXPECT_EQ (owner.use_count(), 2);
}

TEST (AppendAll, CopiesEntriesInOrderAndSharesPlayHeads)
{
    RenderOutput a;
    RenderOutput b;
    auto head = std::make_shared<PlayHead>();
    a.events = { note (0.0, 1.0) };
    b.events = { note (2.0, 1.0), note (1.0, 1.0) };
    b.segments = { { 0.0, 4.0, head, true } };

    // Entries of b are appended after a's in b's own order, unsorted, and the segment keeps
    // pointing at the same PlayHead object.
    appendAll (a, b);
    Check::expectNotes (a.events, { { 0.0, 1.0, 60 }, { 2.0, 1.0, 60 }, { 1.0, 1.0, 60 } });
    ASSERT_EQ (a.segments.size(), 1u);
    EXPECT_EQ (a.segments[0].object, head);
}

TEST (RenderOutput, SwitchMarkersAreTrimmedShiftedAndSortedLikePlayHeadSegments)
{
    auto marker = std::make_shared<PatternData>();

    // Checks that both lists hold the same spans and that each marker still refers to the one
    // PatternData.
    auto expectBoth = [&marker] (const RenderOutput& out, const std::vector<ExpectedSpan>& expected) {
        Check::expectSpans (out.segments, expected);
        Check::expectSpans (out.noteSegments, expected);
        for (const auto& m : out.noteSegments)
            EXPECT_EQ (m.object, marker);
    };

    {
        SCOPED_TRACE ("clip window");
        Clip clip;
        clip.mod = markersAndSegments (marker);
        // In the window [1, 3), {3, 0.5} and {0.5, 1} start outside and are dropped; {1.5, 2} is
        // cut at 3 and shifted by -1 to {0.5, 1.5}.
        clip.time = { 1.0, 2.0 };
        RenderOutput out;
        clip.render (out);
        expectBoth (out, { { 0.5, 1.5 } });
    }

    {
        SCOPED_TRACE ("placed clip");
        TimedClip placed;
        placed.clip.mod = markersAndSegments (marker);
        // Placed at beat 2 for one beat, only the span starting at 0.5 survives; it comes out at
        // 2.5 and is cut to 0.5 so it ends at 3.
        placed.time = { 2.0, 1.0 };
        RenderOutput out;
        placed.render (out);
        expectBoth (out, { { 2.5, 0.5 } });
    }

    {
        SCOPED_TRACE ("pattern");
        Pattern pattern; // one 4/4 bar, so its own play-head segment covers 0 to 4
        pattern.clips.resize (2);
        pattern.clips[0].clip.mod = markersAndSegments (marker);
        pattern.clips[1].clip.mod = markersAndSegments (marker);
        // With length 0 this placement still lets the clip through: its spans move by 2 to 2.5,
        // 3.5 and 5.0, the pattern's end at 4 cuts 3.5 to 0.5 and drops 5.0, and all spans are
        // merged in start order.
        pattern.clips[1].time = { 2.0, 0.0 };
        RenderOutput out;
        pattern.render (out);
        Check::expectSpans (out.noteSegments, { { 0.5, 1.0 }, { 1.5, 2.0 }, { 2.5, 1.0 }, { 3.0, 0.5 }, { 3.5, 0.5 } });
        Check::expectSpans (out.segments, { { 0.0, 4.0 }, { 0.5, 1.0 }, { 1.5, 2.0 }, { 2.5, 1.0 }, { 3.0, 0.5 }, { 3.5, 0.5 } });
    }

    {
        SCOPED_TRACE ("loop fitter");
        LoopFitter fitter;
        RenderOutput out;
        // Markers passed in unsorted come out sorted by start.
        out.noteSegments = { { 2.0, 1.0, marker, true }, { 1.0, 1.0, marker, true } };
        fitter.render (out);
        Check::expectSpans (out.noteSegments, { { 1.0, 1.0 }, { 2.0, 1.0 } });
    }
}
