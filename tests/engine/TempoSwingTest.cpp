/*
 * Tests the tempo parameter (text parsing, its 1 to 999 range, the skewed normalised mapping, save
 * and load, and the gesture flag) and the swing parameter's percent text. It also tests SwingWarp,
 * which turns normalised swing and a reference index into an amount and a period. That warp moves
 * times inside each period and is applied to every start and end in a render output.
 */
#include "core/json/Json.h"
#include "engine/sequencer/BPMParameter.h"
#include "engine/sequencer/Swing.h"
#include "engine/sequencer/SwingParam.h"
#include "frame/parameters/ParamHolder.h"

#include <gtest/gtest.h>

#include <cmath>

using nlohmann::json;
using namespace Kelo;
using namespace Kelo::Sequencer;

// Out-of-range text clamps to 1 or 999, and text with no number gives 1. Leading spaces and a
// trailing " bpm" are accepted.
TEST (BPMParameter, TextIsTakenToTheNearestTenThousandthWithinRange)
{
    struct Case
    {
        const char* text;
        float bpm;
    };

    const Case cases[] = {
        { "120", 120.0f }, { "0", 1.0f }, { "-5", 1.0f }, { "1500", 999.0f }, { "fast", 1.0f },
        { "120.5", 120.5f }, { "100.7", 100.7f }, { " 88 bpm", 88.0f }, { "99.99", 99.99f },
    };

    for (const auto& c : cases)
    {
        BPMParameter p;
        p.setFromText (c.text);
        EXPECT_FLOAT_EQ (p.getBpm(), c.bpm) << c.text;
    }
}

// A normalised 0.43078282 is 100 bpm. The shown text drops the fraction instead of rounding it, so
// 100.7 shows as "100" and 99.99 as "99".
TEST (BPMParameter, ShownTextIsCutToWholeBeats)
{
    BPMParameter p;
    p.setValueNotifyingHost (0.43078282f);
    EXPECT_EQ (p.getCurrentText(), "100");
    EXPECT_NEAR (p.getBpm(), 100.0f, 1e-3f);

    p.setFromText ("100.7");
    EXPECT_EQ (p.getCurrentText(), "100");
    p.setFromText ("99.99");
    EXPECT_EQ (p.getCurrentText(), "99");

    // The text of any other point of the range, the current tempo left alone.
    EXPECT_EQ (p.getTextForValue (0.0f), "1");
    EXPECT_EQ (p.getTextForValue (1.0f), "999");
    // Because of the skew, the middle of the normalised range shows 150, not 500.
    EXPECT_EQ (p.getTextForValue (0.5f), "150");
    EXPECT_EQ (p.getCurrentText(), "99");
}

// Below 0 or NaN clamps to 1 bpm, and above 1 clamps to 999.
TEST (BPMParameter, NormalisedRangeIsSkewedAroundOneHundredFifty)
{
    BPMParameter p;
    EXPECT_FLOAT_EQ (p.getDefaultValue(), 0.43078282f);
    EXPECT_NEAR (p.getValue(), 0.43078282f, 1e-6f); // 100 bpm when new

    p.setFromText ("150");
    EXPECT_NEAR (p.getValue(), 0.5f, 1e-4f);

    const float limits[][2] = { { 0.0f, 1.0f }, { -3.0f, 1.0f }, { 1.0f, 999.0f }, { 7.0f, 999.0f }, { NAN, 1.0f } };
    for (const auto& l : limits)
    {
        p.setValueNotifyingHost (l[0]);
        EXPECT_FLOAT_EQ (p.getBpm(), l[1]);
    }
}

// The tempo is stored as a string so that fractions survive. Missing, null or unparsable values
// load successfully but keep the 133.25 set before. Plain numbers are accepted and clamped, so 1e9
// becomes 999.
TEST (BPMParameter, TempoSurvivesSaveAndLoadAndMissingOrBadValuesLeaveIt)
{
    BPMParameter saved;
    saved.setFromText ("120.5");
    const auto stored = Json::save (saved);
    EXPECT_TRUE (stored["value"].is_string());

    BPMParameter loaded;
    ASSERT_TRUE (Json::load (loaded, stored));
    EXPECT_FLOAT_EQ (loaded.getBpm(), 120.5f);

    struct Case
    {
        const char* stored;
        float bpm;
    };

    const Case cases[] = {
        { R"({})", 133.25f },
        { R"({"value": "brisk"})", 133.25f },
        { R"({"value": null})", 133.25f },
        { R"({"value": "120"})", 120.0f },   // the older whole-beat text
        { R"({"value": "87.125"})", 87.125f },
        { R"({"value": 140})", 140.0f },
        { R"({"value": 1e9})", 999.0f },
    };

    for (const auto& c : cases)
    {
        BPMParameter p;
        p.setFromText ("133.25");
        ASSERT_TRUE (Json::load (p, json::parse (c.stored)));
        EXPECT_FLOAT_EQ (p.getBpm(), c.bpm) << c.stored;
    }

    // The round trip must be exact (EXPECT_EQ, not a float tolerance), even for values close to
    // whole beats such as 60.0001.
    for (const char* text : { "1", "999", "60.0001", "174.9999" })
    {
        BPMParameter p;
        p.setFromText (text);
        BPMParameter q;
        ASSERT_TRUE (Json::load (q, Json::save (p)));
        EXPECT_EQ (q.getBpm(), p.getBpm()) << text;
    }
}

TEST (BPMParameter, GestureFlagFollowsBeginAndEnd)
{
    BPMParameter p;
    EXPECT_FALSE (p.isGestureActive());
    p.beginChangeGesture();
    EXPECT_TRUE (p.isGestureActive());
    p.endChangeGesture();
    EXPECT_FALSE (p.isGestureActive());
}

// Over -200 to 200, normalised 0, 0.5 and 1 show -200%, 0% and 200%. The % sign is optional when
// reading, out-of-range text clamps to 0 or 1, and text with no number gives 0.5, which is 0%.
TEST (SwingParam, ShowsPercentAndReadsTextsWithOrWithoutIt)
{
    SwingParam swing (juce::ParameterID ("Swing", 1), "Swing", -200, 200, 0);
    EXPECT_EQ (swing.get(), 0);
    EXPECT_EQ (swing.getText (0.0f, 100), "-200%");
    EXPECT_EQ (swing.getText (0.5f, 100), "0%");
    EXPECT_EQ (swing.getText (1.0f, 100), "200%");
    EXPECT_EQ (swing.getText (swing.getValueForText ("-35%"), 100), "-35%");

    EXPECT_FLOAT_EQ (swing.getValueForText ("35%"), swing.getValueForText ("35"));
    EXPECT_FLOAT_EQ (swing.getValueForText ("500"), 1.0f);
    EXPECT_FLOAT_EQ (swing.getValueForText ("-900%"), 0.0f);
    EXPECT_FLOAT_EQ (swing.getValueForText ("none"), 0.5f);
}

TEST (SwingWarp, AmountAndPeriodFromTheSettings)
{
    // Normalised swing from 0.2 to 0.8 passes through as the amount unchanged. Outside that band
    // it is compressed, so 0.1 gives 0.15 and 0.9 gives 0.85, and the ends stop at 0.1005 and
    // 0.8995 instead of reaching 0 or 1.
    const double amounts[][2] = { { 0.0, 0.1005 }, { 0.1, 0.15 }, { 0.2, 0.2 }, { 0.5, 0.5 },
                                  { 0.75, 0.75 }, { 0.8, 0.8 }, { 0.9, 0.85 }, { 1.0, 0.8995 } };
    for (const auto& a : amounts)
        EXPECT_NEAR (SwingWarp::amountFor ((float) a[0]), a[1], 1e-7) << a[0];

    // NaN gives 0.5, the amount at which the warp leaves every time unchanged.
    EXPECT_DOUBLE_EQ (SwingWarp::amountFor (NAN), 0.5);

    // Indices 0, 1 and 2 give periods of 0.5, 1 and 2 beats, and any other index falls back to 1.
    // periodForValue rounds its value first: 0.5 rounds to 0, while 1.5 and 2.5 both round to 2.
    EXPECT_DOUBLE_EQ (SwingWarp::periodFor (0), 0.5);
    EXPECT_DOUBLE_EQ (SwingWarp::periodFor (1), 1.0);
    EXPECT_DOUBLE_EQ (SwingWarp::periodFor (2), 2.0);
    EXPECT_DOUBLE_EQ (SwingWarp::periodFor (3), 1.0);
    EXPECT_DOUBLE_EQ (SwingWarp::periodFor (-1), 1.0);
    EXPECT_DOUBLE_EQ (SwingWarp::periodForValue (0.4f), 0.5);
    EXPECT_DOUBLE_EQ (SwingWarp::periodForValue (0.5f), 0.5); // halves to even
    EXPECT_DOUBLE_EQ (SwingWarp::periodForValue (1.5f), 2.0);
    EXPECT_DOUBLE_EQ (SwingWarp::periodForValue (2.5f), 2.0);
    EXPECT_DOUBLE_EQ (SwingWarp::periodForValue (7.0f), 1.0);
    EXPECT_DOUBLE_EQ (SwingWarp::periodForValue (NAN), 1.0);
}

// With amount 0.75 and period 1, each half period moves to 0.75 in every period (0.5 goes to 0.75,
// 2.5 to 2.75). Whole periods stay where they are, and negative times clamp to 0.
TEST (SwingWarp, MovesTheHalfPeriodAndKeepsBoundaries)
{
    const double points[][2] = { { 0.5, 0.75 }, { 2.5, 2.75 }, { 3.0, 3.0 }, { 0.25, 0.5625 }, { 0.0, 0.0 }, { -0.3, 0.0 } };
    for (const auto& p : points)
        EXPECT_NEAR (swingWarp (0.75, 1.0, p[0]), p[1], 1e-12) << p[0];

    // Amount 0.5 must give back exactly the same time for every period, so no swing never shifts
    // notes.
    for (double period : { 0.5, 1.0, 2.0 })
        for (double t : { 0.0, 0.1, 0.3, 0.77, 1.5, 3.999, 17.25 })
            EXPECT_EQ (swingWarp (0.5, period, t), t) << period << " " << t;
}

TEST (SwingWarp, WarpsStartAndEndOfEveryEntryAndSegment)
{
    Modifiers::RenderOutput out;
    out.length = 4.0;
    TimedEvent e;
    e.time = { 0.5, 0.5 };
    out.events = { e };
    out.segments = { { 0.5, 3.5, nullptr, true } };
    out.noteSegments = { { 1.5, 0.0, nullptr, true } };

    swingWarp (SwingWarp { 0.75, 1.0 }, out);
    EXPECT_DOUBLE_EQ (out.events[0].time.start, 0.75);
    EXPECT_DOUBLE_EQ (out.events[0].time.length, 0.25);
    EXPECT_DOUBLE_EQ (out.segments[0].start, 0.75);
    EXPECT_DOUBLE_EQ (out.segments[0].length, 3.25);
    EXPECT_DOUBLE_EQ (out.noteSegments[0].start, 1.75);
    EXPECT_DOUBLE_EQ (out.noteSegments[0].length, 0.0);
    EXPECT_DOUBLE_EQ (out.length, 4.0);
}

TEST (SwingWarp, InputsComeFromTheSwingAndSwingRefParameters)
{
    Audio::ParamHolder<SwingParam> swing ("Swing", "Swing", -200, 200, 0);
    Audio::ParamHolder<juce::AudioParameterChoice> swingRef ("SwingRef", "SwingRef",
                                                              juce::StringArray { "1/8", "1/4", "1/2" }, 1);
    EXPECT_EQ (swing.get().getParameterID(), "Swing");

    // With the defaults (0% swing, reference index 1) the amount is 0.5 and the period is 1 beat.
    auto warp = SwingWarp::fromParameters (swing.get(), swingRef.get());
    EXPECT_DOUBLE_EQ (warp.amount, 0.5);
    EXPECT_DOUBLE_EQ (warp.period, 1.0);

    // 100% is normalised 0.75, which lies inside the pass-through band, so the amount is 0.75.
    // Choice value 0 selects 1/8, a period of 0.5 beats.
    swing.get().setValueNotifyingHost (swing.get().getValueForText ("100%"));
    swingRef.get().setValueNotifyingHost (0.0f);
    warp = SwingWarp::fromParameters (swing.get(), swingRef.get());
    EXPECT_DOUBLE_EQ (warp.amount, 0.75);
    EXPECT_DOUBLE_EQ (warp.period, 0.5);

    // The top of both ranges gives the compressed maximum amount, 0.8995, and the 1/2 reference, a
    // period of 2 beats.
    swing.get().setValueNotifyingHost (1.0f);
    swingRef.get().setValueNotifyingHost (1.0f);
    warp = SwingWarp::fromParameters (swing.get(), swingRef.get());
    EXPECT_NEAR (warp.amount, 0.8995, 1e-7);
    EXPECT_DOUBLE_EQ (warp.period, 2.0);
}
