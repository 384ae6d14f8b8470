#include "ui/editor/widgets/Knobs.h"

#include "ui/editor/widgets/FullArea.h"

namespace Kelo::GUI::Plugins::OrvexArp
{
namespace
{
constexpr float knobStart = -120.0f;
constexpr float knobEnd = 120.0f;
} // namespace

ArpKnobNoLabel::ArpKnobNoLabel (const Parameters::Connector& c)
    : connector (c), knob (connector, { "ArpKnobHandle.svg", "BinaryData" }, knobStart, knobEnd)
{
    addAndMakeVisible (housing);
    addAndMakeVisible (shadow);
    addAndMakeVisible (face);
    addAndMakeVisible (knob);
    addAndMakeVisible (slider);
}

ArpKnobNoLabel::~ArpKnobNoLabel() = default;

void ArpKnobNoLabel::resized()
{
    // The layout files give the shadow no entry of its own: it then lies under the face,
    // which it was drawn to match. A layout that names "KnobShadow" still places it.
    const bool ownEntry = scheme.get().dims.table.count ("KnobShadow") != 0;
    placeChild (shadow, ownEntry ? "KnobShadow" : "KnobBackSize");
    placeChild (knob, "KnobSize");
    placeChild (face, "KnobBackSize");
    placeChild (slider, "KnobHitbox");
    placeChild (housing, "KnobHousing");
}

//==============================================================================
MiniArpKnob::MiniArpKnob (const Parameters::Connector& c)
    : connector (c), knob (connector, { "MiniKnobBack.svg", "BinaryData" }, { "MiniKnobHandle.svg", "BinaryData" },
                           knobStart, knobEnd)
{
    // The panels give the knob a much wider area than its round picture: keep the picture
    // round and centred under the handle instead of stretching it into an oval.
    if (auto* back = dynamic_cast<SVGImage*> (knob.background.getChild()))
        back->setPlacement (juce::RectanglePlacement::centred);
    addAndMakeVisible (knob);
    addAndMakeVisible (slider);
}

MiniArpKnob::~MiniArpKnob() = default;

void MiniArpKnob::resized()
{
    placeChild (slider, "MiniKnobHitbox");
    placeChild (knob, "MiniKnobSize");
}

//==============================================================================
ArpHorizontalSlider::ArpHorizontalSlider (const Parameters::Connector& c)
    : connector (c), handle (connector, { "HorizSliderHandle.svg", "BinaryData" })
{
    addAndMakeVisible (track);
    addAndMakeVisible (handle);
}

ArpHorizontalSlider::~ArpHorizontalSlider() = default;

void ArpHorizontalSlider::resized()
{
    placeChild (track, "SliderBack");
    placeChild (handle, "SliderHandle");
}

//==============================================================================
ArpSlider::ArpSlider (const Parameters::Connector& c, Visualizers::LevelSource levelSource)
    : connector (c), handle (connector, { "ArpSliderHandle.svg", "BinaryData" }), meter (levelSource)
{
    meter.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (track);
    addAndMakeVisible (meter);
    addAndMakeVisible (handle);
    addAndMakeVisible (slider);
}

ArpSlider::~ArpSlider() = default;

void ArpSlider::resized()
{
    giveFullArea (*this, slider);
    placeChild (track, "ArpSliderBack");
    placeChild (handle, "ArpSliderHandle");
    placeChild (meter, "ArpSliderMeter");
}

} // namespace Kelo::GUI::Plugins::OrvexArp
