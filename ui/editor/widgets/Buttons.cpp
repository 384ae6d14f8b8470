/*
 * Builds picture buttons from a click area and a picture, both filling the widget. Which of the
 * two lies on top depends on the order they are added. stepParameter moves a parameter's index
 * inside one change gesture and then records one named undo step on the interface above the
 * component. StepArrow runs it on each click, and the Next and Previous arrows fix the delta at +1
 * and -1. Their nextArrow and prevArrow go through the same click function.
 */
#include "ui/editor/widgets/Buttons.h"

#include "frame/undo/Undo.h"
#include "ui/editor/widgets/FullArea.h"
#include "ui/editor/widgets/Pictures.h"
#include "ui/toolkit/fonts/StaticFontMap.h"

namespace Kelo::GUI::Plugins::OrvexArp
{
RectangleButton::RectangleButton (const CallbackFunc& onClick, const juce::String& text)
    : label (text), button (onClick)
{
    // The regular weight of the product typeface, slightly larger than an ArpLabel's default.
    label.font = Binaries::StaticFontMap::getTypeface ("Orbitron-Regular.ttf", "BinaryData");
    label.relativeHeight = 0.02f;
    // The caption lies on top: every click must fall through to the button.
    label.setInterceptsMouseClicks (false, false);
    button.display.setImages (rectangleButtonImages());
    addAndMakeVisible (button);
    addAndMakeVisible (label);
}

RectangleButton::~RectangleButton() = default;

void RectangleButton::resized()
{
    giveFullArea (*this, button);
    // The label covers the button's whole area, so it must pass clicks through.
    giveFullArea (*this, label);
}

//==============================================================================
LoadButton::LoadButton (const CallbackFunc& onClick) : toggle (onClick)
{
    // The display is added after the toggle and so lies above it.
    display.setImages (loadButtonImages());
    addAndMakeVisible (toggle);
    addAndMakeVisible (display); // takes no clicks: they reach the toggle below
}

LoadButton::~LoadButton() = default;

void LoadButton::resized()
{
    giveFullArea (*this, toggle);
    giveFullArea (*this, display);
}

//==============================================================================
DeleteButton::DeleteButton (const CallbackFunc& onClick) : toggle (onClick)
{
    // Here the display goes first, so the toggle lies on top and takes clicks across the whole
    // widget while the cross fills only the middle.
    display.setImages (deleteButtonImages());
    addAndMakeVisible (display);
    addAndMakeVisible (toggle);
}

DeleteButton::~DeleteButton() = default;

void DeleteButton::resized()
{
    giveFullArea (*this, toggle);
    // The cross is placed only while it is still a child of this widget.
    if (display.getParentComponent() != nullptr)
        setRelativeBounds (display, getLocalBounds().toFloat(), { 0.3f, 0.3f }, { 0.3f, 0.3f },
                           juce::RectanglePlacement::stretchToFit, 1.0);
}

//==============================================================================
void stepParameter (juce::Component& component, Parameters::Connector& connector, int delta, const juce::String& undoName)
{
    // The begin/end pair makes the write one edit for the host.
    connector.beginChangeGesture();
    // Example: index 3 with delta -1 writes 2.
    connector.setIndex (connector.getIndex() + delta);
    connector.endChangeGesture();

    // Opened after the write: the step stores the state with the new value.
    Undo::Transaction transaction (Undo::getInterface (component), undoName);
    // Marked as changed, so ending the transaction records the step.
    transaction.setChanged();
    transaction.end();
}

// The lambda reads connector, delta and undoName only when clicked, after construction. So the
// later members being initialised after toggle does no harm.
StepArrow::StepArrow (const Parameters::Connector& c, int stepBy, const juce::String& name,
                      const Buttons::ToggleImages& images)
    : connector (c), toggle (CallbackFunc ([this] { stepParameter (*this, connector, delta, undoName); })),
      delta (stepBy), undoName (name)
{
    display.setImages (images);
    addAndMakeVisible (display);
    addAndMakeVisible (toggle);
}

StepArrow::~StepArrow() = default;

void StepArrow::resized()
{
    giveFullArea (*this, toggle);
    giveFullArea (*this, display);
}

NextArrowGeneric::NextArrowGeneric (const Parameters::Connector& c) : StepArrow (c, 1, "Next", nextArrowImages()) {}

// Runs the same function as a click, including the undo step.
void NextArrowGeneric::nextArrow() { toggle.onClick(); }

PreviousArrowGeneric::PreviousArrowGeneric (const Parameters::Connector& c) : StepArrow (c, -1, "Prev", prevArrowImages()) {}

void PreviousArrowGeneric::prevArrow() { toggle.onClick(); }

} // namespace Kelo::GUI::Plugins::OrvexArp
