#pragma once

#include "frame/parameters/ParamHolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace Kelo::Audio
{
class ProcessorBase;

/** The only kind of parameter the host sees: it stands for a JUCE parameter held
    elsewhere (the inner one), passes the host's calls on to it and reports the inner
    parameter's changes and gestures to the host.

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

    juce::String name;

private:
    /** Echoes a change to the host only on the message thread: changes on other threads come
        from the host itself or from a state restore, and are not sent back. */
    void parameterValueChanged (int parameterIndex, float newValue) override;
    /** Gestures are passed on whatever thread they come from. */
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    juce::String paramID;
    juce::AudioProcessorParameter* inner;
    std::unique_ptr<ProcessorBase> privateProcessor;
};

} // namespace Kelo::Audio
