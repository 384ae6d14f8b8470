#pragma once

#include "frame/parameters/ParamHolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace Kelo::Audio
{
class ProcessorBase;

/** The only kind of parameter the host sees: it stands for a JUCE parameter held
    elsewhere (the inner one), passes the host's calls on to it and reports the inner
    parameter's changes and gestures to the host.

    The host learns of every value the inner parameter takes inside the plug-in: a change a
    control notifies on the message thread goes out at once; any other (a load that sets
    values quietly, a learnt controller on the audio thread) goes out when the processor asks
    announceChange on the message thread. hostValue is the value the host last had from this
    parameter, set by the host itself or announced to it, so the host's own values are never
    sent back.

    The inner parameter must outlive every call made on this object. When the plug-in is
    torn down the state, and with it the inner parameters, may go before the host's
    parameter tree; so this object never touches the inner parameter while it is destroyed. */
class ForwardingParameter : public juce::HostedAudioProcessorParameter,
                            private juce::AudioProcessorParameter::Listener
{
public:
    ForwardingParameter (const juce::ParameterID& id, ParamHolderBase& holder);
    ~ForwardingParameter() override;

    /** Any thread (the host's): these touch only the inner parameter. */
    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    /** The name set by the creator, whole; the inner parameter's name while none is set. */
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    bool isOrientationInverted() const override;
    bool isAutomatable() const override;
    bool isMetaParameter() const override;
    Category getCategory() const override;
    juce::String getCurrentValueAsText() const override;
    juce::StringArray getAllValueStrings() const override;
    juce::String getParameterID() const override;

    juce::AudioProcessorParameter& getInner() const noexcept { return *inner; }

    /** Message thread: when the inner value differs from the one the host last had, tells the
        host the inner value, without a gesture. True when it told. */
    bool announceChange();

    /** Takes the inner value as the one the host has, without telling it: a host reads every
        value when it loads the plug-in. */
    void markValueKnown();

    juce::String name;

private:
    /** Echoes a change to the host only on the message thread: changes on other threads come
        from the host itself or from a state restore, and are not sent back. */
    void parameterValueChanged (int parameterIndex, float newValue) override;
    /** Gestures are passed on whatever thread they come from. */
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    juce::String paramID;
    juce::AudioProcessorParameter* inner;
    /** Written by the host's setValue on any thread and by the message thread; read by the
        message thread. */
    std::atomic<float> hostValue;
    std::unique_ptr<ProcessorBase> privateProcessor;
};

} // namespace Kelo::Audio
