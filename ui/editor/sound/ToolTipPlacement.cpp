/*
 * Puts a value tooltip's popup at a layout entry of its owner, measured in the popup container's
 * coordinates.
 */
#include "ui/editor/sound/ToolTipPlacement.h"

#include "ui/toolkit/popups/Popups.h"

namespace Kelo::GUI::Plugins::OrvexArp
{
void placeToolTip (Widget& owner, ToolTips::Label& toolTip, const std::string& entryName)
{
    // The mark is set before the container check, so the tooltip is marked even when the owner is
    // not inside a container yet.
    toolTip.placedByOwner = true;

    auto* container = findPopupContainer (owner);
    if (container == nullptr)
        return;

    const auto& entry = owner.scheme.get().getDims (entryName);
    // Each fraction scales the container's bounds: in a container 1000 wide, relX 0.25 and
    // relWidth 0.1 give a popup at x 250 that is 100 wide.
    setRelativeBounds (toolTip.popup, container->getLocalBounds().toFloat(),
                       { entry.relX.getFraction(), entry.relY.getFraction() },
                       { entry.relWidth.getFraction(), entry.relHeight.getFraction() },
                       juce::RectanglePlacement::stretchToFit, 1.0);
}

} // namespace Kelo::GUI::Plugins::OrvexArp
