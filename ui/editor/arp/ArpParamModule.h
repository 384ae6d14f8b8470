#pragma once

#include "ui/editor/arp/MidiPlayerArea.h"
#include "ui/editor/arp/OctaveRange.h"
#include "ui/editor/arp/RetriggerWidget.h"
#include "ui/editor/arp/TransposeModule.h"
#include "ui/editor/frame/ProductState.h"
#include "ui/editor/widgets/ArpLabel.h"
#include "ui/editor/widgets/Toggles.h"
#include "ui/toolkit/images/Images.h"
#include "ui/toolkit/widgets/Widget.h"

// Message thread only.

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
/** The arpeggiator's settings apart from the pattern: the input switch (live MIDI or the
    MIDI-file player), the player itself, retrigger and quantize, transposition and the
    octave range. Holds no data: every control writes a parameter of the state. */
class ArpParamModule : public Widget
{
public:
    explicit ArpParamModule (State& state);
    ~ArpParamModule() override;

    void resized() override;

    State& state;
    ArpLabel inputLabel { "INPUT" };
    InputToggle inputToggle;
    SVGImage inputBack { "ModuleHeaderBack.svg", "BinaryData" };
    SVGImage midiPlayerBack { "ModuleHeaderBack.svg", "BinaryData" };
    SVGImage transposeBack { "ModuleHeaderBack.svg", "BinaryData" };
    SVGImage octaveRangeBack { "ModuleHeaderBack.svg", "BinaryData" };
    ArpLabel arpLabel { "ARP" };
    ArpLabel qValueLabel { "Q Value" };
    OctaveRange octaveRange;
    RetriggerWidget retrigger;
    MidiPlayer::Area playerArea;
    TransposeModule transpose;
};

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
