#include "ui/editor/bottom/SynthSwitch.h"

#include "ui/editor/widgets/FullArea.h"

namespace Kelo::GUI::Plugins::OrvexArp
{
SynthSwitch::SynthSwitch (bool& showSynth) : toggle (Parameters::Connector (showSynth))
{
    toggle.display.setImages (images());
    addAndMakeVisible (toggle);
}

SynthSwitch::~SynthSwitch() = default;

void SynthSwitch::resized()
{
    giveFullArea (*this, toggle);
}

Buttons::ToggleImages SynthSwitch::images()
{
    // Crossed on purpose: the synth page (flag on) shows the "Off" pictures.
    Buttons::ToggleImages i;
    i.on.name = "SynthSwitchOff.svg";
    i.off.name = "SynthSwitchOn.svg";
    i.hoverOn.name = "SynthSwitchOnHover.svg";
    i.hoverOff.name = "SynthSwitchOffHover.svg";
    i.pressedOn.name = "SynthSwitchOffHover.svg";
    i.pressedOff.name = "SynthSwitchOnHover.svg";
    return i;
}

} // namespace Kelo::GUI::Plugins::OrvexArp
