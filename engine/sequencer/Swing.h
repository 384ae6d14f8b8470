#pragma once

#include "engine/sequencer/modifiers/RenderOutput.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Kelo::Sequencer
{
/** The inputs of the swing warp: the amount a (0.5 = straight) and the period P in beats. */
struct SwingWarp
{
    double amount = 0.5;
    double period = 1.0;

    /** From the Swing parameter's normalised value (0 to 1; 0.5 is no swing). */
    static double amountFor (float normalisedSwing);
    /** From the SwingRef choice index: 1/8 = 0.5 beats, 1/4 = 1, 1/2 = 2; any other index 1. */
    static double periodFor (int32_t swingRefIndex);
    /** From the SwingRef parameter's value, taken to the nearest index (halves to even). */
    static double periodForValue (float swingRefValue);

    /** The inputs for the current Swing and SwingRef parameters. Message thread, once per
        slot render. */
    static SwingWarp fromParameters (const juce::RangedAudioParameter& swing,
                                     const juce::RangedAudioParameter& swingRef);
};

/** Moves the point half-way through each period to the fraction `amount` of the period;
    period boundaries stay, amount 0.5 changes nothing, negative times map onto the boundary
    nearer to zero. */
double swingWarp (double amount, double period, double time);

/** Warps the start and end of every entry and segment of the three lists; the output's own
    start and length are not warped. Message thread (slot rendering). */
void swingWarp (const SwingWarp& warp, Modifiers::RenderOutput& out);

} // namespace Kelo::Sequencer
