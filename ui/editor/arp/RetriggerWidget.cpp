/*
 * Lays out the retrigger switch, bound to the retrigger parameter, and the quantize screen. On
 * that screen an image, the value text and the menu button share one area in that order, so the
 * button on top takes the clicks.
 */
#include "ui/editor/arp/RetriggerWidget.h"

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
// quantize is declared before quantizeValue and quantizeMenu, so it is already built when their
// initialisers read it.
RetriggerWidget::RetriggerWidget (State& s)
    : state (s),
      retriggerButton (Parameters::Connector (s.params.retrigger)),
      quantize (s.params.quantize.get())
{
    addAndMakeVisible (retriggerButton);
    addAndMakeVisible (quantizeScreen);
    addAndMakeVisible (quantizeValue);
    addAndMakeVisible (quantizeMenu);
    addAndMakeVisible (title);
}

RetriggerWidget::~RetriggerWidget() = default;

void RetriggerWidget::resized()
{
    placeChild (retriggerButton, "RetriggerButton");
    placeChild (title, "RetriggerText");
    placeChild (quantizeScreen, "QuantizeScreen");
    placeChild (quantizeValue, "QuantizeScreen");
    placeChild (quantizeMenu, "QuantizeScreen");
}

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
