#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Kelo::Host
{
/** Adds JUCE's VST 3 and VST 2 hosting formats to the manager. The shared JUCE of the project is
    compiled without hosting; this library compiles just those two formats on top of it. */
void addHostingFormats (juce::AudioPluginFormatManager& manager);

} // namespace Kelo::Host
