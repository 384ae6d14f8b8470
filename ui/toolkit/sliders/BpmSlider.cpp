/*
 * Builds the tempo control from a transparent slider and a value label covering the same area.
 * Both share one connector that asks the nearest update container to update after each set.
 */
#include "ui/toolkit/sliders/BpmSlider.h"

namespace Kelo::GUI
{
UpdateParamConnector::UpdateParamConnector (Ref component, const Parameters::Connector& c)
    : Parameters::UpdatingConnector (c, CallbackFunc ([component] {
          if (auto* comp = component.get())
              requestUpdate (*comp);
      }))
{
}

namespace Sliders
{
BpmSlider::BpmSlider (const Parameters::Connector& c)
    : updating (new UpdateParamConnector (*this, c)), label (c)
{
    slider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    // Nested too, so the slider's double-clicks reach mouseDoubleClick here.
    slider.addMouseListener (this, true);

    label.createEditorFunc = [this] { return createEditor(); };
    label.relativeHeight = 0.025f;
    label.colour = juce::Colours::white;

    addAndMakeVisible (slider);
    addAndMakeVisible (label);
}

BpmSlider::~BpmSlider()
{
    slider.removeMouseListener (this);
}

std::unique_ptr<juce::TextEditor> BpmSlider::createEditor()
{
    auto editor = std::make_unique<StringEditor> (label.font);
    // At most three characters, each from the digit set; the editor takes ownership of the filter.
    editor->setInputFilter (new juce::TextEditor::LengthAndCharacterRestriction (3, "01234567890"), true);
    return editor;
}

void BpmSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    label.showTextEditor();
}

void BpmSlider::resized()
{
    fillArea (slider, getLocalBounds().toFloat());
    // Added after the slider, so the label is drawn on top of it.
    fillArea (label, getLocalBounds().toFloat());
}
} // namespace Sliders

} // namespace Kelo::GUI
