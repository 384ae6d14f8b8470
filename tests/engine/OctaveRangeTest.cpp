/*
 * Tests OctaveRange through the ConnectedIntParam for its lowest or highest octave. Every way of
 * writing a value leaves the pair ordered by moving the other end, and an index one step out of
 * range wraps to the far end. The published pair is each octave plus 2: the defaults -1 and 6 give
 * (1, 8), or notes 12 to 96 at 12 per octave. JSON loading clamps each value on its own and does
 * not reorder them. The GUIMapping test checks that two quick publishes reach the editor as one
 * notification holding the newer map.
 */
#include "engine/arp/GUIMapping.h"
#include "engine/arp/OctaveRange.h"

#include "core/json/Json.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/NotifyCounter.h"

#include <gtest/gtest.h>

using namespace Kelo;
using namespace Kelo::Audio::Plugins::OrvexArp;

namespace
{
using Pair = std::pair<int32_t, int32_t>;
} // namespace

TEST (OctaveRange, EveryWayOfWritingCorrectsThePairAndPublishesIt)
{
    struct Case
    {
        const char* name;
        int lowest, highest;
        bool writeLowest; // else the highest
        std::function<void (ConnectedIntParam&)> write;
        int expectedLowest, expectedHighest;
        Pair published;
    };
    // Builds a writer that sets the parameter by index.
    const auto index = [] (int v) { return [v] (ConnectedIntParam& p) { p.setIndex (v); }; };
    const std::vector<Case> cases = {
        { "lowest 5 over highest 3 raises the highest", 0, 3, true, index (5), 5, 6, { 7, 8 } },
        { "highest 0 under lowest 2 lowers the lowest", 2, 6, false, index (0), -1, 0, { 1, 2 } },
        { "lowest 6 wraps to -1", 2, 4, true, index (6), -1, 4, { 1, 6 } },
        { "highest -1 wraps to 6", 2, 4, false, index (-1), 2, 6, { 4, 8 } },
        { "normalised value", 0, 2, true, [] (ConnectedIntParam& p) { p.setValueNotifyingHost (1.0f); }, 5, 6, { 7, 8 } },
        { "plain value", 0, 2, true, [] (ConnectedIntParam& p) { p.setPlainValue (4.0f); }, 4, 5, { 6, 7 } },
        { "text", 3, 5, false, [] (ConnectedIntParam& p) { p.setFromText ("1"); }, 0, 1, { 2, 3 } },
        { "menu", 0, 2, true, [] (ConnectedIntParam& p) { p.getMenuChoices().children[5].action(); }, 4, 5, { 6, 7 } },
    };

    for (const auto& c : cases)
    {
        OctaveRange range;
        range.lowest = c.lowest;
        range.highest = c.highest;
        // Writes through the parameter returned here must land in range, as the expectations below
        // check.
        auto param = c.writeLowest ? range.getMinParam() : range.getMaxParam();
        c.write (param);
        EXPECT_EQ (range.lowest, c.expectedLowest) << c.name;
        EXPECT_EQ (range.highest, c.expectedHighest) << c.name;
        EXPECT_EQ (range.getPublished(), c.published) << c.name;
    }
}

TEST (OctaveRange, DefaultsPublishTheNoteRangeTwelveToNinetySix)
{
    OctaveRange range;
    EXPECT_EQ (range.getPublished(), Pair (1, 8));
    EXPECT_EQ (range.getMinParam().getCurrentText(), "-1");
    EXPECT_EQ (range.getMaxParam().getCurrentText(), "6");
}

TEST (OctaveRange, LoadingTakesThePairAsStoredAndClampsEachValueToItsParameterRange)
{
    struct LoadCase
    {
        const char* json;
        int lowest, highest;
        Pair published;
    };
    const std::vector<LoadCase> cases = {
        { R"({"Min": 4, "Max": 2})", 4, 2, { 6, 6 } },
        { R"({"Min": 0, "Max": 3})", 0, 3, { 2, 5 } },
        { R"({"Min": 99, "Max": -7})", 5, 0, { 7, 7 } },
        { R"({"Min": -2147483648, "Max": 2147483647})", -1, 6, { 1, 8 } },
        { R"({"Max": 3})", -1, 3, { 1, 5 } },
    };

    for (const auto& c : cases)
    {
        OctaveRange range;
        Json::load (range, nlohmann::json::parse (c.json));
        EXPECT_EQ (range.lowest, c.lowest) << c.json;
        EXPECT_EQ (range.highest, c.highest) << c.json;
        EXPECT_EQ (range.getPublished(), c.published) << c.json;
    }

    OctaveRange range;
    range.lowest = 2;
    range.highest = 3;
    EXPECT_EQ (Json::save (range), nlohmann::json::parse (R"({"Max": 3, "Min": 2})"));
}

TEST (GUIMapping, EditorCopiesOnlyTheNewestPublishedMap)
{
    GUIMapping gui;
    // Counts how many times the broadcaster notifies.
    Kelo::Test::NotifyCounter notified (gui.broadcaster);

    PitchMap map;
    for (int note = 0; note < 128; ++note)
        map.sortedHeld.push_back (note); // every note held at once
    map.rows[64].count = 1;
    map.rows[64].notes[0] = 60;
    map.noteBounds = { 12, 96 };
    gui.publish (map);

    // The second publish changes one row note and shrinks sortedHeld to 3, so the test can tell
    // which map the editor copied.
    map.rows[64].notes[0] = 62;
    map.sortedHeld.resize (3);
    gui.publish (map);

    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return notified.count > 0; }, 10000));
    // A poll made after the first notification must not fire again, so the count stays at 1.
    Kelo::Test::pollListenersNow(); // a later poll finds nothing newer
    EXPECT_EQ (notified.count, 1);
    EXPECT_EQ (gui.mapping.rows[64].notes[0], 62);
    EXPECT_EQ (gui.mapping.sortedHeld.size(), 3u);
    EXPECT_EQ (gui.mapping.noteBounds, Pair (12, 96));
}
