/*
 * Keeps an append-only list of key entries that is searched linearly. getEntry creates an entry on
 * the first lookup, and each entry sits behind a unique_ptr, so references to it survive later
 * appends.
 */
#include "frame/keyboard/KeyMap.h"

namespace Kelo::GUI::Keyboard
{
Entry* Map::findEntry (const juce::KeyPress& keyPress)
{
    for (auto& [key, entry] : entries)
        if (key == keyPress)
            return entry.get();
    return nullptr;
}

Entry& Map::getEntry (const juce::KeyPress& keyPress)
{
    if (auto* e = findEntry (keyPress))
        return *e;

    entries.emplace_back (keyPress, std::make_unique<Entry> (keyPress));
    return *entries.back().second;
}

} // namespace Kelo::GUI::Keyboard
