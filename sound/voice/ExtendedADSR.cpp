/*
 * Steps an envelope level once per sample through idle, attack, decay, sustain and release, using
 * linear per-sample rates that are worked out from the parameter times and the sample rate.
 * recalculateRates must run after the parameters or the sample rate change, and it moves a stage
 * on when that stage's rate is no longer usable. noteOn and noteOff set the key flag and the
 * stage, and nextSample advances the level. The sustain stage lasts at least minSamples, and with
 * hold set, noteOff is ignored and sustain ends by itself once that minimum is reached.
 */
#include "sound/voice/ExtendedADSR.h"

#include <cmath>
#include <limits>

namespace Kelo::Audio
{
// Returns the step per sample that crosses span in the given time, for example a span of 1 over
// 0.01 s at 48000 Hz gives 1/480. Zero or negative time gives -1, which marks the stage as
// instant.
float ExtendedADSR::rateFor (double span, float seconds) const noexcept
{
    return seconds > 0.0f ? (float) (span / ((double) seconds * sampleRate)) : -1.0f;
}

void ExtendedADSR::setSampleRate (double newRate) noexcept
{
    // Rates are not recomputed here, so recalculateRates has to follow.
    if (newRate > 0.0 && std::isfinite (newRate))
        sampleRate = newRate;
}

void ExtendedADSR::goIdle() noexcept
{
    state = idle;
    counter = 0;
    level = 0.0f;
    keyDown = false;
}

void ExtendedADSR::startRelease() noexcept
{
    releaseStartLevel = level;
    // The rate is taken from the present level, so the release lasts the release time whatever
    // level it starts from.
    releaseRate = rateFor (level, parameters.release);
    state = release;
}

void ExtendedADSR::recalculateRates() noexcept
{
    const auto& p = parameters;
    attackRate = rateFor (1.0, p.attack);
    decayRate = rateFor (1.0 - (double) p.sustain, p.decay);

    // The block-wise recalculation must not stretch a release that began at another level than
    // the sustain level (a key let go during attack or decay): its rate stays tied to the
    // level it started from, so it ends after the release time.
    releaseRate = rateFor (state == release ? releaseStartLevel : p.sustain, p.release);

    const double minLength = (double) p.minNoteLength * sampleRate;
    // Clamped so that a very long minimum note length cannot overflow int.
    minSamples = minLength > 0.0 ? (int) std::min (minLength, (double) std::numeric_limits<int>::max()) : 0;

    switch (state)
    {
        case attack:
            if (attackRate <= 0.0f)
                state = decayRate > 0.0f ? decay : sustain;
            break;

        case decay:
            // A decay with no usable rate, or one already at or below the sustain level, goes
            // straight to sustain.
            if (! (decayRate > 0.0f && level > p.sustain))
                state = sustain;
            break;

        case release:
            if (releaseRate <= 0.0f)
                goIdle();
            break;

        case sustain:
            // If the key is up and the minimum length has passed, sustain ends now instead of
            // waiting for nextSample.
            if (! keyDown && counter >= minSamples)
            {
                if (rateFor (level, p.release) > 0.0f)
                    startRelease();
                else
                    goIdle();
            }
            break;

        default:
            break;
    }
}

void ExtendedADSR::noteOn() noexcept
{
    keyDown = true;
    counter = 0;

    if (attackRate > 0.0f)
    {
        state = attack; // from the present level: a retriggered voice does not restart at 0
    }
    else if (decayRate > 0.0f)
    {
        level = 1.0f;
        state = decay;
    }
    else
    {
        level = parameters.sustain;
        state = sustain;
    }
}

void ExtendedADSR::noteOff() noexcept
{
    if (state == idle || ! keyDown || parameters.hold)
        return;

    // If the note is released too early it keeps sounding, and nextSample starts the release once
    // counter reaches minSamples.
    if (counter < minSamples)
    {
        // Shorter than the minimum: sustain until it has sounded long enough.
        state = sustain;

        if (parameters.release > 0.0f)
            releaseRate = rateFor (level, parameters.release);
    }
    else if (parameters.release > 0.0f)
    {
        startRelease();
    }
    else
    {
        state = idle;
        counter = 0;
        level = 0.0f;
    }
}

float ExtendedADSR::nextSample() noexcept
{
    switch (state)
    {
        case idle:
            return 0.0f;

        case attack:
            level += attackRate;

            if (level >= 1.0f)
            {
                level = 1.0f;
                state = decayRate > 0.0f ? decay : sustain;
            }
            return level;

        case decay:
            level -= decayRate;

            if (level <= parameters.sustain)
            {
                level = parameters.sustain;
                state = sustain;
            }
            return level;

        case sustain:
            counter += 1;
            level = parameters.sustain;

            // Sustain goes on while the key is held (unless hold is set) or until the minimum
            // length has passed.
            if ((keyDown && ! parameters.hold) || counter < minSamples)
                return level;

            keyDown = false;

            if (rateFor (level, parameters.release) > 0.0f)
            {
                startRelease();
                return level; // this sample still sounds at the sustain level
            }

            goIdle();
            return 0.0f;

        case release:
            // A linear fall, for example from 0.5 over 0.1 s at 48000 Hz takes 0.5/4800 off each
            // sample.
            level -= releaseRate;

            if (level <= 0.0f)
            {
                goIdle();
                return 0.0f;
            }
            return level;

        default:
            return level;
    }
}

} // namespace Kelo::Audio
