/*
 * Checks that StaticFontMap hands out fonts from a cache keyed by file name and group. Repeated
 * lookups share one typeface, each group gets its own entry, and a missing or unreadable file
 * yields the default font instead of a font with no glyphs. Every test goes through the static
 * getTypeface, so cached state carries over from test to test. For that reason the group test
 * counts entries relative to the number present before it starts.
 */
#include "ToolkitTestSupport.h"

#include "ui/toolkit/fonts/StaticFontMap.h"

#include <gtest/gtest.h>

using Kelo::Binaries::StaticFontMap;
using Kelo::Test::testGroup;

TEST (StaticFontMap, AnEmbeddedFontIsLoadedOnceAndSharedByCopies)
{
    // Two lookups of one name in one group; comparing the typeface pointers below shows that both
    // copies wrap one typeface object.
    auto first = StaticFontMap::getTypeface ("DejaVuSansMono-Bold.ttf", testGroup);
    auto second = StaticFontMap::getTypeface ("DejaVuSansMono-Bold.ttf", testGroup);

    EXPECT_EQ (first.getTypefaceName(), "DejaVu Sans Mono");
    EXPECT_FLOAT_EQ (first.getHeight(), 14.0f);
    EXPECT_EQ (first.getTypefacePtr().get(), second.getTypefacePtr().get());

    // A caller's height change stays on its copy.
    first.setHeight (30.0f);
    EXPECT_FLOAT_EQ (StaticFontMap::getTypeface ("DejaVuSansMono-Bold.ttf", testGroup).getHeight(), 14.0f);
}

TEST (StaticFontMap, EachGroupHasItsOwnEntry)
{
    // The cache is shared with earlier tests, so only its growth is checked. A, then B, then A
    // again adds 2 entries, because the second A reuses its entry.
    const auto before = StaticFontMap::getNumCached();
    StaticFontMap::getTypeface ("DejaVuSansMono-Bold.ttf", "FontGroupA");
    StaticFontMap::getTypeface ("DejaVuSansMono-Bold.ttf", "FontGroupB");
    StaticFontMap::getTypeface ("DejaVuSansMono-Bold.ttf", "FontGroupA");
    EXPECT_EQ (StaticFontMap::getNumCached(), before + 2);
    // The unregistered group has no such file: a different font from the test group's.
    EXPECT_NE (StaticFontMap::getTypeface ("DejaVuSansMono-Bold.ttf", "FontGroupA").getTypefaceName(),
               StaticFontMap::getTypeface ("DejaVuSansMono-Bold.ttf", testGroup).getTypefaceName());
}

// A typeface made from bytes that are no font has no glyphs: text drawn with it would vanish.
TEST (StaticFontMap, MissingOrUnreadableFontsFallBackToTheDefaultFont)
{
    // A default-constructed font supplies the typeface name that the fallback must carry.
    const juce::Font defaultFont;
    for (auto* name : { "NoSuchFont.ttf", "NotAFont.ttf" })
    {
        SCOPED_TRACE (name);
        auto font = StaticFontMap::getTypeface (name, testGroup);
        ASSERT_NE (font.getTypefacePtr(), nullptr);
        EXPECT_EQ (font.getTypefaceName(), defaultFont.getTypefaceName());
        // A positive string width shows that the fallback has glyph metrics.
        EXPECT_GT (font.getStringWidthFloat ("Orvex"), 0.0f);

        // The image is cleared, so every pixel starts with alpha 0 and any nonzero alpha after
        // drawing is ink from the text.
        juce::Image image (juce::Image::ARGB, 60, 20, true);
        {
            juce::Graphics g (image);
            g.setColour (juce::Colours::white);
            g.setFont (font);
            g.drawText ("Orvex", image.getBounds(), juce::Justification::centred, false);
        }
        bool inked = false;
        // Scans rows, then columns, and stops at the first inked pixel.
        for (int y = 0; y < image.getHeight() && ! inked; ++y)
            for (int x = 0; x < image.getWidth() && ! inked; ++x)
                inked = image.getPixelAt (x, y).getAlpha() > 0;
        EXPECT_TRUE (inked);
    }
}
