#pragma once

#include "frame/parameters/Connector.h"
#include "frame/parameters/ParameterListener.h"
#include "frame/undo/Undo.h"
#include "ui/toolkit/buttons/Transparent.h"

#include <memory>

// Message thread only. The parameter may change on other threads; the toggle learns of it
// through the 10 ms parameter poll.

namespace Kelo::GUI::Buttons
{
/** Binds a toggle to a parameter. A press opens a change gesture and, for a host parameter, an
    undo transaction; the click flips the value and closes both, named after the parameter; a
    release without a click closes them with nothing recorded. Must be destroyed before its
    toggle; destroyed mid-press, it still closes the gesture and the transaction. */
class ParamToggleConnector
{
public:
    ParamToggleConnector (const Parameters::Connector& connector, TransparentToggle& toggle);
    ~ParamToggleConnector();

    ParamToggleConnector (const ParamToggleConnector&) = delete;
    ParamToggleConnector& operator= (const ParamToggleConnector&) = delete;

    /** The click it installs on the toggle. A click that comes without a press (from code or
        the keyboard) makes a gesture of its own. */
    void onClick();

    bool isClosed() const { return closed; }

    TransparentToggle& toggle;
    Parameters::Connector connector;
    const bool isHost;
    const juce::String name;

private:
    void onTouch();
    void onRelease();
    void open();
    void close();

    bool closed = true;
    std::unique_ptr<Undo::Transaction> transaction;
    // Last: stops polling before the connector goes.
    std::unique_ptr<Parameters::Listener> listener;
};

/** A click area with its own parameter binding. */
class ParamTransparentToggle : public TransparentToggle
{
public:
    explicit ParamTransparentToggle (const Parameters::Connector& c) : connector (c, *this) {}

    ParamToggleConnector connector;
};

} // namespace Kelo::GUI::Buttons
