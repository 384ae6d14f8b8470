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
/** The filter: cutoff, resonance and key tracking. Its on/off switch is left to presets. */
class FilterModule : public Widget
{
public:
    explicit FilterModule (Audio::WavetableSynth::FilterParams& filter);
    ~FilterModule() override;

    void resized() override;

    SVGImage back { "ModuleHeaderBack.svg", "BinaryData" };
    ArpLabel cutoffCaption { "Cutoff" };
    ArpLabel resonanceCaption { "Reso" };
    ArpLabel keyTrackingCaption { "KeyTrack" };
    ArpKnobNoLabel cutoff;
    ArpKnobNoLabel resonance;
    ArpKnobNoLabel keyTracking;
    // After their knobs: they go first and unhook themselves from them.
    ToolTips::Label cutoffToolTip;
    ToolTips::Label resonanceToolTip;
    ToolTips::Label keyTrackingToolTip;
};

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
