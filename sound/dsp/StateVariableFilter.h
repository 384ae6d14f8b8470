#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace Kelo::Audio::Filters
{
/** A cascade of up to maxStages identical state-variable filter stages (topology-preserving
    transform) for one or two channels.

    prepare runs on the host's thread while no block runs; everything else on the audio
    thread: no locks, no allocation. */
template <int maxStages>
class StateVariableFilter
{
    static_assert (maxStages >= 1, "a filter needs a stage");

public:
    enum Type : int { lowPass = 0, bandPass = 1, highPass = 2 };

    /** The filter serves this many channels; others pass unchanged. */
    static constexpr int maxChannels = 2;

    /** Coefficients are ready at once, so a filter that is never prepared filters at
        newSampleRate. */
    StateVariableFilter (double newSampleRate, float newCutoff, float newResonance, int numStages, int filterType)
        : sampleRate (newSampleRate > 0.0 && std::isfinite (newSampleRate) ? newSampleRate : 44100.0),
          cutoff (std::isfinite (newCutoff) ? newCutoff : 1000.0f),
          resonance (std::isfinite (newResonance) ? newResonance : 1.0f)
    {
        setStages (numStages);
        setType (filterType);
        updateCoefficients();
    }

    /** Clears the state and recomputes the coefficients for the rate. A rate that is not
        above 0 and finite keeps the previous one. */
    void prepare (double newSampleRate)
    {
        reset();

        if (newSampleRate > 0.0 && std::isfinite (newSampleRate))
            sampleRate = newSampleRate;

        updateCoefficients();
    }

    /** Zeroes every stage of every channel. */
    void reset() noexcept
    {
        for (auto& channel : state)
            channel.fill ({});
    }

    /** Recomputes the coefficients when either value differs (exactly) from the stored one.
        Values that are not finite are refused. A cutoff at or above half the rate filters
        just below it; a resonance below minResonance (0 included) acts as minResonance. */
    void setCutoffAndResonance (float newCutoff, float newResonance) noexcept
    {
        if (! std::isfinite (newCutoff) || ! std::isfinite (newResonance))
            return;

        if (newCutoff == cutoff && newResonance == resonance)
            return;

        cutoff = newCutoff;
        resonance = newResonance;
        updateCoefficients();
    }

    void setStages (int numStages) noexcept { stages = std::clamp (numStages, 0, maxStages); }

    /** 0 low-pass, 1 band-pass, 2 high-pass; any other value passes the signal unchanged. */
    void setType (int filterType) noexcept { type = filterType; }

    /** Runs x through the stages in use of that channel. A channel outside the two the filter
        keeps state for returns x. */
    float processSample (int channel, float x) noexcept
    {
        if (channel < 0 || channel >= maxChannels)
            return x;

        auto& channelState = state[(size_t) channel];

        for (int k = 0; k < stages; ++k)
            x = processStage (channelState[(size_t) k], x);

        return x;
    }

    /** processSample over n samples of both channels at once. The state and coefficients live
        in locals for the loop: stores to the buffers cannot alias them, and the two channels'
        recursions overlap. Same results as processSample, sample for sample. */
    void processStereo (float* left, float* right, int n) noexcept
    {
        if (type != lowPass && type != bandPass && type != highPass)
            return;

        if (stages == maxStages && maxStages == 2)
        {
            // Both stages of both channels in one loop: four recursions that overlap.
            switch (type)
            {
                case lowPass: processTwoStages<lowPass> (left, right, n); break;
                case bandPass: processTwoStages<bandPass> (left, right, n); break;
                default: processTwoStages<highPass> (left, right, n); break;
            }

            return;
        }

        for (int m = 0; m < n; ++m)
        {
            left[m] = processSample (0, left[m]);
            right[m] = processSample (1, right[m]);
        }
    }

    double getSampleRate() const noexcept { return sampleRate; }
    float getCutoff() const noexcept { return cutoff; }
    float getResonance() const noexcept { return resonance; }
    int getStages() const noexcept { return stages; }
    int getType() const noexcept { return type; }
    float getG() const noexcept { return g; }
    float getH() const noexcept { return h; }
    float getR2() const noexcept { return R2; }

    /** The smallest resonance the coefficients use: 1 / resonance must stay finite. */
    static constexpr float minResonance = 0.001f;

    /** The highest cutoff, as a fraction of the rate: tan (pi x f / rate) runs off to
        infinity at half the rate and turns negative past it. */
    static constexpr double maxCutoffRatio = 0.49;

private:
    struct StageState
    {
        float s1 = 0.0f;
        float s2 = 0.0f;
    };

    struct Coefficients
    {
        float g, h, R2;

        template <int filterType>
        float stage (StageState& st, float x) const noexcept
        {
            const float yHP = h * (x - (R2 + g) * st.s1 - st.s2);
            const float yBP = g * yHP + st.s1;
            st.s1 = g * yHP + yBP;
            const float yLP = g * yBP + st.s2;
            st.s2 = g * yBP + yLP;

            return filterType == lowPass ? yLP : (filterType == bandPass ? yBP : yHP);
        }
    };

    template <int filterType>
    void processTwoStages (float* left, float* right, int n) noexcept
    {
        const Coefficients k { g, h, R2 };
        StageState l0 = state[0][0], l1 = state[0][(size_t) maxStages - 1];
        StageState r0 = state[1][0], r1 = state[1][(size_t) maxStages - 1];

        for (int m = 0; m < n; ++m)
        {
            left[m] = k.stage<filterType> (l1, k.stage<filterType> (l0, left[m]));
            right[m] = k.stage<filterType> (r1, k.stage<filterType> (r0, right[m]));
        }

        state[0][0] = l0;
        state[0][(size_t) maxStages - 1] = l1;
        state[1][0] = r0;
        state[1][(size_t) maxStages - 1] = r1;
    }

    float processStage (StageState& st, float x) const noexcept
    {
        if (type != lowPass && type != bandPass && type != highPass)
            return x;

        const float yHP = h * (x - (R2 + g) * st.s1 - st.s2);
        const float yBP = g * yHP + st.s1;
        st.s1 = g * yHP + yBP;
        const float yLP = g * yBP + st.s2;
        st.s2 = g * yBP + yLP;

        return type == lowPass ? yLP : (type == bandPass ? yBP : yHP);
    }

    void updateCoefficients() noexcept
    {
        const auto rate = (float) sampleRate;
        const float f = std::clamp (cutoff, 0.0f, (float) (maxCutoffRatio * sampleRate));
        g = std::tan (juce::MathConstants<float>::pi * f / rate);
        R2 = 1.0f / std::max (resonance, minResonance);
        h = 1.0f / ((R2 + g) * g + 1.0f);
    }

    double sampleRate = 44100.0;
    float g = 0.0f;
    float h = 1.0f;
    float R2 = 1.0f;
    int stages = 1;
    int type = lowPass;
    float cutoff = 1000.0f;
    float resonance = 1.0f;
    std::array<std::array<StageState, (size_t) maxStages>, (size_t) maxChannels> state {};
};

} // namespace Kelo::Audio::Filters
