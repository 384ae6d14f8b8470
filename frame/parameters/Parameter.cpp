/*
 * Gives the Parameter interface defaults written in terms of each other, so an implementation that
 * supplies getValue and setValueNotifyingHost works as a whole. Also holds helpers that build menu
 * entries which select a parameter's index.
 */
#include "frame/parameters/Parameter.h"

namespace Kelo::Parameters
{
void Parameter::setValue (float normalised) { setValueNotifyingHost (normalised); }
// By default an index is a plain value, and a plain value is the normalised value, so setIndex (1)
// writes 1.0 and tells the host.
void Parameter::setIndex (int32_t index) { setPlainValue ((float) index); }
void Parameter::setBool (bool value) { setValueNotifyingHost (value ? 1.0f : 0.0f); }
void Parameter::setPlainValue (float plain) { setValue (plain); }

void Parameter::reflect (Reflector& r)
{
    if (r.isLoading())
    {
        // A missing key still sets the parameter, from the empty text.
        juce::String text;
        r.addProperty ("value", text);
        setFromText (text);
    }
    else
    {
        auto text = getCurrentText();
        r.addProperty ("value", text);
    }
}

juce::String Parameter::getName() { return {}; }
juce::String Parameter::getTextForValue (float) { return juce::String ((double) getValue()); }
juce::String Parameter::getCurrentText() { return juce::String ((double) getPlainValue()); }

juce::String Parameter::getTextForIndex (int32_t index)
{
    if (! isDiscrete())
        return {};

    // Index over step count gives the normalised position: with 4 steps, index 1 reads the text
    // for 0.25.
    return getTextForValue ((float) index / (float) getNumSteps());
}

void Parameter::setFromText (const juce::String& text) { setPlainValue ((float) text.getDoubleValue()); }

MenuItems::Item Parameter::getMenuChoices()
{
    MenuItems::Item root;
    root.type = MenuItems::Item::subMenu;

    // Without this check the default step count, the largest 32-bit integer, would build over two
    // billion entries.
    if (! isDiscrete())
        return root;

    for (int32_t i = 0; i < getNumSteps(); ++i)
        root.children.push_back (makeIndexEntry (*this, i, getTextForIndex (i)));

    return root;
}

float Parameter::getPlainValue() { return getValue(); }
int32_t Parameter::getIndex() { return truncateToInt (getPlainValue()); }
bool Parameter::getBool() { return getValue() > 0.5f; }
bool Parameter::isHostParameter() { return false; }
bool Parameter::isDiscrete() { return false; }
int32_t Parameter::getNumSteps() { return 2147483647; }
float Parameter::getDefaultValue() { return 0.0f; }
bool Parameter::isGestureActive() { return false; }
void Parameter::beginChangeGesture() {}
void Parameter::endChangeGesture() {}

int32_t truncateToInt (double value)
{
    // Casting a NaN or a number beyond the integer range is undefined; such values read as 0.
    if (! (value > -2147483649.0 && value < 2147483648.0))
        return 0;

    return (int32_t) value;
}

MenuItems::Item makeIndexEntry (Parameter& parameter, int32_t index, const juce::String& text)
{
    MenuItems::Item entry;
    entry.text = text;
    // Both lambdas capture the parameter by reference, which is why the parameter must outlive the
    // entry.
    entry.isSelected = [&parameter, index] { return parameter.getIndex() == index; };
    entry.action = CallbackFunc ([&parameter, index] {
        parameter.beginChangeGesture();
        parameter.setIndex (index);
        parameter.endChangeGesture();
    });
    return entry;
}

void setRecursiveFunc (MenuItems::Item& item, const CallbackFunc& callback)
{
    item.action = chainFunctions (item.action, callback);

    for (auto& child : item.children)
        setRecursiveFunc (child, callback);
}

} // namespace Kelo::Parameters
