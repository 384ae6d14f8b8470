#pragma once

#include "engine/arp/OctaveRange.h"
#include "ui/editor/widgets/ArpLabel.h"
#include "ui/editor/widgets/Pads.h"
#include "ui/toolkit/widgets/Widget.h"

// Message thread only.

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
/** The lowest and highest octave the arpeggiator plays in. Each pad keeps the other on its
    side: the range always spans at least one octave. */
class OctaveRange : public Widget
{
public:
    explicit OctaveRange (Audio::Plugins::OrvexArp::OctaveRange& range);
    ~OctaveRange() override;

    void resized() override;

    ArpLabel title { "OCT RANGE" };
    ArpLabel minLabel { "Min" };
    ArpLabel maxLabel { "Max" };
    PadSelector minPad;
    PadSelector maxPad;
};

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
