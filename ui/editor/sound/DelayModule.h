#pragma once

#include "frame/parameters/Connector.h"
#include "frame/parameters/ParameterListener.h"
#include "sound/synth/Params.h"
#include "ui/editor/widgets/ArpLabel.h"
#include "ui/editor/widgets/Knobs.h"
#include "ui/toolkit/buttons/ImageToggle.h"
#include "ui/toolkit/images/Images.h"
#include "ui/toolkit/labels/Labels.h"
#include "ui/toolkit/popups/Popups.h"
#include "ui/toolkit/tooltips/ValueToolTips.h"
#include "ui/toolkit/widgets/Widget.h"

#include <memory>

// Message thread only.

namespace Kelo::GUI::Plugins::OrvexArp
{
/** The delay's sync/free switch: on while "Mode" is "Free"; a click switches the mode as one
    undo step. */
class TimeSyncButton : public Widget
{
public:
    explicit TimeSyncButton (const Parameters::Connector& connector);
    ~TimeSyncButton() override;

    void resized() override;

    Buttons::ImageToggle toggle;
};

namespace Modules
{
/** The delay-time knob and its value text, over whichever time parameter the mode uses. */
class DelayTime : public Widget
{
public:
    explicit DelayTime (const Parameters::Connector& connector);
    ~DelayTime() override;

    void resized() override;

    Parameters::Connector connector;
    Labels::ParamValue value { connector };
    ArpKnobNoLabel knob { connector };
};

/** The delay: time (seconds in free mode, a note value in sync mode), mix and feedback. The
    time control is rebuilt whenever the mode changes, from any source. "Analog" is left to
    presets. */
class DelayModule : public Widget
{
public:
    explicit DelayModule (Audio::AnalogDelay::Params& delay);
    ~DelayModule() override;

    void resized() override;

    DelayTime* getDelayTime() const { return dynamic_cast<DelayTime*> (timeSlot.comp.get()); }

    Audio::AnalogDelay::Params& delay;
    Parameters::Connector mode;
    SVGImage back { "ModuleHeaderBack.svg", "BinaryData" };
    OptionalComp timeSlot;
    ArpKnobNoLabel mix;
    ArpKnobNoLabel feedback;
    TimeSyncButton sync;
    ArpLabel feedbackCaption { "Feedback" };
    ArpLabel mixCaption { "Delay" };
    // After their knobs: they go first and unhook themselves from them.
    ToolTips::Label mixToolTip;
    ToolTips::Label feedbackToolTip;

private:
    void modeChanged();

    // Last, and dropped first in the destructor: never rebuilds into a half-destroyed panel.
    std::unique_ptr<Parameters::Listener> typeListener;
};

} // namespace Modules
} // namespace Kelo::GUI::Plugins::OrvexArp
