#pragma once

#include "ui/toolkit/generic/ParamInfo.h"
#include "ui/toolkit/popups/Popups.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Message thread only, except audioProcessorChanged, which the processor may call from any
// thread and which hands its work to the message thread.

namespace Kelo::GUI::GenericEditor
{
/** A component that shows one parameter of a processor and rebuilds itself when the
    processor reports that the parameter changed kind (steps, boolean, value strings). */
class ParamDisplayBase : public juce::Component,
                         public juce::AudioProcessorListener
{
public:
    ParamDisplayBase (juce::AudioProcessor& processor, juce::AudioProcessorParameter& parameter);
    ~ParamDisplayBase() override;

    /** Any thread: the processor calls it wherever updateHostDisplay was called. */
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    /** Shows the parameter afresh after its kind changed. */
    virtual void refresh() = 0;

    juce::AudioProcessor& processor;
    juce::AudioProcessorParameter& parameter;
    ParamInfo info;

private:
    void parameterInfoChanged();

    // Made on the message thread: audioProcessorChanged only copies it.
    juce::Component::SafePointer<ParamDisplayBase> self;
};

/** One cell of the editor: the control (top 80 %) over the parameter's name. */
class Parameter : public ParamDisplayBase
{
public:
    Parameter (juce::AudioProcessor& processor, juce::AudioProcessorParameter& parameter);
    ~Parameter() override;

    void resized() override;
    void refresh() override;

    juce::Label nameLabel;
    OptionalComp displayHolder;
};

} // namespace Kelo::GUI::GenericEditor
