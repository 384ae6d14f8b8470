/*
 * Names the pictures of each toggle and button as a ToggleImages record, and every entry keeps the
 * record's default group. make takes its six names in the order on, off, hover on, hover off,
 * pressed on, pressed off. An empty name is filled when a display receives the set: hover on from
 * on, hover off from hover on, pressed on from on and pressed off from off.
 */
#include "ui/editor/widgets/Pictures.h"

namespace Kelo::GUI::Plugins::OrvexArp
{
namespace
{
Buttons::ToggleImages make (const char* on, const char* off, const char* hoverOn, const char* hoverOff,
                            const char* pressedOn, const char* pressedOff)
{
    Buttons::ToggleImages images;
    images.on.name = on;
    images.off.name = off;
    images.hoverOn.name = hoverOn;
    images.hoverOff.name = hoverOff;
    images.pressedOn.name = pressedOn;
    images.pressedOff.name = pressedOff;
    return images;
}
} // namespace

Buttons::ToggleImages toggleImages()
{
    // Pressed shows the value the click is about to give.
    return make ("ToggleOn.svg", "ToggleOff.svg", "ToggleOn.svg", "ToggleHover.svg", "ToggleOff.svg", "ToggleOn.svg");
}

Buttons::ToggleImages inputToggleImages()
{
    // Bound to the player's "active" flag: the picture is of the live input, which the player
    // replaces, so on and off are crossed.
    return make ("InputOff.svg", "InputOn.svg", "InputOffHover.svg", "InputOnHover.svg", "", "");
}

Buttons::ToggleImages retriggerImages()
{
    // With pressed left empty, a press shows the current value: pressed on becomes RetriggerOn.svg
    // and pressed off RetriggerOff.svg.
    return make ("RetriggerOn.svg", "RetriggerOff.svg", "RetriggerOnHover.svg", "RetriggerOffHover.svg", "", "");
}

Buttons::ToggleImages playImages()
{
    // Both hover entries are the same picture, so hovering looks alike whatever the value.
    return make ("PlayOn.svg", "PlayOff.svg", "PlayHover.svg", "PlayHover.svg", "PlayOn.svg", "PlayOff.svg");
}

Buttons::ToggleImages undoImages()
{
    // With no hover names, hover on becomes ArpUndoOn.svg and hover off copies hover on, so
    // hovering over an off button also shows ArpUndoOn.svg.
    return make ("ArpUndoOn.svg", "ArpUndoOff.svg", "", "", "ArpUndoPressed.svg", "ArpUndoPressed.svg");
}

Buttons::ToggleImages redoImages()
{
    return make ("ArpRedoOn.svg", "ArpRedoOff.svg", "", "", "ArpRedoPressed.svg", "ArpRedoPressed.svg");
}

Buttons::ToggleImages rectangleButtonImages()
{
    // On and off share one picture, so only the mouse state changes the look.
    return make ("RectangleButtonOff.svg", "RectangleButtonOff.svg", "RectangleButtonHover.svg",
                 "RectangleButtonHover.svg", "RectangleButtonPressed.svg", "RectangleButtonPressed.svg");
}

Buttons::ToggleImages loadButtonImages()
{
    // As in toggleImages, hovering an on button keeps its on picture and a press shows the value
    // the click will give.
    return make ("FolderButtonOn.svg", "FolderButtonOff.svg", "FolderButtonOn.svg", "FolderButtonHover.svg",
                 "FolderButtonOff.svg", "FolderButtonOn.svg");
}

Buttons::ToggleImages deleteButtonImages()
{
    // A press shows the hover picture.
    return make ("DeleteButtonOff.svg", "DeleteButtonOff.svg", "DeleteButtonHover.svg", "DeleteButtonHover.svg",
                 "DeleteButtonHover.svg", "DeleteButtonHover.svg");
}

Buttons::ToggleImages nextArrowImages()
{
    return make ("ArpNextArrowOff.svg", "ArpNextArrowOff.svg", "ArpNextArrowHover.svg", "ArpNextArrowHover.svg",
                 "ArpNextArrowPressed.svg", "ArpNextArrowPressed.svg");
}

Buttons::ToggleImages prevArrowImages()
{
    return make ("ArpPrevArrowOff.svg", "ArpPrevArrowOff.svg", "ArpPrevArrowHover.svg", "ArpPrevArrowHover.svg",
                 "ArpPrevArrowPressed.svg", "ArpPrevArrowPressed.svg");
}

Buttons::ToggleImages cursorBrushImages()
{
    // Hovering an on tool keeps its on picture, and pressed falls back to the value's own picture.
    return make ("CursorOn.svg", "CursorOff.svg", "CursorOn.svg", "CursorHover.svg", "", "");
}

Buttons::ToggleImages pencilBrushImages()
{
    return make ("PencilOn.svg", "PencilOff.svg", "PencilOn.svg", "PencilHover.svg", "", "");
}

Buttons::ToggleImages velocityBrushImages()
{
    return make ("VelocityBrushOn.svg", "VelocityBrushOff.svg", "VelocityBrushOn.svg", "VelocityBrushHover.svg", "", "");
}

Buttons::ToggleImages clearAllImages()
{
    return make ("ClearAllOff.svg", "ClearAllOff.svg", "ClearAllHover.svg", "ClearAllHover.svg", "ClearAllPressed.svg",
                 "ClearAllPressed.svg");
}

Buttons::ToggleImages divisionImages()
{
    // Here a press shows the current value's picture, unlike toggleImages.
    return make ("DivisionOn.svg", "DivisionOff.svg", "DivisionOnHover.svg", "DivisionOffHover.svg", "DivisionOn.svg",
                 "DivisionOff.svg");
}

Buttons::ToggleImages quantizeImages()
{
    return make ("QuantizeOff.svg", "QuantizeOff.svg", "QuantizeHover.svg", "QuantizeHover.svg", "QuantizePressed.svg",
                 "QuantizePressed.svg");
}

Buttons::ToggleImages synthSwitchImages()
{
    // Crossed on purpose: the synth page (flag on) shows the "Off" pictures.
    return make ("SynthSwitchOff.svg", "SynthSwitchOn.svg", "SynthSwitchOnHover.svg", "SynthSwitchOffHover.svg",
                 "SynthSwitchOffHover.svg", "SynthSwitchOnHover.svg");
}

Buttons::ToggleImages delayTimeModeImages()
{
    // On is the free-time picture and off the sync one; pressed keeps the current mode's picture.
    return make ("DelayTimeModeFree.svg", "DelayTimeModeSync.svg", "DelayTimeModeHoverFree.svg", "DelayTimeModeHoverSync.svg",
                 "DelayTimeModeFree.svg", "DelayTimeModeSync.svg");
}

} // namespace Kelo::GUI::Plugins::OrvexArp
