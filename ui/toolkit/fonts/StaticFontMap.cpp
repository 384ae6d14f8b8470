#include "ui/toolkit/fonts/StaticFontMap.h"

#include "core/Singleton.h"
#include "core/resources/BinaryRegistry.h"

#if JUCE_LINUX || JUCE_BSD
 #include <ft2build.h>
 #include FT_FREETYPE_H
#endif

namespace Kelo::Binaries
{
namespace
{
/** JUCE's FreeType typeface dereferences a face that failed to open, so bytes that are no
    font would crash the process: they are checked with FreeType first. */
bool holdsFont (const char* data, int size)
{
#if JUCE_LINUX || JUCE_BSD
    FT_Library library = nullptr;
    if (FT_Init_FreeType (&library) != 0)
        return false;

    FT_Face face = nullptr;
    const bool ok = FT_New_Memory_Face (library, reinterpret_cast<const FT_Byte*> (data), (FT_Long) size, 0, &face) == 0
                    && face != nullptr;
    if (face != nullptr)
        FT_Done_Face (face);
    FT_Done_FreeType (library);
    return ok;
#else
    juce::ignoreUnused (data, size);
    return true;
#endif
}

juce::Font loadFont (const juce::String& fileName, const juce::String& groupName)
{
    const auto info = getResource (fileName, groupName);
    if (info.data == nullptr || info.size <= 0 || ! holdsFont (info.data, info.size))
        return juce::Font();

    // A typeface built from bytes that are no font has no name and draws no glyphs at all:
    // the default font keeps the text readable.
    auto typeface = juce::Typeface::createSystemTypefaceFor (info.data, (size_t) info.size);
    if (typeface == nullptr || typeface->getName().isEmpty())
        return juce::Font();

    return juce::Font (typeface);
}
} // namespace

juce::Font& StaticFontMap::lookup (const juce::String& fileName, const juce::String& groupName)
{
    auto& slot = fonts[fileName + "-" + groupName];
    if (slot == nullptr)
        slot = std::make_unique<juce::Font> (loadFont (fileName, groupName));
    return *slot;
}

juce::Font StaticFontMap::getTypeface (const juce::String& fileName, const juce::String& groupName)
{
    return Singleton::get<StaticFontMap>()->lookup (fileName, groupName);
}

size_t StaticFontMap::getNumCached()
{
    auto* map = Singleton::getIfExists<StaticFontMap>();
    return map != nullptr ? map->fonts.size() : 0;
}

} // namespace Kelo::Binaries
