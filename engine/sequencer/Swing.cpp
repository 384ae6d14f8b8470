/*
 * Turns the Swing and SwingRef parameters into a warp amount and period, then warps times so that
 * the midpoint of each period moves to the amount's fraction of it. The point warp raises the
 * fraction within a period to a power. The output warp applies it to the start and end of every
 * event and segment and recomputes the length.
 */
#include "engine/sequencer/Swing.h"

#include <algorithm>
#include <cmath>

namespace Kelo::Sequencer
{
double SwingWarp::amountFor (float normalisedSwing)
{
    // NaN becomes straight (0.5). Clamping away from 0 and 1 keeps the logarithm in swingWarp
    // finite and non-zero.
    double a = std::isnan (normalisedSwing) ? 0.5 : std::clamp ((double) normalisedSwing, 0.001, 0.999);

    // The outer fifths are halved, so the full range gives 0.1005 to 0.8995.
    if (a > 0.8)
        a = a * 0.5 + 0.4;
    else if (a < 0.2)
        a = a * 0.5 + 0.1;

    return a;
}

double SwingWarp::periodFor (int32_t swingRefIndex)
{
    switch (swingRefIndex)
    {
        case 0: return 0.5;
        case 1: return 1.0;
        case 2: return 2.0;
        default: return 1.0;
    }
}

double SwingWarp::periodForValue (float swingRefValue)
{
    // Non-finite or huge values cannot be cast to int, so they take the default period.
    if (! std::isfinite (swingRefValue) || std::abs (swingRefValue) > 1.0e6f)
        return 1.0;

    return periodFor ((int32_t) std::nearbyint (swingRefValue));
}

SwingWarp SwingWarp::fromParameters (const juce::RangedAudioParameter& swing,
                                     const juce::RangedAudioParameter& swingRef)
{
    return { amountFor (swing.getValue()), periodForValue (swingRef.convertFrom0to1 (swingRef.getValue())) };
}

double swingWarp (double amount, double period, double time)
{
    const double d = std::fmod (time, period);
    const double base = time - d;
    double p = std::clamp (d / period, 0.0, 1.0);

    // skew is the exponent for which 0.5^(1/skew) = amount. For amount 1.0/1.5, skew = ln2/ln1.5 ≈
    // 1.71, and p 0.5 maps to about 0.667.
    const double skew = -std::log (2.0) / std::log (amount);
    if (skew != 1.0 && p > 0.0)
        p = std::exp (std::log (p) / skew);

    return base + period * p;
}

namespace
{
template <typename Segments>
void warpSegments (const SwingWarp& w, Segments& list)
{
    for (auto& s : list)
    {
        const double start = swingWarp (w.amount, w.period, s.start);
        const double end = swingWarp (w.amount, w.period, s.start + s.length);
        s.start = start;
        s.length = std::max (end - start, 0.0);
    }
}
} // namespace

void swingWarp (const SwingWarp& w, Modifiers::RenderOutput& out)
{
    for (auto& e : out.events)
    {
        const double start = swingWarp (w.amount, w.period, e.time.start);
        const double end = swingWarp (w.amount, w.period, e.time.start + e.time.length);
        e.time.start = start;
        e.time.length = std::max (end - start, 0.0);
    }

    warpSegments (w, out.segments);
    warpSegments (w, out.noteSegments);
}

} // namespace Kelo::Sequencer
