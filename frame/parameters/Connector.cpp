/*
 * Builds connectors, the handles that pass every parameter call to one target, and picks that
 * target from what they are given: a host parameter gets its own forwarder or a generic one, and
 * flags get wrapping parameters. Ownership sits in a shared_ptr whose pointee equals the raw
 * target only while the connector owns it; copies either keep that equality or drop ownership.
 */
#include "frame/parameters/Connector.h"

#include "frame/parameters/AtomicBool.h"
#include "frame/parameters/AudioChoiceForwarder.h"
#include "frame/parameters/AudioParamForwarderBase.h"
#include "frame/parameters/BoolRef.h"
#include "frame/parameters/ForwarderSource.h"
#include "frame/parameters/ParamHolder.h"

namespace Kelo::Parameters
{
namespace
{
// Null when the host parameter makes no forwarder of its own; the cross-cast succeeds only for
// parameters that also derive from ForwarderSource.
Parameter* ownForwarderOf (juce::AudioProcessorParameter& hostParameter)
{
    if (auto* source = dynamic_cast<ForwarderSource*> (&hostParameter))
        return source->createForwarder();

    return nullptr;
}

Parameter* forwarderFor (juce::AudioProcessorParameter& hostParameter)
{
    if (auto* own = ownForwarderOf (hostParameter))
        return own;

    return new AudioParamForwarderBase (hostParameter);
}

// A separate overload, so that a choice falls back to the choice forwarder rather than the generic
// one.
Parameter* forwarderFor (juce::AudioParameterChoice& choice)
{
    if (auto* own = ownForwarderOf (choice))
        return own;

    return new AudioChoiceForwarder (choice);
}
} // namespace

// shared_ptr deletes the parameter itself when its control block cannot be allocated.
Connector::Connector (Parameter* newParameter) : parameter (newParameter), owner (newParameter) {}

Connector::Connector (juce::AudioProcessorParameter& hostParameter)
    : Connector (forwarderFor (hostParameter))
{
}

// The holder's parameter is dereferenced here, so it must be non-null; it is then wrapped like any
// host parameter.
Connector::Connector (Audio::ParamHolderBase& holder) : Connector (*holder.getParameter()) {}

Connector::Connector (juce::AudioParameterChoice& choice)
    : Connector (forwarderFor (choice))
{
}

// The cast sends the new wrapper to the owning constructor, so connectors share and free it; the
// flag itself stays with its owner.
Connector::Connector (bool& flag) : Connector (static_cast<Parameter*> (new BoolRef (flag))) {}

Connector::Connector (std::atomic<bool>& flag) : Connector (static_cast<Parameter*> (new AtomicBool (flag))) {}

Connector::Connector (const Connector& other) : Parameter (other)
{
    copyFrom (other);
}

Connector& Connector::operator= (const Connector& other)
{
    // Self-assignment is skipped, leaving target and ownership as they are.
    if (this != &other)
        copyFrom (other);

    return *this;
}

Connector::~Connector() = default;

void Connector::copyFrom (const Connector& other)
{
    parameter = other.parameter;

    // Ownership is copied only when the source owns exactly the target it forwards to. A connector
    // made by unowned has an empty owner, so its copy also owns nothing and points at the same
    // target.
    if (other.owner != nullptr && other.owner.get() == other.parameter)
        owner = other.owner;
    else
        owner.reset();
}

Connector Connector::unowned (Parameter& target)
{
    Connector c;
    c.parameter = &target;
    return c;
}

float Connector::getValue() { return parameter->getValue(); }
void Connector::setValue (float normalised) { parameter->setValue (normalised); }
void Connector::setIndex (int32_t index) { parameter->setIndex (index); }
void Connector::setBool (bool value) { parameter->setBool (value); }
void Connector::setPlainValue (float plain) { parameter->setPlainValue (plain); }
juce::String Connector::getName() { return parameter->getName(); }
juce::String Connector::getTextForValue (float normalised) { return parameter->getTextForValue (normalised); }
juce::String Connector::getCurrentText() { return parameter->getCurrentText(); }
juce::String Connector::getTextForIndex (int32_t index) { return parameter->getTextForIndex (index); }
void Connector::setFromText (const juce::String& text) { parameter->setFromText (text); }
void Connector::setValueNotifyingHost (float normalised) { parameter->setValueNotifyingHost (normalised); }
MenuItems::Item Connector::getMenuChoices() { return parameter->getMenuChoices(); }
float Connector::getPlainValue() { return parameter->getPlainValue(); }
int32_t Connector::getIndex() { return parameter->getIndex(); }
bool Connector::getBool() { return parameter->getBool(); }
bool Connector::isHostParameter() { return parameter->isHostParameter(); }
bool Connector::isDiscrete() { return parameter->isDiscrete(); }
int32_t Connector::getNumSteps() { return parameter->getNumSteps(); }
float Connector::getDefaultValue() { return parameter->getDefaultValue(); }
bool Connector::isGestureActive() { return parameter->isGestureActive(); }
void Connector::beginChangeGesture() { parameter->beginChangeGesture(); }
void Connector::endChangeGesture() { parameter->endChangeGesture(); }

} // namespace Kelo::Parameters
