#pragma once

#include "core/files/Files.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace Kelo::Presets
{
class Base;

/** The valid preset files of the folder and its sub-folders, as a sorted tree for a menu. */
Files::Tree getListTree (const Base& preset, const juce::File& folder);

/** getListTree of the kind's factory folder (the developer presets when that folder exists). */
Files::Tree getFactoryTree (const Base& preset);

/** One flat list of a kind's factory presets, then its user presets, that the next and
    previous arrows step through. Built when first asked for and again after every save; it
    does not follow files changed elsewhere. Message thread only. */
class PresetList
{
public:
    struct Entry
    {
        juce::String path;
        /** The file's "id"; empty when it has none. */
        juce::String id;
    };

    explicit PresetList (const Base& owner);

    /** Scans both trees again. */
    void refresh();

    const std::vector<Entry>& getEntries() const noexcept { return entries; }

    /** Index of the first entry whose id and file name (without extension) are the owner's
        id and name; -1 when there is none. */
    int findCurrent() const;

private:
    const Base& owner;
    std::vector<Entry> entries;
};

} // namespace Kelo::Presets
