/*
 * Tests the level meter: a reader that polls an audio-side level record, and the bar that draws
 * what that reader shows. Each test builds a Record, and the reader reaches its two atomics
 * through source(). While alive, the reader counts itself in readers, and on each tick it turns
 * level into a shown value. Most tests tick by hand so each value can be checked at a known step;
 * one lets the shared timer tick through the message loop. The bar tests step the bar's own reader
 * through SteppedBar, then check getLevel and the pixels it paints.
 */
#include "ui/toolkit/meters/Meters.h"

#include "tests/support/MessageLoop.h"
#include "tests/ui/toolkit/ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace Kelo;
using namespace Kelo::GUI::Visualizers;

namespace
{
/** The audio side's output-level record. */
struct Record
{
    // Raised by each live MeterReader or MeterBar and lowered when it is destroyed, so the audio
    // side can see whether anyone is reading.
    std::atomic<int32_t> readers { 0 };
    std::atomic<float> level { 0.0f };

    LevelSource source() { return { readers, level }; }
};

/** A bar whose reader is stepped by hand instead of by the timer. */
struct SteppedBar : MeterBar
{
    using MeterBar::MeterBar;
    // The first tick only reads the new level and a second one shows it, so callers pass 2 ticks
    // to see a value displayed.
    void show (Record& r, float level, int ticks = 1)
    {
        r.level = level;
        for (int i = 0; i < ticks; ++i)
            repainter.reader.tick();
    }
};
} // namespace

// A MeterBar holds its own reader, so it counts as a second reader next to the standalone one.
TEST (MeterReader, CountsItselfAsAReaderWhileItExists)
{
    Record record;
    {
        MeterReader a (record.source());
        EXPECT_EQ (record.readers, 1);
        {
            MeterBar b (record.source());
            EXPECT_EQ (record.readers, 2);
        }
        EXPECT_EQ (record.readers, 1);
    }
    EXPECT_EQ (record.readers, 0);
}

TEST (MeterReader, RisesAtOnceAndFallsLinearly)
{
    // Levels fed tick by tick, and the values shown at those ticks (the cube root of the level;
    // a rise shows one tick later, a fall glides by 1/20 of its height per tick).
    struct Case
    {
        const char* name;
        std::vector<float> levels;
        std::vector<float> shown;
    };
    const float n = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Traced: a drop from 1 to 0 has height 1, so each tick takes 0.05. In the floor case the
    // target is the cube root of 0.216, which is 0.6, so from 0.9 the step is 0.3/20 = 0.015,
    // giving 0.885. In the restart case the reader glides from 1 toward 0.9 by 0.005, then from
    // 0.99 toward 0 by 0.0495, giving 0.9405. Infinity and NaN fall like silence.
    const Case cases[] = {
        { "steady 0.125 shows 0.5", { 0.125f, 0.125f, 0.125f }, { 0.0f, 0.5f, 0.5f } },
        { "drop from 1 to 0", { 1, 1, 0, 0, 0, 0 }, { 0, 1, 1, 0.95f, 0.9f, 0.85f } },
        { "a rise interrupts a fall", { 1, 1, 0, 0, 1, 1 }, { 0, 1, 1, 0.95f, 0.9f, 1 } },
        { "a higher floor during a fall glides to it from where it is",
          { 1, 1, 0, 0, 0.216f, 0.216f }, { 0, 1, 1, 0.95f, 0.9f, 0.885f } },
        { "a lower reading restarts the glide from where it is",
          { 1, 1, 0.729f, 0.729f, 0, 0 }, { 0, 1, 1, 0.995f, 0.99f, 0.9405f } },
        { "non-finite and negative levels read as silence", { 1, 1, n, inf, -inf, -1 }, { 0, 1, 1, 0.95f, 0.9f, 0.85f } },
    };

    for (const auto& c : cases)
    {
        // A fresh record and reader for each case, so no glide carries over between cases.
        Record record;
        MeterReader reader (record.source()); // its first tick has read 0
        for (size_t i = 0; i < c.levels.size(); ++i)
        {
            record.level = c.levels[i];
            reader.tick();
            EXPECT_NEAR (reader.getShown(), c.shown[i], 1.0e-5f) << c.name << ", tick " << i;
        }
    }
}

TEST (MeterReader, AFullFallTakesTwentyTicks)
{
    Record record;
    record.level = 1.0f;
    // The level is already 1 when the reader is built, so its first read is 1 and a single tick
    // shows it.
    MeterReader reader (record.source());
    reader.tick();
    ASSERT_EQ (reader.getShown(), 1.0f);

    record.level = 0.0f;
    reader.tick(); // sees the drop, still shows 1
    EXPECT_EQ (reader.getShown(), 1.0f);
    // Twenty steps of 0.05 each take the shown value from 1 down to 0.
    for (int i = 1; i <= 20; ++i)
    {
        reader.tick();
        EXPECT_NEAR (reader.getShown(), 1.0f - 0.05f * (float) i, 1.0e-5f) << i;
    }
    // Compared exactly: the glide has to land on 0, not just near it.
    EXPECT_EQ (reader.getShown(), 0.0f); // exactly empty at the end
}

TEST (MeterReader, TellsItsListenersOnlyWhenTheShownValueChanges)
{
    Record record;
    MeterReader reader (record.source());
    int notes = 0;
    Events::Listener l;
    l.callback = CallbackFunc ([&] { ++notes; });
    reader.broadcaster.add (l);

    // At silence the shown value stays 0, so these ticks send nothing.
    for (int i = 0; i < 5; ++i)
        reader.tick();
    EXPECT_EQ (notes, 0);

    record.level = 1.0f;
    // The shown value changes only once, from 0 to 1 on the second tick, and then stays at 1, so
    // exactly one note is sent.
    for (int i = 0; i < 5; ++i)
        reader.tick();
    EXPECT_EQ (notes, 1);
}

TEST (MeterReader, FollowsTheSourceOnTheSharedTimer)
{
    Record record;
    MeterReader reader (record.source());
    record.level = 0.125f;
    // No manual tick here; the value can only reach 0.5, the cube root of 0.125, through the
    // shared timer.
    EXPECT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return reader.getShown() == 0.5f; }));
}

TEST (MeterBar, LevelStaysWithinTheBar)
{
    struct Case
    {
        float level;
        float shown;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A level of 8 has cube root 2, which the bar reports as 1; NaN reports 0.
    for (auto c : { Case { 0.125f, 0.5f }, Case { 8.0f, 1.0f }, Case { 1.0f, 1.0f }, Case { nan, 0.0f }, Case { 0.0f, 0.0f } })
    {
        Record record;
        SteppedBar bar (record.source());
        bar.show (record, c.level, 2);
        EXPECT_EQ (bar.getLevel(), c.shown) << c.level;
    }
}

TEST (MeterBar, DrawsFromTheBottomOverAGradientOfTheWholeHeight)
{
    Record record;
    SteppedBar bar (record.source());
    bar.setSize (20, 100);

    // On a 100-pixel bar, a shown value of 0.5 puts the top edge at y 50.
    bar.show (record, 0.125f, 2); // half full: its top edge at the yellow stop
    const auto half = bar.createComponentSnapshot (bar.getLocalBounds());
    bar.show (record, 1.0f, 2);
    const auto full = bar.createComponentSnapshot (bar.getLocalBounds());

    // Both snapshots side by side, saved for inspection; the assertions read the snapshots
    // themselves.
    juce::Image strip (juce::Image::ARGB, 50, 100, true);
    juce::Graphics g (strip);
    g.drawImageAt (half, 0, 0);
    g.drawImageAt (full, 30, 0);
    Kelo::Test::saveSnapshot (strip, "MeterBar.png");

    EXPECT_EQ (half.getPixelAt (10, 25).getAlpha(), 0);           // empty above the level
    EXPECT_GT (half.getPixelAt (10, 95).getGreen(), 100);         // green at the bottom
    EXPECT_LT (half.getPixelAt (10, 95).getRed(), 40);
    // Row 52 lies just under the half-full edge. There the gradient is yellow because it spans the
    // whole height, not only the filled part.
    const auto top = half.getPixelAt (10, 52);                    // just below the half: yellow
    EXPECT_GT (top.getRed(), 200);
    EXPECT_GT (top.getGreen(), 200);
    EXPECT_GT (full.getPixelAt (10, 3).getRed(), 200);            // red only when full
    EXPECT_LT (full.getPixelAt (10, 3).getGreen(), 40);
}
