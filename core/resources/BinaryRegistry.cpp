/*
 * Keeps all registered groups in one function-local map keyed by group name, each group mapping
 * file names to the bytes its lookup returned. Lookups copy out records, or hand back an empty
 * record or the shared empty group when nothing matches.
 */
#include "core/resources/BinaryRegistry.h"

namespace Kelo::Binaries
{
namespace
{
// Created by the first registration or lookup, freed at process exit.
std::map<juce::String, Group>& registry()
{
    static std::map<juce::String, Group> groups;
    return groups;
}
} // namespace

void registerGroup (const char* const* identifiers, const char* const* fileNames, int count,
                    const LookupFunction& lookup, const juce::String& groupName)
{
    // operator[] creates the group on its first registration; a later registration under the same
    // name adds to it, and a repeated file name replaces the earlier record.
    auto& group = registry()[groupName];

    for (int i = 0; i < count; ++i)
    {
        int size = 0;
        const char* data = lookup (identifiers[i], size);
        const auto name = juce::String::fromUTF8 (fileNames[i]);
        group[name] = BinaryInfo { name, size, data };
    }
}

const Group& getGroup (const juce::String& groupName)
{
    static const Group empty;
    const auto& groups = registry();
    auto it = groups.find (groupName);
    return it == groups.end() ? empty : it->second;
}

BinaryInfo getResource (const juce::String& fileName, const juce::String& groupName)
{
    const auto& group = getGroup (groupName);
    auto it = group.find (fileName);
    return it == group.end() ? BinaryInfo {} : it->second;
}

BinaryInfo getResource (const Resource& resource)
{
    return getResource (resource.name, resource.group);
}

bool hasResource (const Resource& resource)
{
    if (resource.name.isEmpty() || resource.group.isEmpty())
        return false;

    return getResource (resource).data != nullptr;
}

} // namespace Kelo::Binaries
