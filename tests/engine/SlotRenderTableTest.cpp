// Exact renders of a pattern through a playback slot, the way the product plays it: a slot's
// clip refers to a step sequencer whose length is a bar (times the grid for "Multiply"),
// optionally windowed, then swing-warped into the slot's cache.
#include "RenderExpect.h"

#include "engine/sequencer/PlaybackSlot.h"
#include "engine/sequencer/modifiers/ModRef.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Kelo;
using namespace Kelo::Sequencer;
using namespace Kelo::Sequencer::Modifiers;
using Kelo::Check::step;

namespace
{
struct Case
{
    const char* name;
    Bar bar;
    int multiplyByGrid; // 0: the pattern lasts one bar
    std::vector<TimedEvent> steps;
    Ranges::Span<double> window;
    float swing; // normalised: 0 = -200%, 0.5 = none, 1 = +200%
    int swingRef; // 0 = 1/8, 1 = 1/4, 2 = 1/2
    double length;
    std::vector<Check::ExpectedNote> notes;
    std::vector<Check::ExpectedSpan> segments;
};

const double a75 = 0.75; // +100% swing
const float swingPlus100 = 0.75f;

const std::vector<Case> cases = {
    { "4/4, straight", { 4, 4 }, 0,
      { step (0.0, 0.25, 60), step (0.25, 0.125, 61), step (0.5, 0.25, 62), step (0.875, 0.125, 63) },
      {}, 0.5f, 1, 4.0,
      { { 0.0, 1.0, 60 }, { 1.0, 0.5, 61 }, { 2.0, 1.0, 62 }, { 3.5, 0.5, 63 } },
      { { 0.0, 4.0 } } },

    { "7/8, straight", { 7, 8 }, 0,
      { step (0.0, 1.0 / 7.0, 60), step (3.0 / 7.0, 2.0 / 7.0, 61), step (6.0 / 7.0, 1.0 / 7.0, 62) },
      {}, 0.5f, 1, 3.5,
      { { 0.0, 0.5, 60 }, { 1.5, 1.0, 61 }, { 3.0, 0.5, 62 } },
      { { 0.0, 3.5 } } },

    { "Multiply: 2/4 x grid 4, a note running past the end", { 2, 4 }, 4,
      { step (0.25, 0.25, 60), step (0.875, 0.25, 61) },
      {}, 0.5f, 1, 8.0,
      { { 2.0, 2.0, 60 }, { 7.0, 2.0, 61 } },
      { { 0.0, 8.0 } } },

    { "Multiply with a window of the pattern's length cuts at the loop end", { 2, 4 }, 4,
      { step (0.25, 0.25, 60), step (0.875, 0.25, 61) },
      { 0.0, 8.0 }, 0.5f, 1, 8.0,
      { { 2.0, 2.0, 60 }, { 7.0, 1.0, 61 } },
      { { 0.0, 8.0 } } },

    { "window crossing the pattern's end keeps what starts inside it", { 4, 4 }, 0,
      { step (0.25, 0.25, 60), step (0.875, 0.25, 61) },
      { 3.0, 2.0 }, 0.5f, 1, 2.0,
      { { 0.5, 1.0, 61 } },
      {} },

    { "swing +100% at 1/4: the reference points", { 4, 4 }, 0,
      { step (0.0625, 0.0625, 60), step (0.125, 0.125, 61), step (0.625, 0.125, 62), step (0.75, 0.25, 63) },
      {}, swingPlus100, 1, 4.0,
      // 0.25 -> 0.25^log2(4/3) = 0.5625, 0.5 -> 0.75, 2.5 -> 2.75, whole beats stay.
      { { 0.5625, 0.1875, 60 }, { 0.75, 0.25, 61 }, { 2.75, 0.25, 62 }, { 3.0, 1.0, 63 } },
      { { 0.0, 4.0 } } },

    { "swing +100% at 1/8", { 4, 4 }, 0,
      { step (0.0625, 0.0625, 60), step (0.125, 0.0625, 61) },
      {}, swingPlus100, 0, 4.0,
      { { 0.375, 0.125, 60 }, { 0.5, 0.375, 61 } },
      { { 0.0, 4.0 } } },

    { "swing -200% at 1/2 moves the half period to a = 0.1005", { 4, 4 }, 0,
      { step (0.25, 0.25, 60) },
      {}, 0.0f, 2, 4.0,
      { { 0.201, 1.799, 60 } },
      { { 0.0, 4.0 } } },

    { "no swing is the identity whatever the reference", { 7, 8 }, 0,
      { step (0.1, 0.3, 60) },
      {}, 0.5f, 2, 3.5,
      { { 0.35, 1.05, 60 } },
      { { 0.0, 3.5 } } },

    { "swing applies after the window moved the notes", { 4, 4 }, 0,
      { step (0.375, 0.125, 60) },
      { 1.0, 2.0 }, swingPlus100, 1, 2.0,
      { { a75, 0.25, 60 } },
      {} },

    { "notes come out ordered by start, whatever their order in the list", { 4, 4 }, 0,
      { step (0.5, 0.5, 60), step (0.0, 0.5, 60), step (0.25, 0.25, 61) },
      {}, 0.5f, 1, 4.0,
      { { 0.0, 2.0, 60 }, { 1.0, 1.0, 61 }, { 2.0, 2.0, 60 } },
      { { 0.0, 4.0 } } },

    { "a note of no length where the next begins comes first", { 4, 4 }, 0,
      { step (0.5, 0.25, 60), step (0.5, 0.0, 60), step (0.25, 0.25, 60) },
      {}, 0.5f, 1, 4.0,
      { { 1.0, 1.0, 60 }, { 2.0, 0.0, 60 }, { 2.0, 1.0, 60 } },
      { { 0.0, 4.0 } } },
};
} // namespace

TEST (SlotRender, PatternsRenderExactlyThroughTheSlot)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        StepPulseSequencer pattern;
        pattern.grid = c.multiplyByGrid > 0 ? c.multiplyByGrid : 1;
        pattern.duration.mode = 1;
        pattern.duration.duration = c.bar.getLength() * (c.multiplyByGrid > 0 ? c.multiplyByGrid : 1);
        pattern.steps.assign (c.steps.begin(), c.steps.end());

        PlaybackSlot slot;
        slot.clip.mod = std::make_unique<ModRef> (&pattern);
        slot.clip.time = c.window;
        slot.render ({ SwingWarp::amountFor (c.swing), SwingWarp::periodFor (c.swingRef) });

        EXPECT_NEAR (slot.cache.length, c.length, 1e-12);
        EXPECT_NEAR (slot.length, c.length, 1e-12);
        Check::expectNotes (slot.cache.events, c.notes);
        Check::expectSpans (slot.cache.segments, c.segments);
        for (const auto& s : slot.cache.segments)
            EXPECT_EQ (s.object, pattern.playHead);
    }
}
