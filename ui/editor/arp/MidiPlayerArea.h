#pragma once

#include "core/events/SharedTimer.h"
#include "engine/midiplayer/MidiPlayerState.h"
#include "frame/parameters/Connector.h"
#include "frame/parameters/ParameterListener.h"
#include "ui/editor/widgets/Buttons.h"
#include "ui/editor/widgets/Toggles.h"
#include "ui/toolkit/files/FileDragger.h"
#include "ui/toolkit/images/Images.h"
#include "ui/toolkit/labels/Labels.h"
#include "ui/toolkit/menus/DropDownMenu.h"
#include "ui/toolkit/popups/Popups.h"
#include "ui/toolkit/widgets/Widget.h"

#include <memory>

// Message thread only. The player's "active" flag and its file type may change elsewhere (undo,
// presets, the host state); the panel learns of it through its 10 ms polls and rebuilds.

namespace Kelo::GUI::Plugins::OrvexArp::MidiPlayer
{
using PlayerState = ::Kelo::Sequencer::MidiPlayer::State;

/** The name of the player's file, read-only. It follows the file's name as well as the
    library choice, so a second user file replaces the first one's name. */
class ChoiceLabel : public Widget
{
public:
    explicit ChoiceLabel (PlayerState& playerState);
    ~ChoiceLabel() override;

    void resized() override;

    PlayerState& state;
    Parameters::Connector connector;
    Labels::ParamValue value { connector };

private:
    std::unique_ptr<Events::ValueListenerDetails::Base> nameListener;
};

/** The row of a library file: a click anywhere on the name opens the library menu. */
class FileChoice : public Widget
{
public:
    explicit FileChoice (PlayerState& playerState);
    ~FileChoice() override;

    void resized() override;

    PlayerState& state;
    ChoiceLabel label { state };
    DropDownMenu::Button menuButton;
};

/** The row of no file or a user's file: its name and a button that forgets it. */
class ChoiceLabelAndCloseButton : public Widget
{
public:
    explicit ChoiceLabelAndCloseButton (PlayerState& playerState);
    ~ChoiceLabelAndCloseButton() override;

    void resized() override;

    /** Forgets the user's file: the first library file takes its place. No undo step. */
    void flushFile();

    PlayerState& state;
    ChoiceLabel label { state };
    DeleteButton deleteButton;
};

/** The MIDI-file player's panel: which file plays, how to change it (library menu and
    arrows, load button, a file dropped onto it, delete), the play button, and a dark
    overlay over the screen while the player is off. */
class Area : public Widget, public FileDragger
{
public:
    /** The files it reads: ".mid" and ".midi", up to the player's own size limit. */
    static FileDragHelpers::FileFilter getMidiFileFilter();

    explicit Area (PlayerState& playerState);
    ~Area() override;

    void resized() override;
    /** Whitens the whole area while files are dragged over it. */
    void paintOverChildren (juce::Graphics& g) override;

    /** Opens the "Load MIDI File" dialog; the chosen file is loaded when it answers, unless
        the panel is gone by then. */
    void load();
    /** Loads the file the dialog returned. */
    void loadMidiClicked (const juce::File& file);
    /** Loads the first dropped file. */
    void fileDropped();
    /** Plays file when it is a MIDI file of acceptable size; anything else is refused with the
        reason and the player keeps its file. The name and size are checked before the file
        is opened. */
    juce::Result loadFile (const juce::File& file);

    void typeListener();
    void arrowListener();
    void midiPlayerToggleListener();

    PlayerState& state;
    Parameters::Connector choice;
    ImageComponent screen { "MidiPlayerScreen.png" };
    OptionalComp prevArrowSlot;
    OptionalComp nextArrowSlot;
    OptionalComp overlaySlot;
    OptionalComp fileRowSlot;
    PlayButton playButton;
    LoadButton loadButton;

private:
    // Last, so they stop polling before the children they rebuild go.
    std::unique_ptr<Parameters::Listener> activeListener;
    std::unique_ptr<Events::ValueListenerDetails::Base> rowTypeListener;
    std::unique_ptr<Events::ValueListenerDetails::Base> arrowTypeListener;
};

} // namespace Kelo::GUI::Plugins::OrvexArp::MidiPlayer
