#pragma once

#include "frame/parameters/ForwarderBase.h"
#include "frame/parameters/Parameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace Kelo::Parameters
{
/** The editor's view of a JUCE host parameter: values, texts and steps go straight to the
    JUCE object; change gestures reach it once per open gesture, whoever opened it.
    Message thread, except the gesture callback, which may come from any thread. */
class AudioParamForwarderBase : public ForwarderBase<juce::AudioProcessorParameter>,
                                public Parameter,
                                public juce::AudioProcessorParameter::Listener
{
public:
    explicit AudioParamForwarderBase (juce::AudioProcessorParameter& parameter);
    ~AudioParamForwarderBase() override;

    AudioParamForwarderBase (const AudioParamForwarderBase&) = delete;
    AudioParamForwarderBase& operator= (const AudioParamForwarderBase&) = delete;

    float getValue() override;
    void setValue (float normalised) override;
    void setIndex (int32_t index) override;
    juce::String getName() override;
    juce::String getTextForValue (float normalised) override;
    juce::String getCurrentText() override;
    void setFromText (const juce::String& text) override;
    void setValueNotifyingHost (float normalised) override;
    MenuItems::Item getMenuChoices() override;
    int32_t getIndex() override;
    bool isHostParameter() override;
    bool isDiscrete() override;
    int32_t getNumSteps() override;
    float getDefaultValue() override;
    bool isGestureActive() override;
    void beginChangeGesture() override;
    void endChangeGesture() override;

protected:
    /** Wraps the index (past the last gives the first, below 0 the last) and sets the
        choice, notifying the host even when it is already selected. */
    static void setChoiceIndex (juce::AudioParameterChoice& choice, int32_t index);

private:
    void parameterValueChanged (int, float) override {}
    /** Any thread: the host, JUCE or this forwarder may open or close a gesture. */
    void parameterGestureChanged (int, bool starting) override;

    std::atomic<bool> gestureActive { false };
};

} // namespace Kelo::Parameters
