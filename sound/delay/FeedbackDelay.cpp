/*
 * Turns delay-time targets into clamped sample counts and prepares the line and both smoothers for
 * a feedback delay. The synced-delay helpers map a note-length index to beats, and with the tempo
 * to seconds. They also map the "Analog" amount to the loop filter's cutoff.
 */
#include "sound/delay/FeedbackDelay.h"

#include "core/Singleton.h"

#include <array>
#include <cmath>

namespace Kelo::Audio::Filters
{
FeedbackDelay::FeedbackDelay() = default;

void FeedbackDelay::prepareToPlay (int numChannels, double newSampleRate, int blockSize)
{
    if (numChannels <= 0 || ! (newSampleRate > 0.0) || ! std::isfinite (newSampleRate))
        return;

    sampleRate = newSampleRate;
    // Set before delayLength.prepare, which ends its ramp at the target, so playback starts at the
    // stored time without a glide.
    delayLength.setTarget (secondsToSamples (targetSeconds));
    const juce::dsp::ProcessSpec setup { newSampleRate, (juce::uint32) std::max (blockSize, 1), (juce::uint32) numChannels };
    delayLine.prepare (setup);
    delayLength.prepare (newSampleRate);
    feedback.prepare (newSampleRate);
    feedbackSamples.resize ((size_t) numChannels, 0.0f);
    // The subclass hook runs last, so the filter receives the rate now stored.
    prepare (setup);
}

void FeedbackDelay::setTargets (float seconds, float feedbackGain) noexcept
{
    // Only seconds is checked here; the feedback smoother itself ignores a gain that is not
    // finite.
    if (std::isfinite (seconds))
    {
        targetSeconds = seconds;
        delayLength.setTarget (secondsToSamples (seconds));
    }

    feedback.setTarget (feedbackGain);
}

float FeedbackDelay::secondsToSamples (float seconds) const noexcept
{
    // Limited here as well as in the line, so a huge time cannot glide through the float
    // range on its way down.
    return (float) std::clamp ((double) seconds * sampleRate, 0.0, (double) maxDelaySamples);
}

} // namespace Kelo::Audio::Filters

namespace Kelo::Audio::AnalogDelay
{
namespace
{
// The audio thread reads the beats from here, never through the singleton.
constexpr std::array<double, 8> beatsTable { 2.0, 1.5, 1.0, 0.75, 0.5, 0.375, 0.25, 0.125 };

double beatsOf (int index) noexcept
{
    // Indexes outside the table are clamped: -1 reads 2 beats and 9 reads 0.125.
    return beatsTable[(size_t) std::clamp (index, 0, (int) beatsTable.size() - 1)];
}
} // namespace

TimeMap::TimeMap()
{
    // The names run parallel to beatsTable, eight each.
    const char* names[] { "1/2", "1/4D", "1/4", "1/8D", "1/8", "1/16D", "1/16", "1/32" };

    for (size_t i = 0; i < beatsTable.size(); ++i)
        entries.push_back ({ names[i], beatsTable[i] });
}

const TimeMap& TimeMap::get()
{
    return *Singleton::get<TimeMap>();
}

double TimeMap::beatsAt (int index) const noexcept
{
    return beatsOf (index);
}

juce::StringArray TimeMap::getNames() const
{
    juce::StringArray names;

    for (const auto& e : entries)
        names.add (e.name);

    return names;
}

double delaySeconds (int modeIndex, float freeSeconds, int timeSyncIndex, double bpm) noexcept
{
    if (modeIndex != 0)
        return freeSeconds;

    if (! (bpm > 0.0) || ! std::isfinite (bpm))
        bpm = defaultBpm;

    // Index 2 (1 beat) at 120 bpm gives 0.5 s; a tempo of 0 counts as 100 bpm, giving 0.6 s.
    return beatsOf (timeSyncIndex) * 60.0 / bpm;
}

float cutoffForAnalog (float analog) noexcept
{
    const float p = std::clamp (1.0f - analog, 0.0f, 1.0f);
    // Analog 0 gives p = 1 and 20000 Hz; analog 1 gives p = 0 and 100 Hz; values outside 0 to 1
    // are clamped first.
    return 100.0f + 19900.0f * std::pow (p, 1.0f / 0.22387894f);
}

} // namespace Kelo::Audio::AnalogDelay
