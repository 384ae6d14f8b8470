#pragma once

#include "sound/dsp/SmoothedGain.h"
#include "sound/dsp/StateVariableFilter.h"

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace Kelo::Audio::Filters
{
/** A single-tap delay with feedback; the output is the delayed signal only. Delay time and
    feedback glide over 0.1 s when they change.

    prepareToPlay runs on the host's thread while no block runs; setTargets and process on
    the audio thread: no locks, no allocation. */
class FeedbackDelay
{
public:
    FeedbackDelay();
    virtual ~FeedbackDelay() = default;

    /** Sizes the line for numChannels and clears it, jumps both ramps to their targets and
        prepares the loop. A rate that is not above 0 and finite, or no channels, is refused:
        nothing changes. */
    void prepareToPlay (int numChannels, double newSampleRate, int blockSize);

    /** Glides to seconds (the line holds at most maxDelaySamples) and to the feedback gain.
        A value that is not finite keeps its previous target. Before the first prepare the
        targets are only stored; prepare starts at them without a glide. */
    void setTargets (float seconds, float feedbackGain) noexcept;

    /** Replaces each channel by its delayed signal. Only the channels prepared have a line;
        further channels of the buffer are cleared. */
    virtual void process (juce::AudioBuffer<float>& buffer) noexcept = 0;

    int getNumChannels() const noexcept { return (int) feedbackSamples.size(); }
    double getSampleRate() const noexcept { return sampleRate; }

    static constexpr int maxDelaySamples = 1000000;

protected:
    virtual void prepare (const juce::dsp::ProcessSpec&) {}
    float secondsToSamples (float seconds) const noexcept;

    double sampleRate = 0.0;
    float targetSeconds = 0.0f;
    std::vector<float> feedbackSamples;
    SmoothedGain delayLength { 0.1 };
    SmoothedGain feedback { 0.1 };
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> delayLine { maxDelaySamples };
};

/** A FeedbackDelay whose loop runs through filter, so each repeat is filtered again. The
    filter's cutoff and resonance are set from outside between blocks. */
template <typename Filter>
class FilteredDelay : public FeedbackDelay
{
public:
    template <typename... FilterArgs>
    explicit FilteredDelay (FilterArgs&&... args) : filter (std::forward<FilterArgs> (args)...)
    {
    }

    void process (juce::AudioBuffer<float>& buffer) noexcept override
    {
        const int n = buffer.getNumSamples();
        const int lines = std::min (buffer.getNumChannels(), getNumChannels());

        for (int c = lines; c < buffer.getNumChannels(); ++c)
            buffer.clear (c, 0, n);

        splitWhileRamping (
            n, [this] { return feedback.isRamping() || delayLength.isRamping(); },
            [this, &buffer, lines] (int from, int to) { processRange (buffer, lines, from, to); });
    }

    Filter filter;

protected:
    void prepare (const juce::dsp::ProcessSpec& setup) override { filter.prepare (setup.sampleRate); }

private:
    void processRange (juce::AudioBuffer<float>& buffer, int lines, int from, int to) noexcept
    {
        const float d = delayLength.next();
        const float f = feedback.next();

        for (int c = 0; c < lines; ++c)
        {
            auto* data = buffer.getWritePointer (c);
            auto& fed = feedbackSamples[(size_t) c];

            for (int s = from; s < to; ++s)
            {
                const float y = filter.processSample (c, data[s] + fed);
                delayLine.pushSample (c, y + fed);
                const float delayed = delayLine.popSample (c, d);
                fed = delayed * f;
                data[s] = delayed;
            }
        }
    }
};

} // namespace Kelo::Audio::Filters

namespace Kelo::Audio::AnalogDelay
{
/** The delay's loop filter: one low-pass stage. */
struct DelayFilter : Filters::StateVariableFilter<1>
{
    DelayFilter() : StateVariableFilter (44100.0, 300.0f, 1.0f, 1, lowPass) {}
};

/** The synchronised delay lengths, "1/2" to "1/32", as note names and beats. */
class TimeMap
{
public:
    struct Entry
    {
        juce::String name;
        double beats;
    };

    /** The list, built on first use; read-only afterwards. Build it on the message thread
        (the delay parameters do) before the audio thread reads it. */
    static const TimeMap& get();

    TimeMap();

    /** The beats of the entry at index, limited to the list. */
    double beatsAt (int index) const noexcept;

    juce::StringArray getNames() const;

    std::vector<Entry> entries;
};

/** The tempo the synchronised delay assumes when the host gives none. */
constexpr double defaultBpm = 100.0;

/** The delay time in seconds: "Free" (modeIndex not 0) gives freeSeconds; "Sync" gives the
    time map's beats at timeSyncIndex at bpm. A tempo that is not above 0 and finite counts as
    defaultBpm, so the time stays finite. Audio thread. */
double delaySeconds (int modeIndex, float freeSeconds, int timeSyncIndex, double bpm) noexcept;

/** The loop filter cutoff for "Analog": 20000 Hz at 0, 1000 Hz at 0.5, 100 Hz at 1. */
float cutoffForAnalog (float analog) noexcept;

using Delay = Filters::FilteredDelay<DelayFilter>;

} // namespace Kelo::Audio::AnalogDelay
