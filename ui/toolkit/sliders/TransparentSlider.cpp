#include "ui/toolkit/sliders/TransparentSlider.h"

#include <cmath>

namespace Kelo::GUI
{
namespace
{
bool shiftHeld() { return juce::ModifierKeys::currentModifiers.isShiftDown(); }
bool altHeld() { return juce::ModifierKeys::currentModifiers.isAltDown(); }
} // namespace

TransparentSliderBase::TransparentSliderBase()
    : juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox)
{
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 1.0, 0.0);
    // Only Ctrl (Cmd) swaps to velocity dragging: Alt is the reset key here.
    setVelocityModeParameters (1.0, 1, 0.0, true, (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::commandModifier));
    setAlpha (0.0f); // invisible, still taking the mouse
    rememberedExtent = getMouseDragSensitivity();

    // Changes of the slider's own value outside a mouse drag (the wheel, accessibility
    // clients) go to the parameter like a drag's; the mouse handlers pass their own.
    onValueChange = [this] {
        if (dragging)
            return;
        const SafePointer<TransparentSliderBase> self (this);
        lastValue = (float) getValue();
        valueChanged (lastValue);
        // The parameter may snap or clamp what it was given: show what it holds.
        if (self != nullptr)
            setValue (getParameterValue(), juce::dontSendNotification);
    };
}

void TransparentSliderBase::setDragExtentFromModifiers()
{
    setMouseDragSensitivity (shiftHeld() ? rememberedExtent * 3 : rememberedExtent);
}

void TransparentSliderBase::passOrReset()
{
    if (altHeld())
    {
        resetToDefault();
        return;
    }

    lastValue = (float) getValue();
    valueChanged (lastValue);
}

void TransparentSliderBase::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        onRightClick();
        return;
    }

    const SafePointer<TransparentSliderBase> self (this);

    // Up to one poll may have passed since the parameter last changed: start from its value,
    // not from a stale slider position.
    setValue (getParameterValue(), juce::dontSendNotification);

    dragging = true;
    setDragExtentFromModifiers();
    juce::Slider::mouseDown (e);
    if (self != nullptr)
        passOrReset();
}

void TransparentSliderBase::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || ! dragging)
        return;

    const SafePointer<TransparentSliderBase> self (this);
    onDrag();
    if (self == nullptr)
        return;

    setDragExtentFromModifiers();
    if (isEnabled())
        juce::Slider::mouseDrag (e);
    passOrReset();
}

void TransparentSliderBase::mouseUp (const juce::MouseEvent& e)
{
    if (! dragging)
        return; // the right button, or a press this slider never took

    const SafePointer<TransparentSliderBase> self (this);
    dragging = false;
    passOrReset();
    if (self == nullptr)
        return;

    juce::Slider::mouseUp (e);
    if (self != nullptr)
        onMouseUp();
}

void TransparentSliderBase::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    juce::Slider::modifierKeysChanged (modifiers);

    if (! dragging)
        return;

    if (modifiers.isAltDown())
        resetToDefault();
    else
        valueChanged (lastValue); // releasing Alt puts the dragged value back
}

//==============================================================================
TransparentSlider::TransparentSlider (const Parameters::Connector& c, const CallbackFunc& paramChanged)
    : ParamComp (c)
{
    onParamChange = paramChanged;
    valueChanged = [this] (float v) { setParameter (v); };
    onDragStart = [this] { beginGesture(); };
    onDragEnd = [this] { endGesture(); };

    listener = std::make_unique<Parameters::Listener> (connector, CallbackFunc ([this] {
        setValue (getParameterValue(), juce::dontSendNotification);
        onParamChange();
    }), true);
}

TransparentSlider::~TransparentSlider()
{
    // juce::Slider ends a drag still in progress from its own destructor: by then this part
    // is gone, so the hooks are cleared and the gesture closed here.
    onDragStart = nullptr;
    onDragEnd = nullptr;
    onValueChange = nullptr;
    endGesture();
    listener.reset();
}

float TransparentSlider::getParameterValue() { return connector.getValue(); }

void TransparentSlider::resetToDefault()
{
    // A reset is an edit like a drag: it marks the open step (or makes its own), so undo can
    // take it back.
    setParameter (connector.getDefaultValue());
}

void TransparentSlider::beginGesture()
{
    if (gestureOpen)
        return;

    gestureOpen = true;
    connector.beginChangeGesture();
    if (connector.isHostParameter())
        transaction = std::make_unique<Undo::Transaction> (Undo::getInterface (undoComponent), connector.getName());
}

void TransparentSlider::endGesture()
{
    if (! gestureOpen)
        return;

    gestureOpen = false;
    connector.endChangeGesture();
    if (auto t = std::move (transaction))
        t->end();
}

void TransparentSlider::setParameter (float value)
{
    const SafePointer<TransparentSlider> self (this);

    // A value from outside a gesture (an accessibility client) is a gesture of its own.
    const bool ownGesture = ! gestureOpen;
    if (ownGesture)
        beginGesture();

    const float before = connector.getValue();
    connector.setValueNotifyingHost (value);
    if (self == nullptr)
        return; // the change rebuilt the panel; the destructor closed the gesture

    // Only a real change is a step: a press that does not move the value records nothing.
    if (transaction != nullptr && connector.getValue() != before)
        transaction->setChanged();

    if (ownGesture)
        endGesture();
}

void TransparentSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (dragging)
        return;

    // The wheel steps from the parameter's value; JUCE's drag notifications around the step
    // make it one gesture, and the value change passes it to the parameter inside it.
    setValue (getParameterValue(), juce::dontSendNotification);
    juce::Slider::mouseWheelMove (e, wheel);
}

//==============================================================================
TransparentSliderHorizontal::TransparentSliderHorizontal (const Parameters::Connector& c, const CallbackFunc& paramChanged)
    : TransparentSlider (c, paramChanged)
{
    setSliderStyle (juce::Slider::RotaryHorizontalDrag);
}

} // namespace Kelo::GUI
