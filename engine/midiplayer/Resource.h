#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

namespace Kelo::Resources
{
/** Where the file the MIDI-file player plays comes from. */
enum class Type : int32_t
{
    None = 0,
    /** A file of the embedded library. */
    Binary = 1,
    /** A user's file, held in memory. */
    SharedBinary = 2
};

/** "None", "Binary", "SharedBinary". */
juce::String toText (Type type);
/** The type of one of those texts; false (and type untouched) for any other text. */
bool fromText (const juce::String& text, Type& type);

/** The file that the MIDI-file player plays. Message thread. */
struct Resource
{
    /** Binary: the library file's name; SharedBinary: the user file's full path. */
    juce::String name;
    /** Binary: the library's group; SharedBinary: "External File". */
    juce::String group;
    Type type = Type::None;
    /** SharedBinary: the file's bytes; otherwise none. */
    std::shared_ptr<juce::MemoryBlock> data;
};

} // namespace Kelo::Resources
