#pragma once

#include "frame/parameters/Connector.h"
#include "frame/undo/Undo.h"
#include "ui/toolkit/buttons/ImageToggle.h"
#include "ui/toolkit/buttons/ParamToggleConnector.h"
#include "ui/toolkit/widgets/Widget.h"

// Message thread only. The pictures follow the parameter through the toggle's 10 ms poll.

namespace Kelo::GUI::Plugins::OrvexArp
{
/** An image toggle bound to an on/off parameter, filling the widget. A click flips the
    parameter as one change gesture and, for a host parameter, one undo step named after it. */
class ParamImageToggle : public Widget
{
public:
    ParamImageToggle (const Parameters::Connector& connector, const Buttons::ToggleImages& images);
    ~ParamImageToggle() override;

    void resized() override;

    Buttons::ImageToggle toggle;
};

/** Any on/off parameter (synth, oscillator, unison). */
class Toggle : public ParamImageToggle
{
public:
    explicit Toggle (const Parameters::Connector& connector);
};

/** The MIDI-file player's "active" flag: the picture shows the live input, so it reads off
    while the player is active. */
class InputToggle : public ParamImageToggle
{
public:
    explicit InputToggle (const Parameters::Connector& connector);
};

/** The "Retrigger" parameter. */
class RetriggerButton : public ParamImageToggle
{
public:
    explicit RetriggerButton (const Parameters::Connector& connector);
};

/** The MIDI-file player's "playing" flag. */
class PlayButton : public ParamImageToggle
{
public:
    explicit PlayButton (const Parameters::Connector& connector);
};

/** The undo parameter of an undo interface: on while a step can be undone; a click undoes. */
class UndoButton : public ParamImageToggle
{
public:
    explicit UndoButton (const Parameters::Connector& connector);
};

/** The redo parameter of an undo interface. */
class RedoButton : public ParamImageToggle
{
public:
    explicit RedoButton (const Parameters::Connector& connector);
};

/** The Toggle's look built from its parts, a picture under a click area with its own
    parameter binding, so owners reach the click area itself. */
class ToggleParam : public Widget
{
public:
    explicit ToggleParam (const Parameters::Connector& connector);
    ~ToggleParam() override;

    void resized() override;

    Buttons::ParamTransparentToggle toggle;
    Buttons::ImageToggleDisplay display { toggle };
};

/** The undo and redo buttons of one undo interface, placed under "Undo" and "Redo". The
    interface must outlive the widget: the buttons' parameters step it. */
class UndoRedoWidget : public Widget
{
public:
    explicit UndoRedoWidget (Undo::Interface& undoInterface);
    ~UndoRedoWidget() override;

    void resized() override;

    Undo::Interface& undoInterface;
    UndoButton undoButton;
    RedoButton redoButton;
};

} // namespace Kelo::GUI::Plugins::OrvexArp
