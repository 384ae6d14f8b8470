#pragma once

#include <juce_core/juce_core.h>

namespace Kelo::Tools
{
/** The factory sound archive "FactorySounds.zip": every sound a real sound preset file made by
    the preset code, entries sorted by path, fixed time stamps, so the same sources always give
    the same bytes. Message thread (builds the wavetable library on first use). */
juce::MemoryBlock makeFactorySoundsArchive();

/** The archive's paths ("Basics/Spacey Piano.json", ...), sorted. */
juce::StringArray factorySoundPaths();

} // namespace Kelo::Tools
