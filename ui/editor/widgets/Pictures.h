#pragma once

#include "ui/toolkit/buttons/ImageToggle.h"

// The picture sets of the product's toggles and buttons (group "BinaryData"). Entries left
// empty take their stand-ins when a display receives the set.

namespace Kelo::GUI::Plugins::OrvexArp
{
Buttons::ToggleImages toggleImages();
Buttons::ToggleImages inputToggleImages();
Buttons::ToggleImages retriggerImages();
Buttons::ToggleImages playImages();
Buttons::ToggleImages undoImages();
Buttons::ToggleImages redoImages();
Buttons::ToggleImages synthSwitchImages();
Buttons::ToggleImages delayTimeModeImages();
Buttons::ToggleImages rectangleButtonImages();
Buttons::ToggleImages loadButtonImages();
Buttons::ToggleImages deleteButtonImages();
/** The step arrows; the header's and the sound module's preset arrows use them too. */
Buttons::ToggleImages nextArrowImages();
Buttons::ToggleImages prevArrowImages();
/** The piano-roll tools and the tool bar's buttons. */
Buttons::ToggleImages cursorBrushImages();
Buttons::ToggleImages pencilBrushImages();
Buttons::ToggleImages velocityBrushImages();
Buttons::ToggleImages clearAllImages();
Buttons::ToggleImages divisionImages();
Buttons::ToggleImages quantizeImages();

} // namespace Kelo::GUI::Plugins::OrvexArp
