#pragma once

#include "frame/parameters/Connector.h"
#include "ui/editor/widgets/ArpLabel.h"
#include "ui/editor/widgets/Buttons.h"
#include "ui/toolkit/images/Images.h"
#include "ui/toolkit/labels/Labels.h"
#include "ui/toolkit/menus/DropDownMenu.h"
#include "ui/toolkit/sliders/BpmSlider.h"
#include "ui/toolkit/widgets/Widget.h"

// Message thread only.

namespace Kelo::GUI::Plugins::OrvexArp
{
/** A number on a pad, dragged like a slider; a double-click types it. Every value a drag
    passes asks the editor to update. */
class PadSlider : public Widget
{
public:
    explicit PadSlider (const Parameters::Connector& connector);
    ~PadSlider() override;

    void resized() override;

    Parameters::Connector connector;
    Sliders::BpmSlider slider { connector };
    ImageComponent pad { "SynthNumPad.png" };
};

/** The header's tempo pad with its "BPM" caption. */
class TempoSlider : public Widget
{
public:
    explicit TempoSlider (const Parameters::Connector& connector);
    ~TempoSlider() override;

    void resized() override;

    Parameters::Connector connector;
    ArpLabel label { "BPM" };
    Sliders::BpmSlider slider { connector };
    ImageComponent pad { "SynthNumPad.png" };
};

/** A value on a pad: a press on the pad opens the parameter's menu of choices. */
class PadSelectorNoArrows : public Widget
{
public:
    explicit PadSelectorNoArrows (const Parameters::Connector& connector);
    ~PadSelectorNoArrows() override;

    void resized() override;

    Parameters::Connector connector;
    DropDownMenu::Button button { connector };
    Labels::ParamValue value { connector };
    ImageComponent pad { "SynthNumPad.png" };
};

/** The pad with a drop-down and step arrows on either side ("Next" and "Prev" undo steps). */
class PadSelector : public Widget
{
public:
    explicit PadSelector (const Parameters::Connector& connector);
    ~PadSelector() override;

    void resized() override;

    Parameters::Connector connector;
    DropDownMenu::Button button { connector };
    NextArrowGeneric next { connector };
    PreviousArrowGeneric previous { connector };
    Labels::ParamValue value { connector };
    ImageComponent pad { "SynthNumPad.png" };
};

} // namespace Kelo::GUI::Plugins::OrvexArp
