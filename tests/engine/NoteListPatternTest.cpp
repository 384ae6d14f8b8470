/*
 * Tests how a NoteList, a Pattern and a placed TimedClip render into a RenderOutput. It checks how
 * notes are trimmed or dropped at the timeline's length, whether events already in the output are
 * replaced or kept, and which segments each renderer adds. The clone tests check that copies share
 * the play head but not the event or clip contents. The helper wraps a 4-beat StepPulseSequencer
 * in a TimedClip; most of the Pattern and TimedClip cases build their clips with it.
 */
#include "EngineProbe.h"
#include "RenderExpect.h"

#include "engine/sequencer/modifiers/NoteList.h"
#include "engine/sequencer/modifiers/Pattern.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"
#include "engine/sequencer/modifiers/TimedClip.h"

#include <gtest/gtest.h>

using namespace Kelo;
using namespace Kelo::Sequencer;
using namespace Kelo::Sequencer::Modifiers;

namespace
{
using Kelo::Test::note;

/** A placed clip over a 4-beat sequencer with the given steps. */
TimedClip placedSequencer (Ranges::Span<double> placement, std::initializer_list<TimedEvent> steps)
{
    // Step times are fractions of the sequencer, so on 4 beats a step at 0.5 lasting 0.25 renders
    // at beat 2 for 1 beat.
    auto sequencer = std::make_unique<StepPulseSequencer>();
    Check::setSteps (*sequencer, 4.0, steps);

    TimedClip placed;
    placed.clip.mod = std::move (sequencer);
    // The placement is a span of start and length; the TimedClip cases show that a length of 0
    // leaves the clip uncut, while any other length cuts it.
    placed.time = placement;
    return placed;
}
} // namespace

TEST (NoteList, TrimsNotesToItsLengthAndReplacesWhatOutputHeld)
{
    NoteList list;
    // A default list is one 4/4 bar, 4 beats: the note at 3.5 is cut to 0.5, the note starting at
    // 4.0 is dropped, and the disabled note at 1.0 stays.
    list.events = { note (3.5, 1.0), note (4.0, 0.5), note (1.0, 0.5, 62, false) };

    RenderOutput out;
    // This event must not survive, because NoteList::render replaces the output's events.
    out.events = { note (0.0, 1.0, 99) };
    list.render (out);

    // Disabled entries stay in (the player skips them); the note at the end goes.
    Check::expectNotes (out.events, { { 3.5, 0.5, 60 }, { 1.0, 0.5, 62 } });
    EXPECT_DOUBLE_EQ (out.length, 4.0);
    Check::expectSpans (out.segments, { { 0.0, 4.0 } });
    EXPECT_EQ (out.segments[0].object, list.playHead);
}

TEST (NoteList, WithoutBarsRendersLengthZeroAndKeepsNotesUntrimmed)
{
    NoteList list;
    // With no bars the length is 0, and nothing is trimmed, not even the note at 9.0.
    list.time.bars.clear();
    list.events = { note (3.5, 1.0), note (9.0, 0.5) };

    RenderOutput out;
    list.render (out);
    EXPECT_DOUBLE_EQ (out.length, 0.0);
    Check::expectNotes (out.events, { { 3.5, 1.0, 60 }, { 9.0, 0.5, 60 } });
}

TEST (NoteList, CopySharesThePlayHead)
{
    NoteList list;
    list.events = { note (0.0, 1.0) };
    auto copy = list.clone();
    auto* c = dynamic_cast<NoteList*> (copy.get());
    ASSERT_NE (c, nullptr);
    EXPECT_EQ (c->playHead, list.playHead);
    // Clearing the clone's events must leave the original's, so events are copied while the play
    // head pointer is shared.
    c->events.clear();
    EXPECT_EQ (list.events.size(), 1u);
}

TEST (Pattern, TwoBarsOfPlacedSequencersRenderSortedWithThreeSegments)
{
    Pattern pattern;
    pattern.time.bars = { { 4, 4 }, { 4, 4 } };
    // Notes render at 4 x their step time plus the placement start, so 0.5 gives beat 2. The
    // output comes out sorted, which puts note 61 at beat 0 ahead of note 60.
    pattern.clips.push_back (placedSequencer ({ 0.0, 0.0 }, { note (0.5, 0.25, 60), note (0.0, 0.25, 61) }));
    pattern.clips.push_back (placedSequencer ({ 4.0, 0.0 }, { note (0.25, 0.25, 62) }));

    RenderOutput out;
    pattern.render (out);

    EXPECT_DOUBLE_EQ (out.length, 8.0);
    Check::expectNotes (out.events, { { 0.0, 1.0, 61 }, { 2.0, 1.0, 60 }, { 5.0, 1.0, 62 } });
    // The expected order puts the pattern's own 8-beat segment between the first clip's segment
    // and the second clip's.
    Check::expectSpans (out.segments, { { 0.0, 4.0 }, { 0.0, 8.0 }, { 4.0, 4.0 } });
}

TEST (Pattern, TrimsToItsLengthAndAppendsToWhatOutputHeld)
{
    Pattern pattern; // one 4/4 bar
    // The step at 0.5 renders at 2 + 2 = 4, the pattern's end, so it is dropped; the step at 0
    // becomes beat 2 for 2 beats.
    pattern.clips.push_back (placedSequencer ({ 2.0, 0.0 }, { note (0.0, 0.5), note (0.5, 0.5) }));

    RenderOutput out;
    out.events = { note (1.0, 0.5, 70) };
    pattern.render (out);

    // The clip's second note starts at 4.0: gone; the first is cut at the pattern's end.
    Check::expectNotes (out.events, { { 1.0, 0.5, 70 }, { 2.0, 2.0, 60 } });
    // The pattern's own segment comes first, then the clip's, cut from 4 beats down to the 2 left
    // before the pattern ends.
    Check::expectSpans (out.segments, { { 0.0, 4.0 }, { 2.0, 2.0 } });
}

TEST (TimedClip, PlacementShiftsAndItsLengthCutsTheClip)
{
    struct Case
    {
        Ranges::Span<double> placement;
        std::vector<Check::ExpectedNote> notes;
        std::vector<Check::ExpectedSpan> segments;
    };

    // The clip renders notes at 0 (0.5 long) and 2 (1.0 long) and a 4-beat segment.
    const Case cases[] = {
        { { 2.0, 0.0 }, { { 2.0, 0.5, 60 }, { 4.0, 1.0, 60 } }, { { 2.0, 4.0 } } },
        { { 2.0, 1.0 }, { { 2.0, 0.5, 60 } }, { { 2.0, 1.0 } } },
        { { 2.0, 0.25 }, { { 2.0, 0.25, 60 } }, { { 2.0, 0.25 } } },
        { { -1.0, 2.5 }, { { -1.0, 0.5, 60 }, { 1.0, 0.5, 60 } }, { { -1.0, 2.5 } } },
    };

    for (const auto& c : cases)
    {
        // These two steps render at beat 0 for 0.5 and at beat 2 for 1.0. The placement start
        // shifts both, and the placement length drops the note at or past it and shortens the note
        // that crosses it.
        auto placed = placedSequencer (c.placement, { note (0.0, 0.125), note (0.5, 0.25) });

        RenderOutput out;
        // A preset length shows that rendering a TimedClip leaves out.length untouched.
        out.length = 11.0;
        placed.render (out);
        Check::expectNotes (out.events, c.notes);
        Check::expectSpans (out.segments, c.segments);
        EXPECT_DOUBLE_EQ (out.length, 11.0); // the clip's own length is dropped
    }
}

TEST (Pattern, CloneCopiesClipsDeeplyAndSharesThePlayHead)
{
    Pattern pattern;
    pattern.clips.push_back (placedSequencer ({ 0.0, 0.0 }, { note (0.0, 0.5) }));

    auto copy = pattern.clone();
    auto* c = dynamic_cast<Pattern*> (copy.get());
    ASSERT_NE (c, nullptr);
    EXPECT_EQ (c->playHead, pattern.playHead);
    ASSERT_EQ (c->clips.size(), 1u);
    // Distinct modifier pointers show that the clip's sequencer was deep-copied, not shared.
    EXPECT_NE (c->clips[0].clip.mod.get(), pattern.clips[0].clip.mod.get());

    dynamic_cast<StepPulseSequencer&> (*c->clips[0].clip.mod).steps.clear();
    EXPECT_EQ (dynamic_cast<StepPulseSequencer&> (*pattern.clips[0].clip.mod).steps.size(), 1u);
}
