/*
 * Builds the MIDI-file player panel. makeChoice puts a new ChoiceParam over the player state
 * behind a connector, so each label, menu button, arrow and flush action gets its own connector
 * onto the same state. The Area follows three polled values. The active flag adds or removes the
 * overlay. The resource type swaps the file row and shows or clears the arrows. Files from the
 * dialog or from a drop both go through loadFile, which checks the name and size before the state
 * opens anything.
 */
#include "ui/editor/arp/MidiPlayerArea.h"

#include "engine/midiplayer/ChoiceParam.h"
#include "engine/midiplayer/MidiImport.h"
#include "ui/editor/widgets/FullArea.h"
#include "ui/toolkit/files/FileBrowser.h"
#include "ui/toolkit/fonts/StaticFontMap.h"

namespace Kelo::GUI::Plugins::OrvexArp::MidiPlayer
{
namespace
{
// Each call builds a fresh ChoiceParam over the same state, so no two widgets share one connector
// object.
Parameters::Connector makeChoice (PlayerState& state)
{
    return Parameters::Connector (new ::Kelo::Sequencer::MidiPlayer::ChoiceParam (state));
}
} // namespace

ChoiceLabel::ChoiceLabel (PlayerState& playerState) : state (playerState), connector (makeChoice (playerState))
{
    value.font = Binaries::StaticFontMap::getTypeface ("Orbitron-Regular.ttf", "BinaryData");
    // The text takes no clicks, so in a library row a click on the name reaches the menu button
    // rather than stopping at the label.
    value.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (value);

    // The choice's value stays 0 from one user file to the next, so its own poll would keep
    // the first file's name: the name is watched as well.
    nameListener = Events::createValueListener (state.resource.name, CallbackFunc ([this] {
        // The connector still reads 0, but the text is computed again, so the new file's name
        // replaces the old one.
        value.setText (value.getTextFunc (connector.getValue()));
    }));
}

ChoiceLabel::~ChoiceLabel()
{
    // Stops the name poll before value and connector, which its callback uses, are destroyed.
    nameListener.reset();
}

void ChoiceLabel::resized()
{
    giveFullArea (*this, value);
}

//==============================================================================
FileChoice::FileChoice (PlayerState& playerState) : state (playerState), menuButton (makeChoice (playerState))
{
    // The menu button is added after the label and gets the same full area, so it lies over the
    // name and takes a click anywhere on the row.
    addAndMakeVisible (label);
    addAndMakeVisible (menuButton);
}

FileChoice::~FileChoice() = default;

void FileChoice::resized()
{
    giveFullArea (*this, label);
    giveFullArea (*this, menuButton);
}

//==============================================================================
ChoiceLabelAndCloseButton::ChoiceLabelAndCloseButton (PlayerState& playerState)
    : state (playerState), deleteButton (CallbackFunc ([this] { flushFile(); }))
{
    addAndMakeVisible (label);
    addAndMakeVisible (deleteButton);
}

ChoiceLabelAndCloseButton::~ChoiceLabelAndCloseButton() = default;

void ChoiceLabelAndCloseButton::resized()
{
    placeChild (label, "MidiPlayerImport");
    placeChild (deleteButton, "FlushFile");
}

void ChoiceLabelAndCloseButton::flushFile()
{
    // The row is replaced on the next poll of the type, not inside this click.
    auto first = makeChoice (state);
    // A throwaway connector is enough because the change lands in the player state, not in this
    // row.
    first.setIndex (0);
}

//==============================================================================
FileDragHelpers::FileFilter Area::getMidiFileFilter()
{
    // Extensions are given without dots, and the byte limit comes from the player itself, so the
    // panel and the engine use the same cap.
    return { { "mid", "midi" }, (juce::int64) ::Kelo::Sequencer::MidiPlayer::maxFileBytes };
}

Area::Area (PlayerState& playerState)
    : state (playerState),
      choice (makeChoice (playerState)),
      playButton (Parameters::Connector (playerState.playing)),
      loadButton (CallbackFunc ([this] { load(); }))
{
    // The overlay is added after the screen, row and buttons, so its fill covers them where it
    // overlaps. The arrows come last and stay above it.
    addAndMakeVisible (screen);
    addAndMakeVisible (fileRowSlot);
    addAndMakeVisible (playButton);
    addAndMakeVisible (loadButton);
    addAndMakeVisible (overlaySlot);
    addAndMakeVisible (nextArrowSlot);
    addAndMakeVisible (prevArrowSlot);

    // JUCE hands a drag to the first drop target up from the component under the pointer, and a
    // widget lets clicks through to what lies beneath: the area itself must take them, or only
    // the spots where a child takes clicks would take a file. Its clicks lead nowhere.
    setInterceptsMouseClicks (true, true);
    FileDragHelpers::initDefault (*this, CallbackFunc ([this] { fileDropped(); }));

    activeListener = std::make_unique<Parameters::Listener> (Parameters::Connector (state.active),
                                                             CallbackFunc ([this] { midiPlayerToggleListener(); }), true);
    // Two separate polls on the same type value: one rebuilds the file row, the other the arrows.
    // Neither depends on the other's order.
    rowTypeListener = Events::createValueListener (state.resource.type, CallbackFunc ([this] { typeListener(); }));
    arrowTypeListener = Events::createValueListener (state.resource.type, CallbackFunc ([this] { arrowListener(); }));
}

Area::~Area()
{
    rowTypeListener.reset();
    arrowTypeListener.reset();
    activeListener.reset();
}

void Area::resized()
{
    placeChild (screen, "MidiPlayerScreen");
    placeChild (fileRowSlot, "MidiPlayerChoice");
    placeChild (playButton, "MidiPlayerPlay");
    placeChild (loadButton, "LoadMidi");
    placeChild (overlaySlot, "MidiPlayerScreen");
    placeChild (nextArrowSlot, "NextFile");
    placeChild (prevArrowSlot, "PrevFile");
}

void Area::paintOverChildren (juce::Graphics& g)
{
    // Half-opaque white (alpha 0x80 of 0xFF), painted over every child for as long as a drag is in
    // progress.
    if (isDragging)
        g.fillAll (juce::Colours::white.withAlpha ((juce::uint8) 0x80));
}

void Area::typeListener()
{
    std::unique_ptr<juce::Component> row;
    // Binary type means a library file, which gets the menu row. Any other type, no file or a
    // user's file, gets the name-and-delete row.
    if (state.resource.type == Resources::Type::Binary)
        row = std::make_unique<FileChoice> (state);
    else
        row = std::make_unique<ChoiceLabelAndCloseButton> (state);

    fileRowSlot.setComp (std::move (row));
}

void Area::arrowListener()
{
    if (state.resource.type == Resources::Type::Binary)
    {
        // Both arrows step the Area's own choice connector. User files have no neighbours, so
        // their arrows are removed.
        nextArrowSlot.setComp (std::make_unique<NextArrowGeneric> (choice));
        prevArrowSlot.setComp (std::make_unique<PreviousArrowGeneric> (choice));
        return;
    }

    nextArrowSlot.setComp (nullptr);
    prevArrowSlot.setComp (nullptr);
}

void Area::midiPlayerToggleListener()
{
    // Player on: no overlay, and the screen shows through. Player off: a solid fill on the
    // screen's layout area dims it.
    if (state.active.load())
        overlaySlot.setComp (nullptr);
    else
        overlaySlot.setComp (std::make_unique<Generic::SolidFill> ("MidiPlayerOverlay"));
}

void Area::load()
{
    // The dialog opens files only, never folders, and starts in the user's Downloads folder.
    constexpr int openFiles = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    const auto downloads = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Downloads");

    // The dialog may answer after the editor closed: the answer then must not reach this
    // panel or the state it refers to.
    juce::Component::SafePointer<Area> safe (this);
    Helpers::launchFileBrowser (
        std::function<void (const juce::File&)> ([safe] (const juce::File& file) {
            // The SafePointer is null once the Area is deleted, so a late answer from the dialog
            // is dropped.
            if (auto* area = safe.getComponent())
                area->loadMidiClicked (file);
        }),
        openFiles, Ref (findPopupContainer (*this)), "Load MIDI File", downloads, "*.midi;*.mid", true, false);
}

void Area::loadMidiClicked (const juce::File& file)
{
    loadFile (file);
}

void Area::fileDropped()
{
    loadFile (FileDragHelpers::getFirstFile (files));
}

juce::Result Area::loadFile (const juce::File& file)
{
    // A refused file never reaches the state, so the current file keeps playing.
    if (! FileDragHelpers::isAcceptable (file, getMidiFileFilter()))
        return juce::Result::fail ("Only MIDI files (.mid, .midi) of at most 4 MB can be played");

    // Passes the full path, and the state's own Result comes back to the caller.
    return state.loadExternalFile (file.getFullPathName());
}

} // namespace Kelo::GUI::Plugins::OrvexArp::MidiPlayer
