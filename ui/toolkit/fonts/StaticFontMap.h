#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <memory>

namespace Kelo::Binaries
{
/** The embedded typefaces of the process, each loaded once and shared by every instance.
    Message thread. */
class StaticFontMap
{
public:
    /** A font (height 14) of the embedded font file of that group. A file the group lacks, or
        one that holds no usable font, gives JUCE's default sans-serif font; either answer is
        kept, so the file is not looked up again. */
    static juce::Font getTypeface (const juce::String& fileName, const juce::String& groupName);

    /** Number of cached fonts (for tests). */
    static size_t getNumCached();

    StaticFontMap() = default;

private:
    juce::Font& lookup (const juce::String& fileName, const juce::String& groupName);

    // Keyed by file name, "-", group name.
    std::map<juce::String, std::unique_ptr<juce::Font>> fonts;
};

} // namespace Kelo::Binaries
