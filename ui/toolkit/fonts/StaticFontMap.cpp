#include "ui/toolkit/fonts/StaticFontMap.h"

#include "core/Singleton.h"
#include "core/resources/BinaryRegistry.h"

namespace Kelo::Binaries
{
namespace
{
juce::Font loadFont (const juce::String& fileName, const juce::String& groupName)
{
    const auto info = getResource (fileName, groupName);
    if (info.data == nullptr || info.size <= 0)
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
