// Every embedded font file loads as a typeface through JUCE, as the editor's font map loads it,
// and holds the face and style its file name promises.
#include "BinaryDataNames.h"

#include "core/resources/BinaryRegistry.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace
{
juce::Typeface::Ptr loadEmbedded (const juce::String& fileName)
{
    const auto info = Kelo::Binaries::getResource (fileName, "BinaryData");
    if (info.data == nullptr || info.size <= 0)
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor (info.data, (size_t) info.size);
}

juce::Path outlineOf (juce::Typeface& typeface, juce::juce_wchar character)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);
    juce::Path path;
    if (! glyphs.isEmpty())
        typeface.getOutlineForGlyph (glyphs.getFirst(), path);
    return path;
}
} // namespace

TEST (ResourceFonts, EveryFontFileLoadsAsANamedTypeface)
{
    for (auto* file : Orvex::Test::BinaryDataNames::fonts)
    {
        SCOPED_TRACE (file);
        const auto typeface = loadEmbedded (file);
        ASSERT_NE (typeface, nullptr);
        // An unreadable file still gives a typeface object, but one without a name or glyphs.
        EXPECT_TRUE (typeface->getName().isNotEmpty());
        EXPECT_GT (typeface->getAscent(), 0.0f);
        EXPECT_GT (typeface->getStringWidth ("Orvex 1/16D"), 0.0f);
    }
}

TEST (ResourceFonts, EachFileHoldsTheFaceAndStyleItsNameSays)
{
    struct Case
    {
        const char* file;
        const char* family;
        const char* styleWord; // part of the style name; empty for the plain style
        bool italic;
    };
    // The variable-font names hold the static regular weight; the three commercial-face names
    // hold Cabin in the matching style.
    const Case cases[] = {
        { "Montserrat-Thin.ttf", "Montserrat", "Thin", false },
        { "Montserrat-ExtraLight.ttf", "Montserrat", "ExtraLight", false },
        { "Montserrat-Regular.ttf", "Montserrat", "Regular", false },
        { "Montserrat-Medium.ttf", "Montserrat", "Medium", false },
        { "Montserrat-SemiBold.ttf", "Montserrat", "SemiBold", false },
        { "Montserrat-Bold.ttf", "Montserrat", "Bold", false },
        { "Montserrat-ExtraBold.ttf", "Montserrat", "ExtraBold", false },
        { "Montserrat-VariableFont_wght.ttf", "Montserrat", "Regular", false },
        { "Orbitron-Regular.ttf", "Orbitron", "Regular", false },
        { "Orbitron-Medium.ttf", "Orbitron", "Medium", false },
        { "Orbitron-SemiBold.ttf", "Orbitron", "SemiBold", false },
        { "Orbitron-Bold.ttf", "Orbitron", "Bold", false },
        { "Orbitron-ExtraBold.ttf", "Orbitron", "ExtraBold", false },
        { "Orbitron-Black.ttf", "Orbitron", "Black", false },
        { "Orbitron-VariableFont_wght.ttf", "Orbitron", "Regular", false },
        { "JosefinSans-VariableFont_wght.ttf", "Josefin Sans", "Regular", false },
        { "AvenirNextLTPro-Regular.otf", "Cabin", "Regular", false },
        { "AvenirNextLTPro-Bold.otf", "Cabin", "Bold", false },
        { "AvenirNextLTPro-It.otf", "Cabin", "Italic", true },
    };
    ASSERT_EQ (std::size (cases), Orvex::Test::BinaryDataNames::fonts.size());

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        const auto typeface = loadEmbedded (c.file);
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), c.family);
        // "Bold" must not be satisfied by "SemiBold" or "ExtraBold": compare whole style words.
        const auto style = typeface->getStyle();
        EXPECT_EQ (style.removeCharacters (" "), juce::String (c.styleWord)) << style;
        EXPECT_EQ (style.containsIgnoreCase ("Italic"), c.italic) << style;
    }
}

TEST (ResourceFonts, EveryLetterDigitAndPunctuationOfTheInterfaceHasItsOwnGlyph)
{
    // A face without a character draws its missing-glyph box. Labels, values and note names
    // ("1/16D", "Db", "-12", "0.10 dB", "Version 1.0.3", "New Version Available!") use letters,
    // digits and this punctuation only. (The display face has no '^', so no text may use it.)
    juce::String characters ("0123456789.,:;!?-+/#%()'\"");
    for (juce::juce_wchar c = 'A'; c <= 'Z'; ++c)
        characters << juce::String::charToString (c) << juce::String::charToString (c - 'A' + 'a');

    for (auto* file : Orvex::Test::BinaryDataNames::fonts)
    {
        SCOPED_TRACE (file);
        const auto typeface = loadEmbedded (file);
        ASSERT_NE (typeface, nullptr);
        const auto missing = outlineOf (*typeface, 0xe000); // private use: in none of these faces

        for (auto c : characters)
        {
            const auto outline = outlineOf (*typeface, c);
            EXPECT_FALSE (outline.isEmpty()) << "no outline for '" << juce::String::charToString (c) << "'";
            EXPECT_FALSE (outline == missing) << "missing-glyph box for '" << juce::String::charToString (c) << "'";
        }
    }
}
