#pragma once

#include "core/CallbackFunc.h"
#include "frame/parameters/Connector.h"
#include "frame/parameters/MenuItems.h"
#include "ui/toolkit/Ref.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// Message thread only. Menus are shown asynchronously; their actions run after the user chose,
// when the component they belong to may be gone (Kelo::Ref then reads null).

namespace Kelo::GUI
{
/** Appends an enabled, unticked entry (item id -1) that runs action when chosen; shortcut is
    shown at its right. */
void addMenuItem (juce::PopupMenu& menu, const juce::String& text, std::function<void()> action,
                  const juce::String& shortcut = {});

namespace DropDownMenu
{
/** The function run when item is chosen: its action and, for an undoable item, one undo step
    named after its text on the component's nearest undo interface. */
CallbackFunc getFuncFor (const MenuItems::Item& item, Ref component);

/** Appends item (a separator, a sub-menu of its children, or an entry enabled and ticked as
    its functions answer now) to menu. */
void addToMenu (const MenuItems::Item& item, juce::PopupMenu& menu, juce::Component& component);

namespace Helpers
{
/** Shows the menu at the mouse, in the popup container of the component and in its menu look;
    onDone runs when it closes, chosen or not. Outside any container the menu is shown on the
    desktop in the default look. */
void show (Ref component, juce::PopupMenu menu, const CallbackFunc& onDone);
} // namespace Helpers

/** Opens and closes one component's menu: asked again while it shows, it closes it. */
class Holder : private juce::ComponentListener
{
public:
    explicit Holder (juce::Component& component);
    ~Holder() override;

    void show (const juce::PopupMenu& menu, const CallbackFunc& onDone);
    /** The parameter's menu choices (the children of its root). */
    void show (Parameters::Parameter& parameter, const CallbackFunc& onDone);

    Ref component;
    /** From the opening until JUCE reports the menu closed, which it does through the message
        queue, after the input that closed it. */
    bool isShowing = false;

private:
    /** Whether a request now finds the menu open, or hidden by the press being handled (a
        press on the component itself closes the menu before the component gets it). */
    bool requestCloses() const;
    void watch (juce::Component* window);
    void componentVisibilityChanged (juce::Component& window) override;

    // The window of the menu last opened, and the press during which it was hidden (none when
    // a key or anything else closed it).
    juce::Component::SafePointer<juce::Component> window;
    juce::Time closingPress;
    int opening = 0;
    // A menu can close after its holder is gone: the closing callback checks this first.
    std::shared_ptr<int> alive = std::make_shared<int> (0);
};

/** An invisible area that opens the parameter's menu of choices when pressed. */
class Button : public juce::Component
{
public:
    explicit Button (const Parameters::Connector& connector);
    ~Button() override;

    void mouseDown (const juce::MouseEvent&) override;

    Parameters::Connector connector;
    Holder holder { *this };
};
} // namespace DropDownMenu

} // namespace Kelo::GUI
