#include "ui/toolkit/menus/DropDownMenu.h"

#include "frame/undo/Undo.h"
#include "ui/toolkit/popups/Popups.h"

namespace Kelo::GUI
{
void addMenuItem (juce::PopupMenu& menu, const juce::String& text, std::function<void()> action,
                  const juce::String& shortcut)
{
    juce::PopupMenu::Item item (text);
    item.itemID = -1;
    item.action = std::move (action);
    item.shortcutKeyDescription = shortcut;
    menu.addItem (std::move (item));
}

namespace DropDownMenu
{
CallbackFunc getFuncFor (const MenuItems::Item& item, Ref component)
{
    return CallbackFunc ([action = item.action, text = item.text, undoable = item.undoable, component] {
        action();

        if (! undoable)
            return;

        // The component went with its editor: there is no history left to record into.
        auto* c = component.get();
        if (c == nullptr)
            return;

        auto& undo = Undo::getInterface (*c);
        undo.beginTransaction();
        undo.setChanged();
        undo.endTransaction (text);
    });
}

void addToMenu (const MenuItems::Item& item, juce::PopupMenu& menu, juce::Component& component)
{
    switch (item.type)
    {
        case MenuItems::Item::separator:
            menu.addSeparator();
            break;

        case MenuItems::Item::subMenu:
        {
            juce::PopupMenu sub;
            for (auto& child : item.children)
                addToMenu (child, sub, component);
            menu.addSubMenu (item.text, sub, true);
            break;
        }

        case MenuItems::Item::entry:
        {
            juce::PopupMenu::Item entry (item.text);
            entry.itemID = -1;
            entry.isEnabled = item.isEnabled ? item.isEnabled() : true;
            entry.isTicked = item.isSelected ? item.isSelected() : false;
            auto func = getFuncFor (item, Ref (component));
            entry.action = [func] { func(); };
            menu.addItem (std::move (entry));
            break;
        }

        default:
            break;
    }
}

namespace Helpers
{
void show (Ref component, juce::PopupMenu menu, const CallbackFunc& onDone)
{
    auto* c = component.get();
    if (c == nullptr)
    {
        onDone();
        return;
    }

    const auto mouse = juce::Desktop::getMousePosition();
    auto options = juce::PopupMenu::Options().withTargetScreenArea ({ mouse.x, mouse.y, 0, 0 });

    if (auto* container = findPopupContainer (*c))
    {
        options = options.withParentComponent (container);
        menu.setLookAndFeel (&dynamic_cast<PopupContainer*> (container)->getPopupLookAndFeel());
    }

    menu.showMenuAsync (options, [onDone] (int) { onDone(); });
}
} // namespace Helpers

//==============================================================================
Holder::Holder (juce::Component& c) : component (c) {}

Holder::~Holder()
{
    watch (nullptr);
}

bool Holder::requestCloses() const
{
    // The press being handled hid the menu: a press on the component itself, which JUCE lets
    // through after closing the menu, was meant to close it (its report may have come since,
    // between the press and a release that asks again).
    if (closingPress != juce::Time() && closingPress == juce::Desktop::getInstance().getMainMouseSource().getLastMouseDownTime())
        return true;

    // Closed by Escape or a click elsewhere while its report is still queued: when the next
    // press comes in the same batch of input (a busy host, or events read late), it opens the
    // menu again. No window: the menu had nothing to show, and no report will come.
    return isShowing && window != nullptr && window->isCurrentlyModal (false);
}

void Holder::watch (juce::Component* newWindow)
{
    if (window != nullptr)
        window->removeComponentListener (this);

    window = newWindow;

    if (window != nullptr)
        window->addComponentListener (this);
}

void Holder::componentVisibilityChanged (juce::Component& w)
{
    // JUCE hides a dismissed menu at once, within the handling of the input that dismissed it.
    if (w.isVisible())
        return;

    const auto& mouse = juce::Desktop::getInstance().getMainMouseSource();
    closingPress = juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown() ? mouse.getLastMouseDownTime() : juce::Time();
}

void Holder::show (const juce::PopupMenu& menu, const CallbackFunc& onDone)
{
    const bool closes = requestCloses();
    isShowing = false;
    closingPress = {};
    watch (nullptr);

    if (closes)
    {
        juce::PopupMenu::dismissAllActiveMenus();
        return;
    }

    // The report of a menu closed earlier may still come: it must not mark this one closed.
    isShowing = true;
    const int thisOpening = ++opening;
    auto* modalBefore = juce::Component::getCurrentlyModalComponent();
    Helpers::show (component, menu, CallbackFunc ([this, token = std::weak_ptr<int> (alive), thisOpening, onDone] {
        if (token.expired())
            return;
        if (thisOpening == opening)
        {
            isShowing = false;
            watch (nullptr);
        }
        onDone();
    }));

    // JUCE makes the menu's window the modal component before it returns.
    auto* shown = juce::Component::getCurrentlyModalComponent();
    if (isShowing && shown != nullptr && shown != modalBefore)
        watch (shown);
}

void Holder::show (Parameters::Parameter& parameter, const CallbackFunc& onDone)
{
    juce::PopupMenu menu;
    if (auto* c = component.get())
        for (auto& child : parameter.getMenuChoices().children)
            addToMenu (child, menu, *c);

    show (menu, onDone);
}

//==============================================================================
Button::Button (const Parameters::Connector& c) : connector (c) {}

Button::~Button()
{
    juce::PopupMenu::dismissAllActiveMenus();
    holder.isShowing = false;
}

void Button::mouseDown (const juce::MouseEvent&)
{
    holder.show (connector, {});
}
} // namespace DropDownMenu

} // namespace Kelo::GUI
