#pragma once

#include "frame/parameters/DefaultGesture.h"

namespace Kelo::Parameters
{
/** A two-step parameter over a plain bool owned elsewhere. Message thread only. */
class BoolRef : public DefaultGesture
{
public:
    explicit BoolRef (bool& flag) : value (&flag) {}

    float getValue() override;
    void setBool (bool b) override;
    void setValueNotifyingHost (float normalised) override;
    juce::String getTextForValue (float normalised) override;
    juce::String getCurrentText() override;
    juce::String getTextForIndex (int32_t index) override;
    bool isDiscrete() override;
    int32_t getNumSteps() override;

    virtual juce::String getOnText();
    virtual juce::String getOffText();

private:
    bool* value;
};

} // namespace Kelo::Parameters
