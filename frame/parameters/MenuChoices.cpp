#include "frame/parameters/MenuChoices.h"

#include "frame/parameters/Parameter.h"

namespace Kelo::Parameters
{
MenuItems::Item createMenuChoiceFor (juce::AudioParameterChoice& choice, int32_t index, const juce::String& text)
{
    MenuItems::Item entry;
    entry.type = MenuItems::Item::entry;
    entry.text = text;
    entry.undoable = true;
    entry.isSelected = [&choice, index] { return choice.getIndex() == index; };
    entry.action = CallbackFunc ([&choice, index] {
        choice.beginChangeGesture();
        if (choice.getIndex() != index)
            choice.setValueNotifyingHost (choice.convertTo0to1 ((float) index));
        choice.endChangeGesture();
    });
    return entry;
}

MenuItems::Item getMenuChoicesFor (juce::AudioParameterInt& parameter)
{
    MenuItems::Item root;
    root.type = MenuItems::Item::subMenu;

    const auto& range = parameter.getNormalisableRange();
    const int32_t start = truncateToInt (range.start);
    const int32_t top = truncateToInt (juce::jmax (range.end, range.start));

    for (int32_t v = top; v >= start; --v)
    {
        MenuItems::Item entry;
        entry.type = MenuItems::Item::entry;
        entry.text = juce::String (v);
        entry.undoable = true;
        entry.isSelected = [&parameter, v] { return parameter.get() == v; };
        // A choice from the menu is one user gesture: the host sees it bracketed, as for
        // the choice menus.
        entry.action = CallbackFunc ([&parameter, v] {
            parameter.beginChangeGesture();
            if (parameter.get() != v)
                parameter.setValueNotifyingHost (parameter.convertTo0to1 ((float) v));
            parameter.endChangeGesture();
        });
        root.children.push_back (std::move (entry));

        if (v == start) // also stops before the loop counter could overflow
            break;
    }

    return root;
}

MenuItems::Item getMenuChoicesFor (juce::AudioParameterChoice& choice)
{
    MenuItems::Item root;
    root.type = MenuItems::Item::subMenu;

    for (int32_t i = choice.choices.size() - 1; i >= 0; --i)
        root.children.push_back (createMenuChoiceFor (choice, i, choice.choices[i]));

    return root;
}

} // namespace Kelo::Parameters
