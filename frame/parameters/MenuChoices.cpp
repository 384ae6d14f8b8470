/*
 * Builds menu trees for JUCE integer and choice parameters. Each value becomes an undoable entry
 * whose selected check and action call a getter lambda that reads the live value, so a menu
 * reflects changes made after it was built. Entries hold the parameter by reference.
 */
#include "frame/parameters/MenuChoices.h"

#include "frame/parameters/Parameter.h"

namespace Kelo::Parameters
{
namespace
{
/** An undoable entry that sets a host parameter to one value. A choice from the menu is one
    user gesture, so the host sees it bracketed. */
template <typename HostParameter, typename Current>
MenuItems::Item hostValueEntry (HostParameter& parameter, int32_t value, const juce::String& text, Current current)
{
    MenuItems::Item entry;
    entry.type = MenuItems::Item::entry;
    entry.text = text;
    entry.undoable = true;
    entry.isSelected = [current, value] { return current() == value; };
    entry.action = CallbackFunc ([&parameter, current, value] {
        parameter.beginChangeGesture();
        // The gesture is bracketed even when the value already matches, but only a differing value
        // is written, so choosing the checked entry sends no value change.
        if (current() != value)
            parameter.setValueNotifyingHost (parameter.convertTo0to1 ((float) value));
        parameter.endChangeGesture();
    });
    return entry;
}
} // namespace

MenuItems::Item createMenuChoiceFor (juce::AudioParameterChoice& choice, int32_t index, const juce::String& text)
{
    return hostValueEntry (choice, index, text, [&choice] { return choice.getIndex(); });
}

MenuItems::Item getMenuChoicesFor (juce::AudioParameterInt& parameter)
{
    MenuItems::Item root;
    root.type = MenuItems::Item::subMenu;

    const auto& range = parameter.getNormalisableRange();
    const int32_t start = truncateToInt (range.start);
    // A range of 2.9 to 5 lists 5, 4, 3, 2: both ends truncate toward zero, and an end below the
    // start gives only the start.
    const int32_t top = truncateToInt (juce::jmax (range.end, range.start));

    for (int32_t v = top; v >= start; --v)
    {
        root.children.push_back (hostValueEntry (parameter, v, juce::String (v), [&parameter] { return parameter.get(); }));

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
