#pragma once

#include "sound/preset/SynthParams.h"
#include "ui/editor/widgets/ArpLabel.h"
#include "ui/editor/widgets/Knobs.h"
#include "ui/editor/widgets/Pads.h"
#include "ui/editor/widgets/Toggles.h"
#include "ui/toolkit/images/Images.h"
#include "ui/toolkit/tooltips/ValueToolTips.h"
#include "ui/toolkit/widgets/Widget.h"

// Message thread only.

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
/** Unison (voices and amount of all four oscillators, which the processor copies from the
    sound's own settings) and the sub oscillator's level and octave. */
class UnisonSubOct : public Widget
{
public:
    UnisonSubOct (Audio::Plugins::OrvexArp::SynthParams& sound, Audio::WavetableSynth::SubOSCParams& sub);
    ~UnisonSubOct() override;

    void resized() override;

    SVGImage unisonBack { "ModuleHeaderBack.svg", "BinaryData" };
    SVGImage subBack { "ModuleHeaderBack.svg", "BinaryData" };
    ArpKnobNoLabel amount;
    ArpLabel unisonCaption { "UNISON" };
    // Two voices read as on, one as off.
    Toggle unison;
    ArpLabel amountCaption { "AMOUNT" };
    PadSelector subOctave;
    ArpLabel subCaption { "SUB" };
    ArpLabel subOctaveCaption { "OCT" };
    ArpKnobNoLabel subLevel;
    // After their knobs: they go first and unhook themselves from them.
    ToolTips::Label amountToolTip;
    ToolTips::Label subLevelToolTip;
};

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
