#pragma once

#include "sound/synth/Params.h"
#include "ui/editor/sound/ADSRModule.h"
#include "ui/editor/sound/DelayModule.h"
#include "ui/editor/sound/FilterModule.h"
#include "ui/editor/widgets/ArpLabel.h"
#include "ui/toolkit/widgets/Widget.h"

// Message thread only.

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
/** The amp and effects page of the sound section: filter, envelope and delay side by side
    under their headings. Built anew each time the page is shown; the parameters must outlive
    it. */
class AmpFxModule : public Widget
{
public:
    explicit AmpFxModule (Audio::WavetableSynth::Params& synth);
    ~AmpFxModule() override;

    void resized() override;

    ADSRModule adsr;
    FilterModule filter;
    DelayModule delay;
    ArpLabel adsrHeading { "AMP" };
    ArpLabel filterHeading { "FILTER" };
    ArpLabel delayHeading { "DELAY" };
};

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
