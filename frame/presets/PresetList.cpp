/*
 * Builds the flat list of the owner's factory and user presets from two Files::Tree scans, each
 * filtered by the owner's isValidFile. It then locates the owner's current preset in that list by
 * id and file name.
 */
#include "frame/presets/PresetList.h"

#include "core/json/Json.h"
#include "frame/presets/Base.h"
#include "frame/presets/Validation.h"

namespace Kelo::Presets
{
Files::Tree getListTree (const Base& preset, const juce::File& folder)
{
    return Files::Tree (folder, "*." + preset.getExtension(), [&preset] (const juce::File& f) {
        return preset.isValidFile (f);
    });
}

Files::Tree getFactoryTree (const Base& preset)
{
    return getListTree (preset, preset.getFactoryTreeFolder());
}

PresetList::PresetList (const Base& o) : owner (o)
{
    refresh();
}

void PresetList::refresh()
{
    entries.clear();

    // Factory files are appended first, so their indices always come before the user presets.
    auto files = getFactoryTree (owner).collectFiles (true);
    const auto user = getListTree (owner, owner.getUserFolder()).collectFiles (true);
    files.insert (files.end(), user.begin(), user.end());

    for (const auto& f : files)
    {
        // Asked again: the file may have changed since the tree was scanned.
        if (! owner.isValidFile (f))
            continue;

        // The file is read a second time here, only to take its "id" field.
        entries.push_back ({ f.getFullPathName(), Json::getString (readPresetFile (f), "id") });
    }
}

int PresetList::findCurrent() const
{
    // The first match wins, so a factory preset and a user preset with the same id and name
    // resolve to the factory one.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].id == owner.id
            && juce::File (entries[i].path).getFileNameWithoutExtension() == owner.name)
            return (int) i;

    return -1;
}

} // namespace Kelo::Presets
