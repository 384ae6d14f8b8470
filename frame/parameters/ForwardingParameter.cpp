#include "frame/parameters/ForwardingParameter.h"

#include "core/threads/Threads.h"
#include "frame/processor/ProcessorBase.h"

#include <cstring>

namespace Kelo::Audio
{
ForwardingParameter::ForwardingParameter (const juce::ParameterID& id, ParamHolderBase& holder)
    : juce::HostedAudioProcessorParameter (id.getVersionHint()),
      paramID (id.getParamID()),
      inner (holder.getParameter()),
      hostKnown (HostKnown::pack (0, inner != nullptr ? inner->getValue() : 0.0f))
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
    beginHostWrite();
    inner->setValue (newValue);
    endHostWrite();
}

uint64_t ForwardingParameter::HostKnown::pack (uint32_t writesBegun, float value) noexcept
{
    uint32_t bits = 0;
    static_assert (sizeof (bits) == sizeof (value));
    std::memcpy (&bits, &value, sizeof (bits));
    return ((uint64_t) writesBegun << 32) | bits;
}

float ForwardingParameter::HostKnown::value (uint64_t word) noexcept
{
    const auto bits = (uint32_t) (word & 0xffffffffu);
    float value = 0.0f;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

void ForwardingParameter::beginHostWrite() noexcept
{
    hostKnown.fetch_add ((uint64_t) 1 << 32);
}

void ForwardingParameter::endHostWrite() noexcept
{
    // The inner value as it is after this write: with two host threads writing at once, the
    // one whose swap lands last read the inner value after both had set it.
    takeInnerValueAsKnown();
    hostWritesDone.fetch_add (1);
}

void ForwardingParameter::takeInnerValueAsKnown() noexcept
{
    auto word = hostKnown.load();
    while (! hostKnown.compare_exchange_weak (word, HostKnown::pack (HostKnown::writesBegun (word), inner->getValue())))
    {
    }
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

    auto word = hostKnown.load();
    while (! hostKnown.compare_exchange_weak (word, HostKnown::pack (HostKnown::writesBegun (word), newValue)))
    {
    }
    sendValueChangedMessageToListeners (newValue);
}

bool ForwardingParameter::announceChange()
{
    // Done first, begun second: when the two agree, every host write begun by then had ended,
    // its value in the word, before the word was read.
    const auto done = hostWritesDone.load();
    auto word = hostKnown.load();
    if (HostKnown::writesBegun (word) != done)
        return false;

    const auto now = inner->getValue();
    if (now == HostKnown::value (word))
        return false;

    // Fails when a host write began since the word was read: the value read may be the host's.
    if (! hostKnown.compare_exchange_strong (word, HostKnown::pack (HostKnown::writesBegun (word), now)))
        return false;

    sendValueChangedMessageToListeners (now);
    return true;
}

void ForwardingParameter::markValueKnown()
{
    takeInnerValueAsKnown();
}

void ForwardingParameter::parameterGestureChanged (int, bool gestureIsStarting)
{
    if (gestureIsStarting)
        beginChangeGesture();
    else
        endChangeGesture();
}

} // namespace Kelo::Audio
