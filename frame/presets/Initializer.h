#pragma once

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <map>
#include <typeindex>

namespace Kelo::Presets::Initializer
{
/** What is kept once per preset kind and process. */
struct SingleInitializer
{
    /** The kind's first object as it was constructed (context {0, 0}, named "Init"): the
        preset that "Init Preset" loads again. */
    nlohmann::json snapshot;
};

/** The records by the dynamic type of the preset object. Created on first use under the
    singleton's spin lock; used on the message thread only. Entries stay for the process. */
class Registry
{
public:
    static Registry& get();

    SingleInitializer* find (std::type_index kind);
    SingleInitializer& insert (std::type_index kind, SingleInitializer entry);

private:
    std::map<std::type_index, SingleInitializer> entries;
};

/** Unpacks the zip archive in memory into a new folder beside target, removes the folders
    whose names contain "MACOS" that archives made on another system carry, then swaps the new
    folder in for target. Entries that are links or whose path leads outside the folder are
    left out. Unless every other entry was written completely, target is left as it was and
    false returned. Message thread (or any one thread at a time). */
bool unpackArchive (const void* data, size_t size, const juce::File& target);

} // namespace Kelo::Presets::Initializer
