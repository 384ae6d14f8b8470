#include "sound/dsp/SmoothedGain.h"

#include <cmath>
#include <limits>

namespace Kelo::Audio
{
namespace
{
/** Equal, or apart by no more than the smallest normal float or a relative 2^-23. */
bool nearlyEqual (float a, float b) noexcept
{
    if (a == b)
        return true;

    const float diff = std::abs (a - b);
    return diff <= std::numeric_limits<float>::min()
           || diff <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
}
} // namespace

SmoothedGain::SmoothedGain (double rampLengthSeconds, float startValue)
    : rampSeconds (rampLengthSeconds)
{
    value.setCurrentAndTargetValue (startValue);
}

void SmoothedGain::prepare (double newSampleRate)
{
    const double steps = std::floor (rampSeconds * newSampleRate);

    // The step count is an int inside JUCE's ramp: converting anything else is undefined.
    if (! std::isfinite (newSampleRate) || ! std::isfinite (steps)
        || steps > (double) std::numeric_limits<int>::max())
        return;

    sampleRate = newSampleRate;

    if (newSampleRate <= 0.01)
        return;

    // reset() also sets the current value to the target, ending a running ramp.
    value.reset (std::max (0, (int) steps));
}

void SmoothedGain::setTarget (float target)
{
    if (! std::isfinite (target) || nearlyEqual (target, value.getTargetValue()))
        return;

    value.setTargetValue (target);
}

void SmoothedGain::setCurrentAndTarget (float v)
{
    if (std::isfinite (v))
        value.setCurrentAndTargetValue (v);
}

void SmoothedGain::process (juce::AudioBuffer<float>& buffer, float target)
{
    setTarget (target);

    splitWhileRamping (
        buffer.getNumSamples(), [this] { return isRamping(); },
        [this, &buffer] (int from, int to) { applyGainToRange (buffer, from, to, next()); });
}

void applyGainToRange (juce::AudioBuffer<float>& buffer, int from, int to, float gain) noexcept
{
    jassert (0 <= from && to <= buffer.getNumSamples());
    auto* const* channels = buffer.getArrayOfWritePointers(); // marks the buffer as not clear
    const int n = to - from;

    if (n <= 0 || gain == 1.0f)
        return;

    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        if (gain == 0.0f)
            juce::FloatVectorOperations::clear (channels[c] + from, n);
        else
            juce::FloatVectorOperations::multiply (channels[c] + from, gain, n);
    }
}

void addWithGain (const juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& destination, float gain) noexcept
{
    if (! (gain > 0.0f) || ! std::isfinite (gain))
        return;

    // A source wider or longer than the destination adds only what fits.
    const int channels = std::min (source.getNumChannels(), destination.getNumChannels());
    const int samples = std::min (source.getNumSamples(), destination.getNumSamples());

    // JUCE's addFrom copies instead of adding into a channel flagged clear.
    for (int c = 0; c < channels; ++c)
        destination.addFrom (c, 0, source, c, 0, samples, gain);

    if (channels > 0)
        destination.getArrayOfWritePointers(); // not clear any more, also when the source was
}

} // namespace Kelo::Audio

namespace Kelo::Audio::WavetableSynth
{
void applyPan (juce::AudioBuffer<float>& buffer, SmoothedGain& pan, int from, int to) noexcept
{
    if (from == to)
        return;

    const float p = pan.next();

    if (buffer.getNumChannels() < 2)
        return;

    jassert (0 <= from && from < to && to <= buffer.getNumSamples());
    constexpr float halfPi = 1.5707964f;
    const int n = to - from;
    auto* const* channels = buffer.getArrayOfWritePointers();
    juce::FloatVectorOperations::multiply (channels[0] + from, std::cos (p * halfPi), n);
    juce::FloatVectorOperations::multiply (channels[1] + from, std::sin (p * halfPi), n);
}

} // namespace Kelo::Audio::WavetableSynth
