/*
 * Knob and slider-handle components that follow a parameter. Each registers a parameter listener
 * that calls its resized, and resized rotates or moves the handle image from the connector's
 * current value, so the picture follows every change of the parameter.
 */
#include "ui/toolkit/sliders/Knobs.h"

#include "ui/toolkit/widgets/Widget.h"

namespace Kelo::GUI
{
namespace
{
// π / 180.
constexpr float degreesToRadians = 0.017453292f;

std::unique_ptr<Parameters::Listener> makeLayoutListener (const Parameters::Connector& c, juce::Component& target)
{
    // Holds target by reference: each owner resets the listener in its destructor, before any
    // member is destroyed.
    return std::make_unique<Parameters::Listener> (c, CallbackFunc ([&target] { target.resized(); }), true);
}
} // namespace

RotaryKnob::RotaryKnob (const Parameters::Connector& c, const Binaries::Resource& handleResource, float start, float end)
    : connector (c),
      handle (handleResource, juce::RectanglePlacement::centred),
      startAngle (start),
      endAngle (end)
{
    addAndMakeVisible (slider);
    addAndMakeVisible (handle); // on top, but it takes no clicks
    paramListener = makeLayoutListener (connector, *this);
}

RotaryKnob::~RotaryKnob()
{
    paramListener.reset();
}

void RotaryKnob::resized()
{
    const auto area = getLocalBounds().toFloat();
    fillArea (slider, area);
    fillArea (handle, area);

    const auto b = handle.getBounds().toFloat();
    // No rotation for a handle smaller than one pixel.
    if (b.getWidth() < 1.0f || b.getHeight() < 1.0f)
        return;

    const float angle = getAngleFor (connector.getValue()) * degreesToRadians;
    handle.setTransform (handle.getTransform().rotated (angle, b.getCentreX(), b.getCentreY()));
}

//==============================================================================
KnobWithBackground::KnobWithBackground (const Parameters::Connector& c, const Binaries::Resource& back,
                                        const Binaries::Resource& handleResource, float start, float end)
    : background (back), knob (c, handleResource, start, end)
{
    addAndMakeVisible (background);
    addAndMakeVisible (knob);
}

void KnobWithBackground::resized()
{
    fillArea (background, getLocalBounds().toFloat());
    fillArea (knob, getLocalBounds().toFloat());
}

//==============================================================================
VerticalSliderHandle::VerticalSliderHandle (const Parameters::Connector& c, const Binaries::Resource& handleResource, float fraction)
    : connector (c), handle (handleResource), handleFraction (fraction)
{
    // Clicks pass through to the components below.
    setInterceptsMouseClicks (false, false);
    addAndMakeVisible (handle);
    listener = makeLayoutListener (connector, *this);
}

VerticalSliderHandle::~VerticalSliderHandle()
{
    listener.reset();
}

void VerticalSliderHandle::resized()
{
    const float v = connector.getValue();
    const float f = handleFraction;
    // The handle takes fraction f of the height and travels over the remaining 1 - f: with f 0.2,
    // value 1 puts it at the top (y 0) and value 0 at y 0.8.
    setRelativeBounds (handle, getLocalBounds().toFloat(), { 0.0f, (1.0f - v) * (1.0f - f) }, { 1.0f, f },
                       juce::RectanglePlacement::stretchToFit, 1.0);
}

//==============================================================================
HorizontalSliderHandle::HorizontalSliderHandle (const Parameters::Connector& c, const Binaries::Resource& handleResource, float fraction)
    : connector (c), handle (handleResource), handleFraction (fraction)
{
    addAndMakeVisible (handle);
    addAndMakeVisible (slider); // on top: it takes the mouse
    listener = makeLayoutListener (connector, *this);
}

HorizontalSliderHandle::~HorizontalSliderHandle()
{
    listener.reset();
}

void HorizontalSliderHandle::resized()
{
    // The slider covers the whole area, so a drag anywhere sets the value.
    slider.setBounds (getLocalBounds());
    const float v = connector.getValue();
    const float f = handleFraction;
    // With f 0.25 and value 0.5 the handle starts at x 0.375, centred.
    setRelativeBounds (handle, getLocalBounds().toFloat(), { (1.0f - f) * v, 0.0f }, { f, 1.0f },
                       juce::RectanglePlacement::stretchToFit, 1.0);
}

} // namespace Kelo::GUI
