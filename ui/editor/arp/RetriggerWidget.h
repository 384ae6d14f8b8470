#pragma once

#include "ui/editor/frame/ProductState.h"
#include "ui/editor/widgets/ArpLabel.h"
#include "ui/editor/widgets/Toggles.h"
#include "ui/toolkit/images/Images.h"
#include "ui/toolkit/labels/Labels.h"
#include "ui/toolkit/menus/DropDownMenu.h"
#include "ui/toolkit/widgets/Widget.h"

// Message thread only.

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
/** The retrigger switch and the "Quantize" grid screen; a click on the screen opens the grid
    choices. */
class RetriggerWidget : public Widget
{
public:
    explicit RetriggerWidget (State& state);
    ~RetriggerWidget() override;

    void resized() override;

    State& state;
    ArpLabel title { "RETRIGGER" };
    RetriggerButton retriggerButton;
    ImageComponent quantizeScreen { "OSCSelectorScreen.png" };
    Parameters::Connector quantize;
    Labels::ParamValue quantizeValue { quantize };
    DropDownMenu::Button quantizeMenu { quantize };
};

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
