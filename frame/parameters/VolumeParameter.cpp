/*
 * Builds a JUCE float parameter whose range is in linear gain, skewed from the decibel centre, and
 * whose text conversion goes through decibels in both directions.
 */
#include "frame/parameters/VolumeParameter.h"

#include <cmath>

namespace Kelo::Audio
{
namespace
{
juce::NormalisableRange<float> makeRange (float minimumDb, float maximumDb, float centreDb)
{
    const float a = VolumeParameter::decibelsToGain (minimumDb);
    const float b = VolumeParameter::decibelsToGain (maximumDb);
    // jmin and jmax let the bounds arrive in either order; an interval of 0 keeps the value
    // continuous.
    juce::NormalisableRange<float> range (juce::jmin (a, b), juce::jmax (a, b), 0.0f);

    // The centre must lie strictly inside the range for a usable skew; otherwise stay linear.
    const float proportion = (VolumeParameter::decibelsToGain (centreDb) - range.start) / (range.end - range.start);
    if (proportion > 0.0f && proportion < 1.0f)
        range.skew = std::log (0.5f) / std::log (proportion);

    return range;
}

juce::AudioParameterFloatAttributes makeAttributes()
{
    return juce::AudioParameterFloatAttributes()
        .withStringFromValueFunction ([] (float gain, int) {
            return juce::String (VolumeParameter::gainToDecibels (gain), 2) + " dB";
        })
        .withValueFromStringFunction ([] (const juce::String& text) {
            // getDoubleValue reads the leading number, so "-6 dB" and "-6" both give a gain of
            // about 0.501.
            return VolumeParameter::decibelsToGain ((float) text.getDoubleValue());
        });
}
} // namespace

VolumeParameter::VolumeParameter (const juce::ParameterID& id, const juce::String& parameterName, float minimumDb,
                                  float maximumDb, float centreDb, float defaultDb)
    : juce::AudioParameterFloat (id, parameterName, makeRange (minimumDb, maximumDb, centreDb), decibelsToGain (defaultDb),
                                 makeAttributes())
{
}

float VolumeParameter::decibelsToGain (float decibels)
{
    if (! (decibels > -100.0f))
        return 0.0f;

    return std::pow (10.0f, decibels / 20.0f);
}

float VolumeParameter::gainToDecibels (float gain)
{
    if (! (gain > 0.0f))
        return -100.0f;

    // The clamp also catches tiny gains: 0.000001 gives -120 dB, which is returned as -100.
    return juce::jmax (-100.0f, 20.0f * std::log10 (gain));
}

} // namespace Kelo::Audio
