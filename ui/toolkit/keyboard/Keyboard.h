#pragma once

#include "core/CallbackFunc.h"
#include "core/events/Broadcaster.h"
#include "frame/keyboard/KeyMap.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// Message thread only: JUCE delivers key and focus events there, and the press and release
// functions run inside the entry's broadcaster notification.

namespace Kelo::GUI::Keyboard
{
/** One binding: onPress when the key goes down, onRelease when it comes up. */
class Listener
{
public:
    Listener (Entry& entry, const CallbackFunc& onPress, const CallbackFunc& onRelease);

    Listener (const Listener&) = delete;
    Listener& operator= (const Listener&) = delete;

    Entry& entry;
    CallbackFunc onPress;
    CallbackFunc onRelease;
    Events::Listener listener;
};

/** The bindings of one owner; they end with it, the keys' entries stay in the map. */
class Bindings
{
public:
    explicit Bindings (Map& map);

    /** A key code without modifiers (printable keys by their character, special keys by
        JUCE's key-code constants). */
    void add (int keyCode, const CallbackFunc& onPress, const CallbackFunc& onRelease = {});
    /** A juce::KeyPress description, such as "q", "ctrl + z" or "F1". */
    void add (const juce::String& description, const CallbackFunc& onPress, const CallbackFunc& onRelease = {});

    Map& map;
    std::vector<std::unique_ptr<Listener>> listeners;

private:
    void add (const juce::KeyPress& key, const CallbackFunc& onPress, const CallbackFunc& onRelease);
};

/** Whether a key (with exactly its modifiers) is held now. */
using HeldKeyQuery = std::function<bool (const juce::KeyPress&)>;

/** Keeps the map's held flags in step with the keyboard while a target component (or one of
    its descendants) has the focus. When the focus leaves the target every held key is
    released, since its key-up would never reach the handler; so is every key when the
    handler goes. */
class Handler : public juce::KeyListener, public juce::FocusChangeListener
{
public:
    Handler (juce::Component& target, Map& map);
    ~Handler() override;

    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    bool keyStateChanged (bool isKeyDown, juce::Component* origin) override;
    void globalFocusChanged (juce::Component* focused) override;

    /** Sets every held entry's flag to false, notifying its bindings. */
    void releaseAll();

    juce::Component& target;
    Map& map;
    /** Seam for tests; juce::KeyPress::isCurrentlyDown by default. */
    HeldKeyQuery isHeld = [] (const juce::KeyPress& k) { return k.isCurrentlyDown(); };

private:
    bool reevaluate (Entry& entry);
    static void setState (Entry& entry, bool down);
};

} // namespace Kelo::GUI::Keyboard
