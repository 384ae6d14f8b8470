// The embedded colour and constant files: the shape the asset scheme reads and the values the
// editor paints with.
#include "EmbeddedJson.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
/** ARGB as the scheme builds it: alpha × 2^24 + red × 2^16 + green × 2^8 + blue. */
uint32_t argbOf (const nlohmann::json& c)
{
    return ((uint32_t) c.value ("a", 0) << 24) | ((uint32_t) c.value ("r", 0) << 16)
           | ((uint32_t) c.value ("g", 0) << 8) | (uint32_t) c.value ("b", 0);
}
} // namespace

TEST (ResourceColorFile, EveryColourHasFourChannelsFrom0To255)
{
    const auto colours = Orvex::Test::readEmbeddedJson ("Colors.json");
    ASSERT_TRUE (colours.is_object());
    EXPECT_EQ (colours.size(), 19u);

    for (auto& [name, value] : colours.items())
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (value.is_object());
        // An absent channel reads as 0, and a value past 255 wraps: both would change the colour.
        ASSERT_EQ (value.size(), 4u);
        for (auto* channel : { "r", "g", "b", "a" })
        {
            ASSERT_TRUE (value.contains (channel)) << channel;
            ASSERT_TRUE (value[channel].is_number_integer()) << channel;
            EXPECT_GE (value[channel].get<int>(), 0) << channel;
            EXPECT_LE (value[channel].get<int>(), 255) << channel;
        }
    }
}

TEST (ResourceColorFile, ColoursTheEditorPaintsWithHaveTheirValues)
{
    struct Case
    {
        const char* name;
        uint32_t argb;
    };
    // Worked out from (r, g, b, a): e.g. "GridColor" (120, 80, 120, 255) is ff 78 50 78.
    const Case cases[] = {
        { "GridColor", 0xff785078 },     { "LengthDivider", 0xff785078 }, { "LogoPopupBack", 0xff1e0828 },
        { "PreviewBack", 0xff140505 },   { "MiddleRow", 0xc8be32be },     { "PianoBack", 0xd20f050a },
        { "SynthOverlay", 0xc80f050a },  { "MidiPlayerOverlay", 0x96000000 }, { "LoopFitOverlay", 0x96000000 },
        { "ArpHeader", 0xc81e051e },     { "SoundBack", 0x001e0828 },     { "PianoRollFrame", 0x00785078 },
    };

    const auto colours = Orvex::Test::readEmbeddedJson ("Colors.json");
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (colours.contains (c.name));
        EXPECT_EQ (argbOf (colours[c.name]), c.argb);
    }
}

TEST (ResourceConstantFile, HoldsTheCornerRadiusAndStrokeWidths)
{
    const auto constants = Orvex::Test::readEmbeddedJson ("Constants.json");
    ASSERT_TRUE (constants.is_object());

    struct Case
    {
        const char* name;
        double value;
    };
    const Case cases[] = {
        { "PreviewBoxCorner", 12.3 }, { "DefaultStroke", 0.003 }, { "ThinStroke", 0.002 }, { "ThinnerStroke", 0.0013 },
    };

    EXPECT_EQ (constants.size(), std::size (cases));
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (constants.contains (c.name));
        const auto& item = constants[c.name];
        ASSERT_TRUE (item.is_object());
        EXPECT_EQ (item.size(), 1u);
        ASSERT_TRUE (item.contains ("value"));
        ASSERT_TRUE (item["value"].is_number());
        EXPECT_DOUBLE_EQ (item["value"].get<double>(), c.value);
    }
}
