/*
 * Wraps a float parameter in a connector that formats its display texts with two decimals. All
 * other calls go through the base connector.
 */
#include "ui/editor/sound/TwoDecimalText.h"

namespace Kelo::GUI::Plugins::OrvexArp
{
TwoDecimalText::TwoDecimalText (juce::AudioParameterFloat& p) : Connector (static_cast<juce::AudioProcessorParameter&> (p)), parameter (p) {}

juce::String TwoDecimalText::getTextForValue (float normalised)
{
    // The normalised position is mapped back to the parameter's range before formatting: 0.5 on a
    // linear 0 to 10 range reads 5.00.
    return juce::String (parameter.convertFrom0to1 (normalised), 2);
}

juce::String TwoDecimalText::getCurrentText()
{
    // Reads the parameter's current real value, not a normalised one.
    return juce::String (parameter.get(), 2);
}

Parameters::Connector withTwoDecimals (Audio::ParamHolder<juce::AudioParameterFloat>& holder)
{
    return Parameters::Connector (static_cast<Parameters::Parameter*> (new TwoDecimalText (holder.get())));
}

} // namespace Kelo::GUI::Plugins::OrvexArp
