#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace Kelo::Audio
{
/** One opened sample source. The reader owns its input stream, so destroying this closes
    both. */
struct FileReader
{
    juce::URL url; // empty for embedded data
    std::unique_ptr<juce::AudioFormatReader> reader; // none when no format accepted the data
};

} // namespace Kelo::Audio
