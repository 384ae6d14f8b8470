#pragma once

#include "core/events/Broadcaster.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

namespace Kelo::GUI::Keyboard
{
/** One key of the table: whether it is held, and who to tell when that changes. */
struct Entry
{
    explicit Entry (const juce::KeyPress& k) : keyPress (k) {}

    juce::KeyPress keyPress;
    bool isDown = false;
    /** Notified after every change of isDown. */
    Events::Broadcaster broadcaster;
};

/** The key table of one plug-in instance, kept by its state so that a key's held flag
    outlives any one editor. Entries are only ever appended. Message thread. */
class Map
{
public:
    Map() = default;
    Map (const Map&) = delete;
    Map& operator= (const Map&) = delete;

    /** The first entry whose key equals keyPress (juce::KeyPress equality: letters match in
        either case, modifiers must be identical); a new entry when there is none. */
    Entry& getEntry (const juce::KeyPress& keyPress);

    /** The first entry equal to keyPress, or null; adds nothing. */
    Entry* findEntry (const juce::KeyPress& keyPress);

    size_t size() const { return entries.size(); }
    Entry& operator[] (size_t i) { return *entries[i].second; }

private:
    std::vector<std::pair<juce::KeyPress, std::unique_ptr<Entry>>> entries;
};

} // namespace Kelo::GUI::Keyboard
