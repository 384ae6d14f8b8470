/*
 * Builds the product's toggle widgets: ParamImageToggle fills itself with a parameter-bound image
 * toggle, and its subclasses differ only in the picture set they pass. ToggleParam builds the same
 * look from a separate picture and click area. UndoRedoWidget makes its two buttons from
 * parameters that its undo interface creates.
 */
#include "ui/editor/widgets/Toggles.h"

#include "ui/editor/widgets/FullArea.h"
#include "ui/editor/widgets/Pictures.h"

namespace Kelo::GUI::Plugins::OrvexArp
{
ParamImageToggle::ParamImageToggle (const Parameters::Connector& connector, const Buttons::ToggleImages& images)
    : toggle (connector)
{
    // The set is given before the toggle is shown, and the display fills its empty entries.
    toggle.display.setImages (images);
    addAndMakeVisible (toggle);
}

ParamImageToggle::~ParamImageToggle() = default;

void ParamImageToggle::resized()
{
    giveFullArea (*this, toggle);
}

Toggle::Toggle (const Parameters::Connector& c) : ParamImageToggle (c, toggleImages()) {}
InputToggle::InputToggle (const Parameters::Connector& c) : ParamImageToggle (c, inputToggleImages()) {}
RetriggerButton::RetriggerButton (const Parameters::Connector& c) : ParamImageToggle (c, retriggerImages()) {}
PlayButton::PlayButton (const Parameters::Connector& c) : ParamImageToggle (c, playImages()) {}
UndoButton::UndoButton (const Parameters::Connector& c) : ParamImageToggle (c, undoImages()) {}
RedoButton::RedoButton (const Parameters::Connector& c) : ParamImageToggle (c, redoImages()) {}

//==============================================================================
ToggleParam::ToggleParam (const Parameters::Connector& c) : toggle (c)
{
    display.setImages (toggleImages());
    // The picture goes in first, so the click area added after it lies on top.
    addAndMakeVisible (display);
    addAndMakeVisible (toggle);
}

ToggleParam::~ToggleParam() = default;

void ToggleParam::resized()
{
    giveFullArea (*this, toggle);
    giveFullArea (*this, display);
}

//==============================================================================
UndoRedoWidget::UndoRedoWidget (Undo::Interface& i)
    : undoInterface (i),
      undoButton (Parameters::Connector (undoInterface.createUndoParam().release())),
      redoButton (Parameters::Connector (undoInterface.createRedoParam().release()))
{
    // undoInterface is declared before the buttons, so it was bound before their initialisers
    // called it.
    addAndMakeVisible (undoButton);
    addAndMakeVisible (redoButton);
}

UndoRedoWidget::~UndoRedoWidget() = default;

void UndoRedoWidget::resized()
{
    placeChild (undoButton, "Undo");
    placeChild (redoButton, "Redo");
}

} // namespace Kelo::GUI::Plugins::OrvexArp
