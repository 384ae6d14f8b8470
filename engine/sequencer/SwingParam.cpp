/*
 * Shows the swing as a whole percentage and parses typed text back into a normalised value within
 * the range.
 */
#include "engine/sequencer/SwingParam.h"

namespace Kelo::Sequencer
{
juce::String SwingParam::getText (float normalised, int maximumLength) const
{
    const auto text = juce::String ((int) convertFrom0to1 (normalised)) + "%";
    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

float SwingParam::getValueForText (const juce::String& text) const
{
    const auto& swingRange = getNormalisableRange();
    const auto v = (float) text.getDoubleValue();
    // NaN falls back to 0 first, since jlimit would pass a NaN straight through.
    return convertTo0to1 (juce::jlimit (swingRange.start, swingRange.end, std::isnan (v) ? 0.0f : v));
}

} // namespace Kelo::Sequencer
