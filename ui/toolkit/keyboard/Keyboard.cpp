/*
 * Keeps each key entry's held flag in the map in step with the keyboard, and runs the functions
 * bound to it. Bindings attach a Listener to an entry's broadcaster. Handler takes key and focus
 * events for its target, asks isHeld for each key's state and, when that state differs from the
 * flag, writes the flag and notifies the broadcaster. Each Listener then picks onPress or
 * onRelease by reading the flag. Focus leaving the target, or the Handler's end, releases every
 * held entry.
 */
#include "ui/toolkit/keyboard/Keyboard.h"

namespace Kelo::GUI::Keyboard
{
Listener::Listener (Entry& e, const CallbackFunc& press, const CallbackFunc& release)
    : entry (e), onPress (press), onRelease (release)
{
    // The flag is already written before notify runs, so one callback serves both press and
    // release.
    listener.callback = CallbackFunc ([this] {
        if (entry.isDown)
            onPress();
        else
            onRelease();
    });
    entry.broadcaster.add (listener);
}

//==============================================================================
Bindings::Bindings (Map& m) : map (m) {}

void Bindings::add (int keyCode, const CallbackFunc& onPress, const CallbackFunc& onRelease)
{
    add (juce::KeyPress (keyCode), onPress, onRelease);
}

void Bindings::add (const juce::String& description, const CallbackFunc& onPress, const CallbackFunc& onRelease)
{
    add (juce::KeyPress::createFromDescription (description), onPress, onRelease);
}

void Bindings::add (const juce::KeyPress& key, const CallbackFunc& onPress, const CallbackFunc& onRelease)
{
    listeners.push_back (std::make_unique<Listener> (map.getEntry (key), onPress, onRelease));
}

//==============================================================================
Handler::Handler (juce::Component& t, Map& m) : target (t), map (m)
{
    target.addKeyListener (this);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

Handler::~Handler()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    target.removeKeyListener (this);
    // Called after both listeners are removed, so the bound onRelease functions still run for keys
    // held at the end.
    releaseAll();
}

void Handler::setState (Entry& entry, bool down)
{
    entry.isDown = down;
    entry.broadcaster.notify();
}

bool Handler::reevaluate (Entry& entry)
{
    const bool now = isHeld (entry.keyPress);
    // An unchanged state notifies nothing, so auto-repeat never calls onPress twice.
    if (now == entry.isDown)
        return false;

    setState (entry, now);
    return true;
}

bool Handler::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    auto* entry = map.findEntry (key);
    if (entry == nullptr)
        return false;

    // Any mapped key is consumed, even a repeat that changed nothing.
    reevaluate (*entry);
    return true;
}

bool Handler::keyStateChanged (bool, juce::Component*)
{
    bool changed = false;
    for (size_t i = 0; i < map.size(); ++i)
        changed = reevaluate (map[i]) || changed;
    return changed;
}

void Handler::globalFocusChanged (juce::Component* focused)
{
    const bool inside = focused != nullptr && (focused == &target || target.isParentOf (focused));
    if (! inside)
    {
        releaseAll();
        return;
    }

    // Refocusing re-reads every key, picking up presses and releases made while the focus was
    // elsewhere.
    keyStateChanged (false, focused);
}

void Handler::releaseAll()
{
    for (size_t i = 0; i < map.size(); ++i)
        if (map[i].isDown)
            setState (map[i], false);
}

} // namespace Kelo::GUI::Keyboard
