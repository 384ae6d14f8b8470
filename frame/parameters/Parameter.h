#pragma once

#include "core/reflection/Reflector.h"
#include "frame/parameters/MenuItems.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace Kelo::Parameters
{
/** The one interface every control talks to: host parameters, model and editor values, the
    preset selector, undo and redo. Defaults are written in terms of each other, so an
    implementation overrides only what matters to it (getValue and setValueNotifyingHost at
    least). Message thread unless an implementation says otherwise. */
class Parameter
{
public:
    virtual ~Parameter() = default;

    /** Normalised value, 0..1. */
    virtual float getValue() = 0;
    /** Writes without telling the host. */
    virtual void setValue (float normalised);
    virtual void setIndex (int32_t index);
    virtual void setBool (bool value);
    /** In the parameter's own units. */
    virtual void setPlainValue (float plain);
    /** Saves or loads the parameter as its text under "value". */
    virtual void reflect (Reflector& r);
    virtual juce::String getName();
    /** Text of a normalised value; the default gives the text of the current value. */
    virtual juce::String getTextForValue (float normalised);
    virtual juce::String getCurrentText();
    virtual juce::String getTextForIndex (int32_t index);
    virtual void setFromText (const juce::String& text);
    /** Writes and tells the host and every listener. */
    virtual void setValueNotifyingHost (float normalised) = 0;
    virtual MenuItems::Item getMenuChoices();
    virtual float getPlainValue();
    virtual int32_t getIndex();
    virtual bool getBool();
    virtual bool isHostParameter();
    virtual bool isDiscrete();
    virtual int32_t getNumSteps();
    virtual float getDefaultValue();
    virtual bool isGestureActive();
    virtual void beginChangeGesture();
    virtual void endChangeGesture();
};

/** Truncates toward zero; NaN and numbers beyond the 32-bit range give 0. */
int32_t truncateToInt (double value);

/** A menu entry ticked while the parameter's index is index; choosing it sets that index
    inside one change gesture. The entry refers to the parameter, which must outlive it. */
MenuItems::Item makeIndexEntry (Parameter& parameter, int32_t index, const juce::String& text);

/** Makes every entry of the tree (the root included) run callback after its own action. */
void setRecursiveFunc (MenuItems::Item& item, const CallbackFunc& callback);

} // namespace Kelo::Parameters
