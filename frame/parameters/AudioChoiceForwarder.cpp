/*
 * Forwards index, menu and text requests to the wrapped choice parameter. Index writes wrap
 * through setChoiceIndex.
 */
#include "frame/parameters/AudioChoiceForwarder.h"

#include "frame/parameters/MenuChoices.h"

namespace Kelo::Parameters
{
AudioChoiceForwarder::AudioChoiceForwarder (juce::AudioParameterChoice& parameter)
    : AudioParamForwarderBase (parameter), choice (&parameter)
{
}

void AudioChoiceForwarder::setIndex (int32_t index) { setChoiceIndex (*choice, index); }
MenuItems::Item AudioChoiceForwarder::getMenuChoices() { return getMenuChoicesFor (*choice); }
int32_t AudioChoiceForwarder::getIndex() { return choice->getIndex(); }

juce::String AudioChoiceForwarder::getChoiceText (int32_t index)
{
    // An index outside the list gives empty text, for example -1 or choices.size().
    if (index < 0 || index >= choice->choices.size())
        return {};

    return choice->choices[index];
}

} // namespace Kelo::Parameters
