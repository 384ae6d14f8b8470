#pragma once

#include "frame/parameters/Connector.h"
#include "frame/parameters/ParameterListener.h"
#include "ui/toolkit/generic/ParamInfo.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The controls of the generic editor's cells. Message thread only: the parameters may change
// elsewhere (host automation, the audio thread), and the controls learn of it through their
// 10 ms parameter polls.

namespace Kelo::GUI::GenericEditor
{
/** The control for a parameter, chosen by its kind: on/off buttons for a two-step or boolean
    parameter, a combo box when its value strings match its steps, else a rotary slider. */
std::unique_ptr<juce::Component> createDisplay (juce::AudioProcessorParameter& parameter);

/** Two stacked buttons: the first sets the parameter on (1.0), the second off (0.0). */
class SwitchDisplay : public juce::Component
{
public:
    explicit SwitchDisplay (juce::AudioProcessorParameter& parameter);
    ~SwitchDisplay() override;

    void resized() override;

    Parameters::Connector connector;
    juce::TextButton onButton;
    juce::TextButton offButton;

private:
    /** One click is one gesture, so the host records it as one touch. */
    void set (float value);

    // Last: unregistered before the buttons it updates go.
    std::unique_ptr<Parameters::Listener> listener;
};

/** A combo box of the value strings, item i (from 1) standing for step i - 1. */
class ChoiceDisplay : public juce::Component
{
public:
    ChoiceDisplay (juce::AudioProcessorParameter& parameter, const ParamInfo& info);
    ~ChoiceDisplay() override;

    void resized() override;

    juce::AudioProcessorParameter& parameter;
    Parameters::Connector connector;
    juce::ComboBox comboBox;

private:
    void showValue();
    void itemChosen();

    /** The index of the last step (at least 1, so no step is divided by zero). */
    int lastStep = 1;
    std::unique_ptr<Parameters::Listener> listener;
};

/** The parameter's current text; a double-click opens a text entry that sets the parameter
    from what was typed. */
class ParamLabel : public juce::Label
{
public:
    explicit ParamLabel (const Parameters::Connector& connector);
    ~ParamLabel() override;

    Parameters::Connector connector;

protected:
    juce::TextEditor* createEditorComponent() override;
    void editorAboutToBeHidden (juce::TextEditor*) override;
    void textWasEdited() override;

private:
    void showValue();

    std::unique_ptr<Parameters::Listener> listener;
};

/** A rotary slider with the value text over it. The display takes every click itself, so a
    press, the drag and the release make one gesture; an Alt-click resets to the default
    inside its own gesture. */
class SliderDisplay : public juce::Component
{
public:
    SliderDisplay (juce::AudioProcessorParameter& parameter, const ParamInfo& info);
    /** Closes a gesture still open (the editor closed or rebuilt mid-drag), so the host is not
        left believing the parameter is held. */
    ~SliderDisplay() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void resized() override;

    Parameters::Connector connector;
    juce::Slider slider;
    ParamLabel label;
    bool isDragging = false;

private:
    void sliderMoved();

    std::unique_ptr<Parameters::Listener> listener;
};

} // namespace Kelo::GUI::GenericEditor
