#pragma once

// The factory arpeggiator presets, written through the product state's own save code and
// packed into the archive the plug-in embeds (resources/BinaryData/FactoryPresets.zip).
// Regenerate after a change to the presets or to the state's format:
//   cmake --build build --target orvex_make_factory_presets
//   build/tools/presets/orvex_make_factory_presets resources/BinaryData/FactoryPresets.zip
// The archive is reproducible: entries in path order, one fixed time stamp, fixed compression.
// Each preset carries one of the factory sounds (tools/sounds) as its synth sound.

#include <juce_core/juce_core.h>

#include <string>
#include <utility>
#include <vector>

namespace Kelo::Tools::FactoryPresets
{
/** Path inside the archive ("WELCOME.json", "Bass/Octave Pulse.json" ...) and the file's
    bytes exactly as a preset file is saved (JSON indented by 4, one zero byte). */
using PresetFile = std::pair<juce::String, std::string>;

/** Every factory preset, sorted by path. Message thread (it builds product states). */
std::vector<PresetFile> makePresets();

/** The zip archive of the files, byte for byte the same on every run. */
juce::MemoryBlock makeArchive (const std::vector<PresetFile>& files);

} // namespace Kelo::Tools::FactoryPresets
