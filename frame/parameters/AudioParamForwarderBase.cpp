/*
 * Passes editor requests to a JUCE host parameter. Values are kept to finite numbers in 0 to 1.
 * Integer and choice parameters are recognised by dynamic_cast, which gives them indices and
 * menus. Gesture calls pair up through gestureActive, which the parameter's own gesture callback
 * also updates. The forwarder is the parameter's listener for its whole lifetime.
 */
#include "frame/parameters/AudioParamForwarderBase.h"

#include "frame/parameters/MenuChoices.h"

#include <cmath>

namespace Kelo::Parameters
{
namespace
{
/** NaN or infinite values never reach a host parameter (the audio thread reads it);
    values outside 0..1 are brought inside, as not every JUCE parameter clamps. */
bool toNormalised (float& value)
{
    if (! std::isfinite (value))
        return false;

    // For example, 1.3 becomes 1.0 and -0.2 becomes 0.0.
    value = juce::jlimit (0.0f, 1.0f, value);
    return true;
}
} // namespace

AudioParamForwarderBase::AudioParamForwarderBase (juce::AudioProcessorParameter& parameter)
    : ForwarderBase (parameter)
{
    // Listening lets gestures opened by the host reach gestureActive. The destructor removes the
    // listener, so the parameter never calls a destroyed forwarder.
    target->addListener (this);
}

AudioParamForwarderBase::~AudioParamForwarderBase()
{
    target->removeListener (this);
}

float AudioParamForwarderBase::getValue() { return target->getValue(); }

void AudioParamForwarderBase::setValue (float normalised)
{
    if (toNormalised (normalised))
        target->setValue (normalised);
}

void AudioParamForwarderBase::setIndex (int32_t index)
{
    // An integer parameter already at the index is left alone, so the host gets no notification.
    if (auto* integer = dynamic_cast<juce::AudioParameterInt*> (target))
    {
        // The range clamps the index and snaps it to a legal value.
        if (index != integer->get())
            integer->setValueNotifyingHost (integer->convertTo0to1 ((float) index));
    }
    else if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (target))
    {
        setChoiceIndex (*choice, index);
    }
    else
    {
        setPlainValue ((float) index);
    }
}

void AudioParamForwarderBase::setChoiceIndex (juce::AudioParameterChoice& choice, int32_t index)
{
    // jmax keeps high at 0 for an empty list. With three choices high is 2, so index 3 becomes 0
    // and -1 becomes 2.
    const int32_t high = juce::jmax (0, choice.choices.size() - 1);

    if (index > high)
        index = 0;
    else if (index < 0)
        index = high;

    choice.setValueNotifyingHost (choice.convertTo0to1 ((float) index));
}

juce::String AudioParamForwarderBase::getName() { return target->getName (30); }
juce::String AudioParamForwarderBase::getTextForValue (float normalised) { return target->getText (normalised, 30); }
juce::String AudioParamForwarderBase::getCurrentText() { return target->getCurrentValueAsText(); }

void AudioParamForwarderBase::setFromText (const juce::String& text)
{
    // Text goes through the same finite and 0 to 1 filter as any other host write.
    setValueNotifyingHost (target->getValueForText (text));
}

void AudioParamForwarderBase::setValueNotifyingHost (float normalised)
{
    if (toNormalised (normalised))
        target->setValueNotifyingHost (normalised);
}

MenuItems::Item AudioParamForwarderBase::getMenuChoices()
{
    if (auto* integer = dynamic_cast<juce::AudioParameterInt*> (target))
        return getMenuChoicesFor (*integer);

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (target))
        return getMenuChoicesFor (*choice);

    return Parameter::getMenuChoices();
}

int32_t AudioParamForwarderBase::getIndex()
{
    if (auto* integer = dynamic_cast<juce::AudioParameterInt*> (target))
        return integer->get();

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (target))
        return choice->getIndex();

    return Parameter::getIndex();
}

bool AudioParamForwarderBase::isHostParameter() { return true; }
// This is false for every target, integer and choice ones included, and the step count comes from
// getNumSteps.
bool AudioParamForwarderBase::isDiscrete() { return false; }
int32_t AudioParamForwarderBase::getNumSteps() { return target->getNumSteps(); }
float AudioParamForwarderBase::getDefaultValue() { return target->getDefaultValue(); }
bool AudioParamForwarderBase::isGestureActive() { return gestureActive.load(); }

void AudioParamForwarderBase::beginChangeGesture()
{
    // A gesture already open (by the host or an earlier begin) is not opened twice.
    if (! gestureActive.exchange (true))
        target->beginChangeGesture();
}

void AudioParamForwarderBase::endChangeGesture()
{
    // An end with no gesture open reaches no target, just as a second begin does not.
    if (gestureActive.exchange (false))
        target->endChangeGesture();
}

void AudioParamForwarderBase::parameterGestureChanged (int, bool starting)
{
    // Gestures opened or closed by the host update the flag, so begin and end here do not repeat
    // them.
    gestureActive.exchange (starting);
}

} // namespace Kelo::Parameters
