#include "frame/parameters/ForwardingParameter.h"

#include "core/threads/Threads.h"
#include "frame/processor/ProcessorBase.h"

namespace Kelo::Audio
{
ForwardingParameter::ForwardingParameter (const juce::ParameterID& id, ParamHolderBase& holder)
    : juce::HostedAudioProcessorParameter (id.getVersionHint()),
      paramID (id.getParamID()),
      inner (holder.getParameter()),
      hostValue (inner != nullptr ? inner->getValue() : 0.0f)
{
    jassert (inner != nullptr);

    // Gestures and change messages need a processor; a parameter without one gets a
    // private processor that the host never sees.
    if (inner->getParameterIndex() < 0)
    {
        privateProcessor = std::make_unique<ProcessorBase>();
        privateProcessor->addParameter (inner);
        holder.processorOwns = true;
    }

    inner->addListener (this);
}

ForwardingParameter::~ForwardingParameter() = default;

float ForwardingParameter::getValue() const { return inner->getValue(); }

void ForwardingParameter::setValue (float newValue)
{
    // Written after the value: announceChange reads hostValue first, so it never takes an
    // older inner value for a change the plug-in made.
    inner->setValue (newValue);
    hostValue.store (inner->getValue());
}

float ForwardingParameter::getDefaultValue() const { return inner->getDefaultValue(); }

juce::String ForwardingParameter::getName (int maximumStringLength) const
{
    return name.isNotEmpty() ? name : inner->getName (maximumStringLength);
}

juce::String ForwardingParameter::getLabel() const { return inner->getLabel(); }
int ForwardingParameter::getNumSteps() const { return inner->getNumSteps(); }
bool ForwardingParameter::isDiscrete() const { return inner->isDiscrete(); }
bool ForwardingParameter::isBoolean() const { return inner->isBoolean(); }

juce::String ForwardingParameter::getText (float normalisedValue, int maximumStringLength) const
{
    return inner->getText (normalisedValue, maximumStringLength);
}

float ForwardingParameter::getValueForText (const juce::String& text) const { return inner->getValueForText (text); }
bool ForwardingParameter::isOrientationInverted() const { return inner->isOrientationInverted(); }
bool ForwardingParameter::isAutomatable() const { return inner->isAutomatable(); }
bool ForwardingParameter::isMetaParameter() const { return inner->isMetaParameter(); }
juce::AudioProcessorParameter::Category ForwardingParameter::getCategory() const { return inner->getCategory(); }
juce::String ForwardingParameter::getCurrentValueAsText() const { return inner->getCurrentValueAsText(); }
juce::StringArray ForwardingParameter::getAllValueStrings() const { return inner->getAllValueStrings(); }
juce::String ForwardingParameter::getParameterID() const { return paramID; }

void ForwardingParameter::parameterValueChanged (int, float newValue)
{
    if (! Threads::isMessageThread())
        return;

    hostValue.store (newValue);
    sendValueChangedMessageToListeners (newValue);
}

bool ForwardingParameter::announceChange()
{
    const auto known = hostValue.load();
    const auto now = inner->getValue();
    if (now == known)
        return false;

    hostValue.store (now);
    sendValueChangedMessageToListeners (now);
    return true;
}

void ForwardingParameter::markValueKnown()
{
    hostValue.store (inner->getValue());
}

void ForwardingParameter::parameterGestureChanged (int, bool gestureIsStarting)
{
    if (gestureIsStarting)
        beginChangeGesture();
    else
        endChangeGesture();
}

} // namespace Kelo::Audio
