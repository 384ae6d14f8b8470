#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <map>

namespace Kelo::Binaries
{
/** One embedded file as the registry hands it out. The data lives as long as the module. */
struct BinaryInfo
{
    juce::String name;
    int size = 0;
    const char* data = nullptr;
};

/** The handle users keep for an embedded file. */
struct Resource
{
    juce::String name;
    juce::String group;
};

/** A group's files, ordered by the code points of their names. */
using Group = std::map<juce::String, BinaryInfo>;

/** The generated lookup of a group: identifier to bytes and size (null and 0 when absent). */
using LookupFunction = std::function<const char* (const char* identifier, int& size)>;

/** Stores every file of a generated group table under its file name. Called from each
    group's static initialiser, before any plug-in object exists; afterwards the registry
    does not change, so lookups from any thread need no lock. */
void registerGroup (const char* const* identifiers, const char* const* fileNames, int count,
                    const LookupFunction& lookup, const juce::String& groupName);

/** The group's files, in ascending name order; an empty group when it was never registered. */
const Group& getGroup (const juce::String& groupName);

/** The registered file, or the empty record (no data, size 0) for a missing group or name. */
BinaryInfo getResource (const juce::String& fileName, const juce::String& groupName);
BinaryInfo getResource (const Resource& resource);

/** True when the resource names a registered file with data. */
bool hasResource (const Resource& resource);

} // namespace Kelo::Binaries
