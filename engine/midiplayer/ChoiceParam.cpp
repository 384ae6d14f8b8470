/*
 * Offers the files of one embedded resource group as an integer parameter over the names taken at
 * construction. get finds the state's resource name among them, set hands a name to the state, and
 * the text and menu split names at " - ".
 */
#include "engine/midiplayer/ChoiceParam.h"

#include "core/resources/BinaryRegistry.h"

#include <map>

namespace Kelo::Sequencer::MidiPlayer
{
ChoiceParam::ChoiceParam (State& playerState, const juce::String& groupName) : state (playerState), group (groupName)
{
    for (const auto& [name, info] : Binaries::getGroup (group))
        names.push_back (name);
}

ChoiceParam::~ChoiceParam() = default;

juce::NormalisableRange<float> ChoiceParam::getRange()
{
    // Clamped to 0, so an empty group still gives the range 0 to 0.
    const auto last = (float) juce::jmax ((int) names.size() - 1, 0);
    return juce::NormalisableRange<float> (0.0f, last, 0.0f, 1.0f, false);
}

int32_t ChoiceParam::get()
{
    const auto& r = state.resource;

    if (r.type != Resources::Type::Binary)
        return 0;

    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == r.name)
            return (int32_t) i;

    return 0;
}

void ChoiceParam::set (int32_t index)
{
    if (names.empty())
        return;

    state.chooseLibraryFile (names[(size_t) wrapToRange (index)], group);
}

juce::String ChoiceParam::getCurrentText()
{
    const auto& r = state.resource;
    auto text = r.name;

    // A shared file's name is a full path; both separator kinds are stripped, leaving the file
    // name.
    if (r.type == Resources::Type::SharedBinary)
        text = text.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);

    text = text.upToFirstOccurrenceOf (".", false, false);

    const int dash = text.indexOf (" - ");
    // Cuts at the first " - " only when text follows it: "Basics - 2Chord - Bridge" gives "2Chord
    // - Bridge", while "Basics - " stays whole.
    if (dash >= 0 && dash + 3 < text.length())
        text = text.substring (dash + 3);

    return text;
}

MenuItems::Item ChoiceParam::getMenuChoices()
{
    std::map<juce::String, MenuItems::Item> categories;

    for (size_t i = 0; i < names.size(); ++i)
    {
        const auto base = names[i].upToFirstOccurrenceOf (".", false, false);
        // A name without " - " becomes its own category, and its label comes out empty.
        const auto category = base.upToFirstOccurrenceOf (" - ", false, false);
        const auto label = base.fromFirstOccurrenceOf (" - ", false, false);

        auto& sub = categories[category];
        sub.type = MenuItems::Item::subMenu;
        sub.text = category;
        sub.children.push_back (Parameters::makeIndexEntry (*this, (int32_t) i, label));
    }

    MenuItems::Item root;
    root.type = MenuItems::Item::subMenu;

    for (auto& [category, sub] : categories)
        root.children.push_back (std::move (sub));

    return root;
}

} // namespace Kelo::Sequencer::MidiPlayer
