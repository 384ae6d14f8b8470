/*
 * Builds the tool bar's picture buttons. A function button gives one click area the whole widget.
 * Each tool toggle gets its own connector over the shared brush integer, configured for its tool
 * number. The Multiply toggle's connector is wrapped so that each change also reaches the update
 * container above its owner.
 */
#include "ui/editor/toolbar/ToolButtons.h"

#include "product/State.h"
#include "ui/editor/widgets/FullArea.h"
#include "ui/editor/widgets/Pictures.h"
#include "ui/toolkit/sliders/BpmSlider.h"

namespace Kelo::GUI::Plugins::OrvexArp
{
namespace
{
Parameters::Connector toolConnector (int32_t& brush, int32_t tool)
{
    // The connector owns a fresh BrushParam over brush. createConnector then configures it for
    // this tool.
    Parameters::Connector connector (new Audio::Plugins::OrvexArp::BrushParam (brush));
    Audio::Plugins::OrvexArp::BrushParam::createConnector (brush, connector, tool);
    return connector;
}
} // namespace

FuncImageButton::FuncImageButton (const CallbackFunc& onClick, const Buttons::ToggleImages& images) : button (onClick)
{
    button.display.setImages (images);
    addAndMakeVisible (button);
}

FuncImageButton::~FuncImageButton() = default;

void FuncImageButton::resized()
{
    // The click area covers the whole widget.
    giveFullArea (*this, button);
}

//==============================================================================
BrushToggle::BrushToggle (int32_t& brush, int32_t tool, const Buttons::ToggleImages& images)
    : ParamImageToggle (toolConnector (brush, tool), images)
{
}

// Each class passes its own tool constant (0, 1 or 2), so the three toggles share one brush value
// and differ only in the number they stand for.
CursorBrush::CursorBrush (int32_t& brush) : BrushToggle (brush, tool, cursorBrushImages()) {}
PencilBrush::PencilBrush (int32_t& brush) : BrushToggle (brush, tool, pencilBrushImages()) {}
VelocityBrush::VelocityBrush (int32_t& brush) : BrushToggle (brush, tool, velocityBrushImages()) {}

ClearAll::ClearAll (const CallbackFunc& onClick) : FuncImageButton (onClick, clearAllImages()) {}
QuantizeButton::QuantizeButton (const CallbackFunc& onClick) : FuncImageButton (onClick, quantizeImages()) {}

//==============================================================================
DivisionButton::DivisionButton (juce::Component& owner, bool& multiply)
    // Owned by a plain connector: the toggle's binding keeps a copy, which must still run the
    // update.
    : ParamImageToggle (Parameters::Connector (new UpdateParamConnector (owner, Parameters::Connector (multiply))),
                        divisionImages())
{
}

} // namespace Kelo::GUI::Plugins::OrvexArp
