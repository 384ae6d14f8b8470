/*
 * A single image toggle bound to the page flag through a connector, sized to cover the whole
 * switch.
 */
#include "ui/editor/bottom/SynthSwitch.h"

#include "ui/editor/widgets/FullArea.h"
#include "ui/editor/widgets/Pictures.h"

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
    // Static, so the switch's images can be had without a switch instance.
    return synthSwitchImages();
}

} // namespace Kelo::GUI::Plugins::OrvexArp
