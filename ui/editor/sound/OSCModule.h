#pragma once

#include "frame/parameters/Connector.h"
#include "sound/synth/Params.h"
#include "ui/editor/widgets/ArpLabel.h"
#include "ui/editor/widgets/Buttons.h"
#include "ui/editor/widgets/Knobs.h"
#include "ui/editor/widgets/Pads.h"
#include "ui/editor/widgets/Toggles.h"
#include "ui/toolkit/images/Images.h"
#include "ui/toolkit/labels/Labels.h"
#include "ui/toolkit/menus/DropDownMenu.h"
#include "ui/toolkit/tooltips/ValueToolTips.h"
#include "ui/toolkit/widgets/Widget.h"

// Message thread only. The panels keep no state: every control follows its parameter through
// its own 10 ms poll, so presets, automation and undo show without a rebuild.

namespace Kelo::GUI::Plugins::OrvexArp
{
/** The wavetable chooser of one oscillator: a screen that opens the wavetable menu and two
    arrows that step through the library ("Next" and "Prev" undo steps), wrapping at its ends. */
class NextPrevOSCWidget : public Widget
{
public:
    explicit NextPrevOSCWidget (Audio::WavetableSynth::OSCParams& oscillator);
    ~NextPrevOSCWidget() override;

    void resized() override;

    // Over the wavetable choice's own forwarder: full table names and the menu by category.
    Parameters::Connector connector;
    ImageComponent screen { "OSCSelectorScreen.png" };
    DropDownMenu::Button menuButton { connector };
    NextArrowGeneric next { connector };
    PreviousArrowGeneric previous { connector };
};

namespace Modules
{
/** One oscillator's panel: wavetable, on/off, level with its value tooltip, octave. */
class OSCModule : public Widget
{
public:
    /** panelIndex 0 or 1 picks the level tooltip's entry. */
    OSCModule (Audio::WavetableSynth::OSCParams& oscillator, int panelIndex);
    ~OSCModule() override;

    void resized() override;

    const int panelIndex;
    SVGImage back { "ModuleHeaderBack.svg", "BinaryData" };
    NextPrevOSCWidget selector;
    Labels::ParamValue name;
    ArpHorizontalSlider level;
    ArpLabel levelCaption { "Level" };
    Toggle enable;
    ArpLabel octaveCaption { "OCT" };
    PadSelector octave;
    ArpLabel caption { "OSC" };
    // After the slider: it goes first and unhooks itself from it.
    ToolTips::Label levelToolTip;
};

} // namespace Modules
} // namespace Kelo::GUI::Plugins::OrvexArp
