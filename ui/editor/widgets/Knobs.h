#pragma once

#include "frame/parameters/Connector.h"
#include "ui/toolkit/images/Images.h"
#include "ui/toolkit/meters/Meters.h"
#include "ui/toolkit/sliders/Knobs.h"
#include "ui/toolkit/sliders/TransparentSlider.h"
#include "ui/toolkit/widgets/Widget.h"

// Message thread only. The pictures follow the parameter through their 10 ms polls; the
// transparent slider on top takes the drag (one gesture and, for a host parameter, one undo
// step named after the parameter).

namespace Kelo::GUI::Plugins::OrvexArp
{
/** The large knob: housing, shadow and face under a handle turned from -120 to +120 degrees. */
class ArpKnobNoLabel : public Widget
{
public:
    explicit ArpKnobNoLabel (const Parameters::Connector& connector);
    ~ArpKnobNoLabel() override;

    void resized() override;

    Parameters::Connector connector;
    TransparentSlider slider { connector };
    RotaryKnob knob;
    SVGImage face { "ArpKnobBack2.svg", "BinaryData" };
    ImageComponent shadow { "KnobBackShadow.png" };
    SVGImage housing { "KnobHousing.svg", "BinaryData" };
};

/** The small knob over its own background. */
class MiniArpKnob : public Widget
{
public:
    explicit MiniArpKnob (const Parameters::Connector& connector);
    ~MiniArpKnob() override;

    void resized() override;

    Parameters::Connector connector;
    TransparentSlider slider { connector };
    KnobWithBackground knob;
};

/** A horizontal fader (an oscillator's volume). */
class ArpHorizontalSlider : public Widget
{
public:
    explicit ArpHorizontalSlider (const Parameters::Connector& connector);
    ~ArpHorizontalSlider() override;

    void resized() override;

    Parameters::Connector connector;
    HorizontalSliderHandle handle;
    SVGImage track { "HorizSliderBack.svg", "BinaryData" };
};

/** The vertical volume fader with the output level beside its handle. The level record must
    outlive the widget. */
class ArpSlider : public Widget
{
public:
    ArpSlider (const Parameters::Connector& connector, Visualizers::LevelSource levelSource);
    ~ArpSlider() override;

    void resized() override;

    Parameters::Connector connector;
    VerticalSliderHandle handle;
    Visualizers::MeterBar meter;
    TransparentSlider slider { connector };
    SVGImage track { "ArpSliderBack.svg", "BinaryData" };
};

} // namespace Kelo::GUI::Plugins::OrvexArp
