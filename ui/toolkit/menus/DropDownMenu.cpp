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

void Holder::show (const juce::PopupMenu& menu, const CallbackFunc& onDone)
{
    if (isShowing)
    {
        juce::PopupMenu::dismissAllActiveMenus();
        isShowing = false;
        return;
    }

    isShowing = true;
    Helpers::show (component, menu, CallbackFunc ([this, token = std::weak_ptr<int> (alive), onDone] {
        if (token.expired())
            return;
        isShowing = false;
        onDone();
    }));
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
