#pragma once

#include "frame/parameters/Connector.h"
#include "frame/parameters/ParamHolder.h"

// Message thread only.

namespace Kelo::GUI::Plugins::OrvexArp
{
/** A float setting as the sound pages show it: its value with two decimals. The parameter's own
    text keeps full precision, because sounds store their values as text; everything else (value,
    name, gestures, typed text) goes to the parameter unchanged. */
class TwoDecimalText : public Parameters::Connector
{
public:
    explicit TwoDecimalText (juce::AudioParameterFloat& parameter);

    juce::String getTextForValue (float normalised) override;
    juce::String getCurrentText() override;

private:
    juce::AudioParameterFloat& parameter;
};

/** A connector over the holder's float parameter that shows two decimals. */
Parameters::Connector withTwoDecimals (Audio::ParamHolder<juce::AudioParameterFloat>& holder);

} // namespace Kelo::GUI::Plugins::OrvexArp
