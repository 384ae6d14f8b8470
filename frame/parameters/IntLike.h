#pragma once

#include "frame/parameters/DefaultGesture.h"
#include "frame/parameters/Parameter.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace Kelo::Parameters
{
/** Base of integer parameters: the value is an integer inside getRange, the normalised
    value maps linearly over that range, and texts are decimal. Subclasses supply getRange,
    get and set. Message thread. */
class IntLike : public virtual Parameter
{
public:
    virtual juce::NormalisableRange<float> getRange() = 0;
    /** The decimal texts of every value of the range, lowest first. */
    virtual std::vector<std::string> getValueTexts();
    virtual int32_t get() = 0;
    virtual void set (int32_t value) = 0;

    /** A value above the range gives its lowest value, one below it its highest: one past
        either end wraps to the other end. */
    int32_t wrapToRange (int32_t value);

    float getValue() override;
    /** Maps through the range and truncates toward zero; NaN is ignored. */
    void setValueNotifyingHost (float normalised) override;
    void setIndex (int32_t index) override;
    void setPlainValue (float plain) override;
    float getPlainValue() override;
    juce::String getTextForValue (float normalised) override;
    juce::String getCurrentText() override;
    juce::String getTextForIndex (int32_t index) override;
    bool isDiscrete() override;
    int32_t getNumSteps() override;
    /** Every value of the range, lowest first, each setting its value inside a change
        gesture. */
    MenuItems::Item getMenuChoices() override;

private:
    int32_t valueFor (float normalised);
    void bounds (int32_t& low, int32_t& high);
};

/** An integer parameter over an integer owned elsewhere, with a range; writes outside the
    range wrap around to the other end. Message thread only. */
template <typename IntType = int>
class IntRef : public IntLike, public DefaultGesture
{
public:
    IntRef (IntType& target, float minimumValue, float maximumValue)
        : value (&target), minimum (minimumValue), maximum (maximumValue)
    {
    }

    juce::NormalisableRange<float> getRange() override
    {
        return juce::NormalisableRange<float> (minimum, maximum, 0.0f, 1.0f, false);
    }

    int32_t get() override { return (int32_t) *value; }
    void set (int32_t v) override { *value = (IntType) wrapToRange (v); }

protected:
    IntType* value;
    float minimum;
    float maximum;
};

} // namespace Kelo::Parameters
