#pragma once

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <typeindex>
#include <utility>

namespace Kelo::Presets
{
class Base;

/** No preset comes near this (one that carries a user's MIDI file included); anything larger
    in a preset folder is not a preset and is never read into memory. */
constexpr juce::int64 maxPresetFileBytes = 16 * 1024 * 1024;

/** A regular file of at most maxPresetFileBytes, parsed as JSON (up to its zero byte); null for
    anything else: missing, a folder or device, too large, unreadable, not JSON. */
nlohmann::json readPresetFile (const juce::File& file);

namespace Validation
{
/** Which version of a file an answer belongs to. */
struct Stamp
{
    int64_t modified = 0;
    int64_t size = -1;

    bool operator== (const Stamp& o) const { return modified == o.modified && size == o.size; }
};

/** The file's current stamp; size -1 when it cannot be read. */
Stamp stampOf (const juce::File& file);

/** Process-wide cache of which files are valid presets of which kind, so opening a menu does
    not parse every preset again. Keyed by path and the kind's dynamic type; an answer holds
    while the file's modification time and size stay the same.
    Message thread only; created under the singleton's spin lock. */
class Validator
{
public:
    struct Entry
    {
        bool valid = false;
        bool resolved = false;
        Stamp stamp;
    };

    static Validator& get();

    bool isValid (const Base& preset, const juce::File& file);

private:
    std::map<std::pair<juce::String, std::type_index>, Entry> entries;
};
} // namespace Validation

} // namespace Kelo::Presets
