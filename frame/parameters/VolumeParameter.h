#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Kelo::Audio
{
/** A host parameter over a linear gain, shown and typed in decibels. The range is skewed so
    that the centre level sits in the middle of the 0..1 scale. */
class VolumeParameter : public juce::AudioParameterFloat
{
public:
    VolumeParameter (const juce::ParameterID& id, const juce::String& parameterName, float minimumDb, float maximumDb,
                     float centreDb, float defaultDb);

    /** -100 dB and below (and NaN) is silence. */
    static float decibelsToGain (float decibels);
    /** Never below -100 dB; a gain of 0 or less is -100 dB. */
    static float gainToDecibels (float gain);
};

} // namespace Kelo::Audio
