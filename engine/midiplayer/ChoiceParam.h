#pragma once

#include "engine/midiplayer/MidiPlayerState.h"
#include "frame/parameters/DefaultGesture.h"
#include "frame/parameters/IntLike.h"

#include <vector>

namespace Kelo::Sequencer::MidiPlayer
{
/** The choice of a library file as an integer parameter: index i is the i-th file of the
    library in name order. Indices past either end wrap to the other end. With an empty
    library the choice is empty: setting does nothing and the index reads 0. Does not own
    the state. Message thread. */
class ChoiceParam : public Parameters::IntLike, public Parameters::DefaultGesture
{
public:
    /** Takes the file names of group as they are now. */
    explicit ChoiceParam (State& playerState, const juce::String& group = State::libraryGroup);
    ~ChoiceParam() override;

    /** 0 to the number of files - 1. */
    juce::NormalisableRange<float> getRange() override;
    /** The chosen library file's index; 0 for a user's file or a name the library lacks. */
    int32_t get() override;
    /** Chooses the library file of the (wrapped) index and imports its notes. */
    void set (int32_t index) override;

    /** The chosen file's title: "Basics - 2Chord - Bridge.mid" shows "2Chord - Bridge", a
        user's "/music/My Song.mid" shows "My Song". */
    juce::String getCurrentText() override;

    /** One submenu per category (the name's text before " - "), ordered by category; each
        entry shows the rest of the name and chooses its file. */
    MenuItems::Item getMenuChoices() override;

    State& state;
    juce::String group;
    std::vector<juce::String> names;
};

} // namespace Kelo::Sequencer::MidiPlayer
