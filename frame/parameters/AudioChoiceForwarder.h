#pragma once

#include "frame/parameters/AudioParamForwarderBase.h"

namespace Kelo::Parameters
{
/** A forwarder over a choice host parameter: its index is the choice index, and indices
    past either end wrap to the other end. */
class AudioChoiceForwarder : public AudioParamForwarderBase
{
public:
    explicit AudioChoiceForwarder (juce::AudioParameterChoice& parameter);

    void setIndex (int32_t index) override;
    MenuItems::Item getMenuChoices() override;
    int32_t getIndex() override;

    /** The choice's text at index, or the empty text outside the choices. */
    virtual juce::String getChoiceText (int32_t index);

protected:
    juce::AudioParameterChoice* choice;
};

} // namespace Kelo::Parameters
