#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Kelo::Audio
{
/** A linear ramp towards a target: a gain applied to buffers, and the engine's general ramped
    value (pan positions, delay length, feedback).

    prepare runs where the owner is prepared (host thread, no block running); setTarget, next
    and process run on the audio thread: no locks, no allocation. */
struct SmoothedGain
{
    SmoothedGain() = default;
    explicit SmoothedGain (double rampLengthSeconds, float startValue = 0.0f);

    /** Makes a ramp floor (rampSeconds x rate) steps long and ends any ramp at its target.
        A rate of 0.01 or below only stores the rate. A rate or ramp length that is not
        finite, or a product beyond the step counter's range, is refused: nothing changes. */
    void prepare (double newSampleRate);

    /** Starts a ramp to target; jumps when the ramp has no steps (never prepared). A target
        approximately equal to the present one changes nothing, so a running ramp is not
        restarted. A target that is not finite is ignored. */
    void setTarget (float target);

    /** Current and target value at once, no ramp. Ignored when not finite. */
    void setCurrentAndTarget (float v);

    /** One step while a ramp runs (the last step lands on the target), else the target. */
    float next() noexcept { return value.getNextValue(); }

    bool isRamping() const noexcept { return value.isSmoothing(); }
    float getTarget() const noexcept { return value.getTargetValue(); }
    float getCurrent() const noexcept { return value.getCurrentValue(); }

    /** setTarget, then multiplies every channel of the buffer by the ramp: one step per
        sample while the ramp runs, the target for the rest of the buffer in one go. */
    void process (juce::AudioBuffer<float>& buffer, float target);

    double sampleRate = 0.0;
    double rampSeconds = 0.1;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> value;
};

/** The splitting every ramped loop of the engine follows: while isRamping() holds, every sample
    is a range of its own; once no ramp runs, the rest of [0, numSamples) is one range.
    processRange (from, to) takes one ramp step per call. Audio thread. */
template <typename IsRamping, typename ProcessRange>
void splitWhileRamping (int numSamples, IsRamping&& isRamping, ProcessRange&& processRange)
{
    int last = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        // Only processRange moves the ramp on: once it has stopped, it stays stopped.
        if (! isRamping())
            break;

        if (i != last)
            processRange (last, i);

        last = i;
    }

    if (last != numSamples)
        processRange (last, numSamples);
}

/** Multiplies samples [from, to) of every channel by gain, through JUCE's per-channel gain: a
    gain of exactly 1 leaves them, 0 zeroes them. Marks the buffer as not clear. */
void applyGainToRange (juce::AudioBuffer<float>& buffer, int from, int to, float gain) noexcept;

/** Adds source x gain into destination, channel by channel, when gain is above 0 and finite;
    otherwise does nothing at all. Only the channels and samples both buffers have are
    touched. Audio thread: no allocation. */
void addWithGain (const juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& destination, float gain) noexcept;

} // namespace Kelo::Audio

namespace Kelo::Audio::WavetableSynth
{
/** Equal-power pan of samples [from, to) with one step of the pan ramp: channel 0 by
    cos (p x pi / 2), channel 1 by sin (p x pi / 2); further channels are left. A one-channel
    buffer is not changed, but the ramp still steps. An empty range takes no step.
    Audio thread. */
void applyPan (juce::AudioBuffer<float>& buffer, SmoothedGain& pan, int from, int to) noexcept;

} // namespace Kelo::Audio::WavetableSynth
