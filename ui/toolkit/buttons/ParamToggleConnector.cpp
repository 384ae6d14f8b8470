#include "ui/toolkit/buttons/ParamToggleConnector.h"

#include "ui/toolkit/files/FileBrowser.h"

namespace Kelo::GUI::Buttons
{
ParamToggleConnector::ParamToggleConnector (const Parameters::Connector& c, TransparentToggle& t)
    : toggle (t), connector (c), isHost (connector.isHostParameter()), name (connector.getName())
{
    // Host automation and preset loads reach the picture within one poll.
    listener = std::make_unique<Parameters::Listener> (connector, CallbackFunc ([this] {
        toggle.broadcaster.notify();
    }), false);

    toggle.onTouch = CallbackFunc ([this] { onTouch(); });
    toggle.onClick = CallbackFunc ([this] { onClick(); });
    toggle.onRelease = CallbackFunc ([this] { onRelease(); });
    toggle.getValue = [this] { return connector.getBool(); };
    toggle.broadcaster.notify();
}

ParamToggleConnector::~ParamToggleConnector()
{
    close();
    listener.reset();

    // The toggle outlives this binding: leave it nothing that points here.
    toggle.onTouch = {};
    toggle.onClick = {};
    toggle.onRelease = {};
    toggle.getValue = [] { return false; };
}

void ParamToggleConnector::open()
{
    close(); // a press that never saw its release

    closed = false;
    if (! isHost)
        return; // editor-only values make no gesture and no undo step of their own

    connector.beginChangeGesture();
    // The interface is looked up at each press: the toggle may have moved to another editor.
    transaction = std::make_unique<Undo::Transaction> (Undo::getInterface (toggle), name);
}

void ParamToggleConnector::close()
{
    if (closed)
        return;

    closed = true;
    if (! isHost)
        return;

    connector.endChangeGesture();
    if (auto t = std::move (transaction))
        t->end();
}

void ParamToggleConnector::onTouch() { open(); }
void ParamToggleConnector::onRelease() { close(); }

void ParamToggleConnector::onClick()
{
    if (closed)
        open();

    // Marked before the value is set: when setting it deletes the toggle (a panel rebuilt by
    // its own switch), this binding dies with it and its destructor closes a transaction that
    // already records the change.
    if (transaction != nullptr)
        transaction->setChanged();

    // Runs after the value is set, also when setting it throws, and only while the toggle
    // (and so this binding) still exists.
    struct Finish
    {
        CallbackFunc func;
        ~Finish() { func(); }
    } finish { Callbacks::getSafeFunc (toggle, CallbackFunc ([this] { close(); })) };

    connector.setBool (! connector.getBool());
}

} // namespace Kelo::GUI::Buttons
