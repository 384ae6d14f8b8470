#pragma once

#include "sound/synth/Params.h"
#include "ui/editor/widgets/ArpLabel.h"
#include "ui/editor/widgets/Knobs.h"
#include "ui/toolkit/images/Images.h"
#include "ui/toolkit/tooltips/ValueToolTips.h"
#include "ui/toolkit/widgets/Widget.h"

// Message thread only.

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
/** The amplitude envelope: four small knobs with their captions and value tooltips. */
class ADSRModule : public Widget
{
public:
    explicit ADSRModule (Audio::WavetableSynth::ADSRParams& adsr);
    ~ADSRModule() override;

    void resized() override;

    SVGImage back { "ModuleHeaderBack.svg", "BinaryData" };
    MiniArpKnob attack;
    MiniArpKnob decay;
    MiniArpKnob sustain;
    MiniArpKnob release;
    ArpLabel attackCaption { "Attack" };
    ArpLabel decayCaption { "Decay" };
    ArpLabel sustainCaption { "Sustain" };
    ArpLabel releaseCaption { "Release" };
    // After their knobs: they go first and unhook themselves from them.
    ToolTips::Label attackToolTip;
    ToolTips::Label decayToolTip;
    ToolTips::Label sustainToolTip;
    ToolTips::Label releaseToolTip;
};

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
