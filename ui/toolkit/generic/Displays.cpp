/*
 * Builds a generic editor's control for one plugin parameter: a two-button switch, a combo box of
 * value strings, or a rotary slider with a text label. Each control holds a connector and a
 * listener that pushes the parameter's value into its widgets without sending notifications. Each
 * edit made by the user is sent to the host inside a begin/end change gesture.
 */
#include "ui/toolkit/generic/Displays.h"

#include <cstdint>

namespace Kelo::GUI::GenericEditor
{
std::unique_ptr<juce::Component> createDisplay (juce::AudioProcessorParameter& parameter)
{
    const ParamInfo info (parameter);

    if (info.numSteps == 2 || info.isBoolean)
        return std::make_unique<SwitchDisplay> (parameter);

    const auto strings = (int64_t) info.valueStrings.size();

    // The parameter counts as a choice when the number of value strings is within one of the
    // effective steps. Example: 5 strings with 4 or 6 steps gives a combo box, 5 strings with 7
    // steps gives a slider, and no strings always gives a slider.
    if (strings > 0 && std::abs (strings - (int64_t) info.getEffectiveSteps()) < 2)
        return std::make_unique<ChoiceDisplay> (parameter, info);

    return std::make_unique<SliderDisplay> (parameter, info);
}

//==============================================================================
SwitchDisplay::SwitchDisplay (juce::AudioProcessorParameter& parameter)
    : connector (parameter)
{
    // Each button's text is the parameter's own text for 1 and for 0.
    onButton.setButtonText (connector.getTextForValue (1.0f));
    offButton.setButtonText (connector.getTextForValue (0.0f));
    onButton.onClick = [this] { set (1.0f); };
    offButton.onClick = [this] { set (0.0f); };
    addAndMakeVisible (onButton);
    addAndMakeVisible (offButton);

    listener = std::make_unique<Parameters::Listener> (connector, CallbackFunc ([this] {
        // Any value above 0.5 counts as on; the toggles are set without notification, so their
        // onClick never runs from here.
        const bool on = connector.getValue() > 0.5f;
        onButton.setToggleState (on, juce::dontSendNotification);
        offButton.setToggleState (! on, juce::dontSendNotification);
    }), true);
}

SwitchDisplay::~SwitchDisplay() = default;

// Each click is a whole gesture of its own.
void SwitchDisplay::set (float value)
{
    connector.beginChangeGesture();
    connector.setValueNotifyingHost (value);
    connector.endChangeGesture();
}

void SwitchDisplay::resized()
{
    // No layout is done while the component has no area.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    juce::FlexBox box;
    box.flexDirection = juce::FlexBox::Direction::column;
    box.items.add (juce::FlexItem (onButton).withFlex (0.5f));
    box.items.add (juce::FlexItem (offButton).withFlex (0.5f));
    box.performLayout (getLocalBounds().toFloat());
}

//==============================================================================
ChoiceDisplay::ChoiceDisplay (juce::AudioProcessorParameter& p, const ParamInfo& info)
    : parameter (p),
      connector (p),
      lastStep (juce::jmax (1, info.getEffectiveSteps() - 1))
{
    // Item ids start at 1 because id 0 means no selection, so the item for step n has id n + 1.
    comboBox.addItemList (info.valueStrings, 1);
    comboBox.onChange = [this] { itemChosen(); };
    addAndMakeVisible (comboBox);

    listener = std::make_unique<Parameters::Listener> (connector, CallbackFunc ([this] { showValue(); }), true);
}

ChoiceDisplay::~ChoiceDisplay() = default;

void ChoiceDisplay::showValue()
{
    // Rounded, not truncated: a step's normalised value times the last step can land just
    // below the whole number (0.7f * 10 is 6.99...).
    const int step = juce::roundToInt ((double) connector.getValue() * lastStep);
    // Example: lastStep 4 and value 0.5 give step 2, which selects id 3.
    comboBox.setSelectedId (step + 1, juce::dontSendNotification);
}

void ChoiceDisplay::itemChosen()
{
    const int id = comboBox.getSelectedId();

    // An id of 0 or less means no item is chosen, and then the parameter is left alone.
    if (id <= 0)
        return;

    connector.beginChangeGesture();
    // Example: id 3 with lastStep 4 gives 2 / 4 = 0.5. lastStep is at least 1, so this never
    // divides by zero.
    connector.setValueNotifyingHost ((float) ((double) (id - 1) / lastStep));
    connector.endChangeGesture();
}

void ChoiceDisplay::resized()
{
    // The box is inset up to 8 pixels on the left and 10 at top and bottom; its height never goes
    // below 0.
    const int x = juce::jmin (getWidth(), 8);
    comboBox.setBounds (x, 10, getWidth() - x, juce::jmax (0, getHeight() - 20));
}

//==============================================================================
ParamLabel::ParamLabel (const Parameters::Connector& c) : connector (c)
{
    // The label opens for editing on a double-click, and losing focus keeps what was typed instead
    // of discarding it.
    setEditable (false, true, false);
    setBorderSize ({ 1, 1, 1, 1 });
    setJustificationType (juce::Justification::centred);
    setFont (juce::Font (10.0f, juce::Font::plain));

    listener = std::make_unique<Parameters::Listener> (connector, CallbackFunc ([this] {
        // Setting the text would close an open text entry and throw away what is being typed.
        if (! isBeingEdited())
            showValue();
    }), true);
}

ParamLabel::~ParamLabel() = default;

void ParamLabel::showValue()
{
    setText (connector.getCurrentText(), juce::dontSendNotification);
}

juce::TextEditor* ParamLabel::createEditorComponent()
{
    // The entry is centred to match the label's own text.
    auto* entry = juce::Label::createEditorComponent();
    entry->setJustification (juce::Justification::centred);
    return entry;
}

void ParamLabel::editorAboutToBeHidden (juce::TextEditor*)
{
    // Catches up with changes skipped while the entry was open; the typed text is compared
    // with the current value's text afterwards, so typing the shown text changes nothing.
    showValue();
}

void ParamLabel::textWasEdited()
{
    connector.beginChangeGesture();
    connector.setFromText (getText());
    connector.endChangeGesture();
    // Show the parameter's own text for what was typed, also when the value did not change.
    showValue();
}

//==============================================================================
SliderDisplay::SliderDisplay (juce::AudioProcessorParameter& parameter, const ParamInfo& info)
    : connector (parameter),
      label (connector)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setRange (0.0, 1.0, info.getInterval());
    // An alt-click returns the slider to the parameter's default; the click reaches the slider
    // through the forwarded mouseDown.
    slider.setDoubleClickReturnValue (true, connector.getDefaultValue(), juce::ModifierKeys::altModifier);
    slider.onValueChange = [this] { sliderMoved(); };

    // Neither child takes clicks, so this component gets them all. It can then wrap each drag in
    // one gesture and open the label's editor on a double-click.
    slider.setInterceptsMouseClicks (false, false);
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (slider);
    addAndMakeVisible (label);

    listener = std::make_unique<Parameters::Listener> (connector, CallbackFunc ([this] {
        // While the user drags, outside updates are not pushed into the slider, so they do not
        // fight the mouse.
        if (! isDragging)
            slider.setValue (connector.getValue(), juce::dontSendNotification);
    }), true);
}

SliderDisplay::~SliderDisplay()
{
    // The listener goes first, so no update runs while the object is being destroyed; a gesture
    // left open by a drag is then closed.
    listener.reset();

    if (isDragging)
        connector.endChangeGesture();
}

void SliderDisplay::mouseDown (const juce::MouseEvent& e)
{
    isDragging = true;
    connector.beginChangeGesture();
    slider.mouseDown (e.getEventRelativeTo (&slider));
}

void SliderDisplay::mouseDrag (const juce::MouseEvent& e)
{
    if (slider.isEnabled())
        slider.mouseDrag (e.getEventRelativeTo (&slider));
}

void SliderDisplay::mouseUp (const juce::MouseEvent& e)
{
    slider.mouseUp (e.getEventRelativeTo (&slider));
    isDragging = false;
    connector.endChangeGesture();
}

void SliderDisplay::mouseDoubleClick (const juce::MouseEvent&)
{
    label.showEditor();
}

void SliderDisplay::sliderMoved()
{
    const auto value = (float) slider.getValue();

    // A value equal to the parameter's current one sends nothing to the host.
    if (value == connector.getValue())
        return;

    // Outside a drag, such as an alt-click reset, the change gets a gesture of its own; during a
    // drag, mouseDown and mouseUp already bracket it.
    if (! isDragging)
        connector.beginChangeGesture();

    connector.setValueNotifyingHost (value);

    if (! isDragging)
        connector.endChangeGesture();
}

void SliderDisplay::resized()
{
    slider.setBounds (getLocalBounds());
    // The label lies over the slider with the same bounds, so the value text sits inside the
    // rotary.
    label.setBounds (getLocalBounds());
}

} // namespace Kelo::GUI::GenericEditor
