#pragma once

#include "ui/toolkit/tooltips/ValueToolTips.h"
#include "ui/toolkit/widgets/Widget.h"

#include <string>

// Message thread only: called from the panels' resized.

namespace Kelo::GUI::Plugins::OrvexArp
{
/** Places a value tooltip's popup at a layout entry of the owner's scheme, taken as fractions of
    the popup container (the editor), where the popup lives while it shows, and marks the tooltip
    as placed by its owner, so opening it lays the owner out again instead of following the
    mouse. Outside any popup container only the mark is set. */
void placeToolTip (Widget& owner, ToolTips::Label& toolTip, const std::string& entryName);

} // namespace Kelo::GUI::Plugins::OrvexArp
