#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__SSE2__)
 #include <xmmintrin.h>
#endif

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

    /** processSample over n samples of both channels at once, with the same results. With all
        stages in use the state and coefficients live in locals for the loop (stores to the
        buffers cannot alias them) and the channels' and stages' recursions overlap. */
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

    /** a.processStereo (aLeft, aRight, n) and b.processStereo (bLeft, bRight, n), with the same
        results; two low-passes of two stages run lane by lane in one SSE register. */
    static void processTwoStereo (StateVariableFilter& a, float* aLeft, float* aRight,
                                  StateVariableFilter& b, float* bLeft, float* bRight, int n) noexcept
    {
#if defined(__SSE2__)
        if (maxStages == 2 && a.stages == 2 && b.stages == 2 && a.type == lowPass && b.type == lowPass && n > 0)
        {
            // Lanes: a left, a right, b left, b right; each lane does processSample's operations.
            const __m128 g = _mm_setr_ps (a.g, a.g, b.g, b.g);
            const __m128 h = _mm_setr_ps (a.h, a.h, b.h, b.h);
            const __m128 R2 = _mm_setr_ps (a.R2, a.R2, b.R2, b.R2);
            const size_t last = (size_t) maxStages - 1;
            __m128 s1a = _mm_setr_ps (a.state[0][0].s1, a.state[1][0].s1, b.state[0][0].s1, b.state[1][0].s1);
            __m128 s2a = _mm_setr_ps (a.state[0][0].s2, a.state[1][0].s2, b.state[0][0].s2, b.state[1][0].s2);
            __m128 s1b = _mm_setr_ps (a.state[0][last].s1, a.state[1][last].s1, b.state[0][last].s1, b.state[1][last].s1);
            __m128 s2b = _mm_setr_ps (a.state[0][last].s2, a.state[1][last].s2, b.state[0][last].s2, b.state[1][last].s2);

            auto stage = [&] (__m128& s1, __m128& s2, __m128 x)
            {
                const __m128 yHP = _mm_mul_ps (h, _mm_sub_ps (_mm_sub_ps (x, _mm_mul_ps (_mm_add_ps (R2, g), s1)), s2));
                const __m128 gHP = _mm_mul_ps (g, yHP);
                const __m128 yBP = _mm_add_ps (gHP, s1);
                s1 = _mm_add_ps (gHP, yBP);
                const __m128 gBP = _mm_mul_ps (g, yBP);
                const __m128 yLP = _mm_add_ps (gBP, s2);
                s2 = _mm_add_ps (gBP, yLP);
                return yLP;
            };

            int m = 0;

            for (; m + 4 <= n; m += 4)
            {
                __m128 x0 = _mm_loadu_ps (aLeft + m);
                __m128 x1 = _mm_loadu_ps (aRight + m);
                __m128 x2 = _mm_loadu_ps (bLeft + m);
                __m128 x3 = _mm_loadu_ps (bRight + m);
                _MM_TRANSPOSE4_PS (x0, x1, x2, x3);
                x0 = stage (s1b, s2b, stage (s1a, s2a, x0));
                x1 = stage (s1b, s2b, stage (s1a, s2a, x1));
                x2 = stage (s1b, s2b, stage (s1a, s2a, x2));
                x3 = stage (s1b, s2b, stage (s1a, s2a, x3));
                _MM_TRANSPOSE4_PS (x0, x1, x2, x3);
                _mm_storeu_ps (aLeft + m, x0);
                _mm_storeu_ps (aRight + m, x1);
                _mm_storeu_ps (bLeft + m, x2);
                _mm_storeu_ps (bRight + m, x3);
            }

            for (; m < n; ++m)
            {
                alignas (16) float y[4];
                _mm_store_ps (y, stage (s1b, s2b, stage (s1a, s2a, _mm_setr_ps (aLeft[m], aRight[m], bLeft[m], bRight[m]))));
                aLeft[m] = y[0];
                aRight[m] = y[1];
                bLeft[m] = y[2];
                bRight[m] = y[3];
            }

            alignas (16) float v[4][4];
            _mm_store_ps (v[0], s1a);
            _mm_store_ps (v[1], s2a);
            _mm_store_ps (v[2], s1b);
            _mm_store_ps (v[3], s2b);

            for (int lane = 0; lane < 4; ++lane)
            {
                auto& f = lane < 2 ? a : b;
                auto& channel = f.state[(size_t) (lane % 2)];
                channel[0] = { v[0][lane], v[1][lane] };
                channel[last] = { v[2][lane], v[3][lane] };
            }

            return;
        }
#endif

        a.processStereo (aLeft, aRight, n);
        b.processStereo (bLeft, bRight, n);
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
            left[m] = k.template stage<filterType> (l1, k.template stage<filterType> (l0, left[m]));
            right[m] = k.template stage<filterType> (r1, k.template stage<filterType> (r0, right[m]));
        }

        state[0][0] = l0;
        state[0][(size_t) maxStages - 1] = l1;
        state[1][0] = r0;
        state[1][(size_t) maxStages - 1] = r1;
    }

    float processStage (StageState& st, float x) const noexcept
    {
        const Coefficients k { g, h, R2 };
        switch (type)
        {
            case lowPass: return k.template stage<lowPass> (st, x);
            case bandPass: return k.template stage<bandPass> (st, x);
            case highPass: return k.template stage<highPass> (st, x);
            default: return x;
        }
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
