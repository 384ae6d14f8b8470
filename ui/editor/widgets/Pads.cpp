/*
 * Builds the number and choice pads: each lays a pad picture under the part that takes the mouse,
 * a drag slider or a menu button, with its value text. Sizes come from named layout entries
 * through placeChild, or from the widget's whole area through giveFullArea. Children added later
 * lie on top, so in every pad the slider or button, added after the picture, gets the clicks.
 */
#include "ui/editor/widgets/Pads.h"

#include "ui/editor/widgets/FullArea.h"

namespace Kelo::GUI::Plugins::OrvexArp
{
PadSlider::PadSlider (const Parameters::Connector& c) : connector (c)
{
    addAndMakeVisible (pad);
    addAndMakeVisible (slider);
}

PadSlider::~PadSlider() = default;

void PadSlider::resized()
{
    // Picture and slider cover the same whole area, so a drag anywhere on the pad moves the value.
    giveFullArea (*this, pad);
    giveFullArea (*this, slider);
}

//==============================================================================
TempoSlider::TempoSlider (const Parameters::Connector& c) : connector (c)
{
    label.relativeHeight = 0.019f;
    slider.label.relativeHeight = 0.02f;
    addAndMakeVisible (pad);
    addAndMakeVisible (slider);
    addAndMakeVisible (label);
}

TempoSlider::~TempoSlider() = default;

void TempoSlider::resized()
{
    placeChild (pad, "TempoPad");
    // Slider and pad share the TempoPad entry, so the number sits on its picture.
    placeChild (slider, "TempoPad");
    placeChild (label, "TempoLabel");
}

//==============================================================================
PadSelectorNoArrows::PadSelectorNoArrows (const Parameters::Connector& c) : connector (c)
{
    addAndMakeVisible (pad);
    addAndMakeVisible (value);
    addAndMakeVisible (button);
}

PadSelectorNoArrows::~PadSelectorNoArrows() = default;

void PadSelectorNoArrows::resized()
{
    giveFullArea (*this, value);
    placeChild (pad, "PadSelectorBack");
    placeChild (button, "PadSelectorBack");
}

//==============================================================================
PadSelector::PadSelector (const Parameters::Connector& c) : connector (c)
{
    addAndMakeVisible (pad);
    addAndMakeVisible (value);
    addAndMakeVisible (next);
    addAndMakeVisible (previous);
    addAndMakeVisible (button);
}

PadSelector::~PadSelector() = default;

void PadSelector::resized()
{
    giveFullArea (*this, value);
    placeChild (pad, "PadSelectorBack");
    placeChild (button, "PadSelectorBack");
    placeChild (next, "PadSelectorNext");
    placeChild (previous, "PadSelectorPrev");
}

} // namespace Kelo::GUI::Plugins::OrvexArp
