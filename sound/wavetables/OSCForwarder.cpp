/*
 * Ties the oscillator's wavetable choice to the library. Each choice change makes the chosen table
 * before publishing its index for the voices. OSCForwarder gives the editor full table names and a
 * category menu, both built in the same library order.
 */
#include "sound/wavetables/OSCForwarder.h"

#include "frame/parameters/MenuChoices.h"
#include "sound/wavetables/SampleList.h"

#include <algorithm>
#include <vector>

namespace Kelo::Audio::WavetableSynth
{
namespace
{
juce::StringArray libraryNames()
{
    juce::StringArray names;

    for (const auto& entry : SampleList::get().getEntries())
        names.add (entry.name);

    return names;
}
} // namespace

OscillatorParam::OscillatorParam (const juce::ParameterID& id, const juce::String& parameterName, const juce::StringArray& items,
                                  int defaultIndex)
    : juce::AudioParameterChoice (id, parameterName, items, defaultIndex)
{
    publishTable();
}

void OscillatorParam::valueChanged (int)
{
    publishTable();
}

void OscillatorParam::publishTable()
{
    // The current choice rather than the one that triggered the call: should two threads set
    // the choice at once, the last publication is still of the final choice.
    for (;;)
    {
        const int index = getIndex();
        // Makes the table now, so the index stored next points at a made table; an index outside
        // the library gets the empty table, and tableAt stays null for it.
        SampleList::get().table (index);
        // Release pairs with the acquire in getTableIndex, so a voice that sees the index also
        // sees the finished table.
        tableIndex.store (index, std::memory_order_release);

        if (getIndex() == index)
            return;
    }
}

juce::StringArray OscillatorParam::makeChoices()
{
    juce::StringArray items;

    // Same order as the library, so choice i names table i; a name without " - " gives an empty
    // item text.
    for (const auto& entry : SampleList::get().getEntries())
        items.add (SampleList::itemTextOf (entry.name));

    return items;
}

Parameters::Parameter* OscillatorParam::createForwarder()
{
    return new OSCForwarder (*this);
}

OSCForwarder::OSCForwarder (juce::AudioParameterChoice& parameter) : OSCForwarder (parameter, libraryNames()) {}

OSCForwarder::OSCForwarder (juce::AudioParameterChoice& parameter, juce::StringArray tableNames)
    : AudioChoiceForwarder (parameter), names (std::move (tableNames))
{
}

juce::String OSCForwarder::getChoiceText (int32_t index)
{
    return index >= 0 && index < names.size() ? names[index] : juce::String();
}

MenuItems::Item OSCForwarder::getMenuChoices()
{
    MenuItems::Item root;
    root.type = MenuItems::Item::subMenu;

    std::vector<MenuItems::Item> groups;

    for (int i = 0; i < names.size(); ++i)
    {
        auto entry = Parameters::createMenuChoiceFor (*choice, i, names[i]);
        auto text = entry.text;
        // Case-insensitive and at the first match: "Basics - SAW 2.wav" becomes "Basics - SAW 2",
        // which the next step splits into group "Basics" and text "SAW 2".
        const int wav = text.indexOfIgnoreCase (".wav");

        if (wav >= 0)
            text = text.substring (0, wav);

        juce::String group = "General";

        if (text.contains (" - "))
        {
            group = text.upToFirstOccurrenceOf (" - ", false, false);
            text = text.fromFirstOccurrenceOf (" - ", false, false);
        }

        entry.text = text;

        auto found = std::find_if (groups.begin(), groups.end(), [&] (const MenuItems::Item& g) { return g.text == group; });

        if (found == groups.end())
        {
            MenuItems::Item sub;
            sub.type = MenuItems::Item::subMenu;
            sub.text = group;
            groups.push_back (std::move (sub));
            // Re-taken after push_back, which may reallocate the vector and invalidate the old
            // iterator.
            found = groups.end() - 1;
        }

        found->children.push_back (std::move (entry));
    }

    root.children = std::move (groups);
    return root;
}

} // namespace Kelo::Audio::WavetableSynth
