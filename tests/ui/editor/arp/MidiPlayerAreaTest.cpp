// The MIDI-file player panel: which row and arrows each kind of file brings, drops, the load
// dialog, delete, the library arrows and the overlay of a switched-off player.
#include "tests/ui/editor/arp/ArpTestSupport.h"

#include "core/resources/BinaryRegistry.h"
#include "engine/midiplayer/MidiImport.h"
#include "ui/editor/arp/MidiPlayerArea.h"

#include <functional>
#include <memory>
#include <vector>

using namespace Kelo;
using namespace Kelo::GUI::Plugins::OrvexArp;
using Kelo::Resources::Type;
using Kelo::Test::tick;

namespace
{
// Puts the player panel alone over state.midiPlayer, sized as it sits in the module at the full
// window size. The slot readers tell which row and which arrows the panel shows after each tick.
struct AreaFixture : Kelo::Test::ArpFixture
{
    AreaFixture()
    {
        area = std::make_unique<MidiPlayer::Area> (state.midiPlayer);
        host.addAndMakeVisible (*area);
        // "MidiPlayer" inside "ArpParamModule" inside the 1000 x 1000 plug-in.
        area->setBounds (26, 412, 446, 150);
    }

    // The file row slot holds a FileChoice for a library file, and a ChoiceLabelAndCloseButton for
    // a user file or for no file at all. These two casts tell the two kinds apart.
    MidiPlayer::FileChoice* fileChoice() { return dynamic_cast<MidiPlayer::FileChoice*> (area->fileRowSlot.comp.get()); }
    MidiPlayer::ChoiceLabelAndCloseButton* closeRow()
    {
        return dynamic_cast<MidiPlayer::ChoiceLabelAndCloseButton*> (area->fileRowSlot.comp.get());
    }
    juce::String shownName()
    {
        // Returns "<no row>" when neither cast succeeds, so an empty slot fails any comparison
        // with a name.
        if (auto* row = fileChoice())
            return row->label.value.displayText;
        if (auto* row = closeRow())
            return row->label.value.displayText;
        return "<no row>";
    }
    // The two helpers are checked together: a state with only one arrow makes both of them false.
    bool hasArrows() { return area->nextArrowSlot.comp != nullptr && area->prevArrowSlot.comp != nullptr; }
    bool hasNoArrows() { return area->nextArrowSlot.comp == nullptr && area->prevArrowSlot.comp == nullptr; }

    /** A drag from the desktop that ends in a drop, as JUCE delivers it. */
    void drop (const juce::StringArray& paths)
    {
        // The enter comes first because a drop arrives after one. After every drop, the tests
        // expect isDragging to be false and the files list to be empty.
        area->fileDragEnter (paths, 10, 10);
        area->filesDropped (paths, 10, 10);
    }

    std::unique_ptr<MidiPlayer::Area> area;
};

// The tests take this group order as the arrows' order, and take front() as the file that delete
// falls back to.
std::vector<juce::String> libraryNames()
{
    std::vector<juce::String> names;
    for (const auto& entry : Binaries::getGroup ("MidiFiles"))
        names.push_back (entry.first);
    return names;
}
} // namespace

TEST_F (AreaFixture, EachKindOfFileBringsItsRowAndArrowsWhoeverChangedIt)
{
    // A new state holds the first library file.
    EXPECT_TRUE (fileChoice() != nullptr);
    EXPECT_TRUE (hasArrows());
    // The shown name drops the leading category and the extension. For example, "Basics - 2Chord -
    // Bridge.mid" shows as "2Chord - Bridge" and "Scales - Basics - Dorian.mid" as "Basics -
    // Dorian".
    EXPECT_EQ (shownName(), "2Chord - Bridge");

    const auto userFile = midiFile ("Morning Song.mid");

    struct Case
    {
        const char* name;
        std::function<void()> change;
        bool libraryRow;
        juce::String shown;
    };
    const Case cases[] = {
        // Changes made outside the panel (preset, host state, undo) reach it by polling.
        { "no file at all", [&] { state.midiPlayer.resource = {}; }, false, "" },
        { "a library file", [&] { state.midiPlayer.chooseLibraryFile ("Basics - 2Chord - Bridge.mid"); }, true, "2Chord - Bridge" },
        { "another library file", [&] { state.midiPlayer.chooseLibraryFile ("Scales - Basics - Dorian.mid"); }, true, "Basics - Dorian" },
        { "a user file", [&] { ASSERT_TRUE (state.midiPlayer.loadExternalFile (userFile.getFullPathName()).wasOk()); }, false, "Morning Song" },
        { "back to the library", [&] { state.midiPlayer.chooseLibraryFile ("Basics - 2Chord - Bridge.mid"); }, true, "2Chord - Bridge" },
    };

    // The cases run in order, each one starting from the file the previous case left, so the last
    // case checks the change from a user row back to a library row.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.change();
        tick();
        EXPECT_EQ (fileChoice() != nullptr, c.libraryRow);
        EXPECT_EQ (closeRow() != nullptr, ! c.libraryRow);
        EXPECT_EQ (hasArrows(), c.libraryRow);
        EXPECT_EQ (hasNoArrows(), ! c.libraryRow);
        EXPECT_EQ (shownName(), c.shown);
    }
}

TEST_F (AreaFixture, ASecondUserFileReplacesTheFirstOnesName)
{
    // Both user files keep the type, so the row stays; its name must still follow.
    drop ({ midiFile ("first.mid").getFullPathName() });
    tick();
    auto* row = closeRow();
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (shownName(), "first");

    drop ({ midiFile ("second.mid", 48).getFullPathName() });
    tick();
    // The same row object stays in place, because both files have the same type, yet its name must
    // follow the second file.
    EXPECT_EQ (closeRow(), row);
    EXPECT_EQ (shownName(), "second");
}

TEST_F (AreaFixture, DropsLoadOnlyTheFirstMidiFileAndRefuseEverythingElse)
{
    const auto song = midiFile ("song.MID");
    const auto other = midiFile ("other.mid", 40);
    const auto third = midiFile ("third.midi", 50);
    const auto wav = folder.getChildFile ("loop.wav");
    wav.replaceWithText ("RIFF....WAVEfmt ");
    const auto disguised = folder.getChildFile ("notes.txt");
    // Real MIDI content under a .txt name, used to check that a file with any other extension is
    // refused.
    song.copyFileTo (disguised);
    const auto corrupt = folder.getChildFile ("broken.mid");
    corrupt.replaceWithText ("this is no MIDI file");
    const auto huge = folder.getChildFile ("huge.mid");
    {
        // A real header, then padding past the player's limit: refused by its size alone.
        song.copyFileTo (huge);
        juce::FileOutputStream out (huge);
        out.writeRepeatedByte (0, Sequencer::MidiPlayer::maxFileBytes);
    }
    const auto folderNamedMid = folder.getChildFile ("folder.mid");
    folderNamedMid.createDirectory();

    struct Case
    {
        const char* name;
        juce::StringArray paths;
        bool loads;
        juce::String path; // the file that plays afterwards
    };
    // Only the first path counts. The WAV that comes before a MIDI file blocks the load, and of
    // three MIDI files only "other" plays.
    const Case cases[] = {
        { "a WAV file", { wav.getFullPathName() }, false, {} },
        { "a MIDI file under another extension", { disguised.getFullPathName() }, false, {} },
        { "a .mid file that is no MIDI file", { corrupt.getFullPathName() }, false, {} },
        { "a .mid file past the size limit", { huge.getFullPathName() }, false, {} },
        { "a folder named like a MIDI file", { folderNamedMid.getFullPathName() }, false, {} },
        { "a MIDI file that does not exist", { folder.getChildFile ("gone.mid").getFullPathName() }, false, {} },
        { "nothing", {}, false, {} },
        { "a WAV before a MIDI file: only the first counts", { wav.getFullPathName(), other.getFullPathName() }, false, {} },
        { "an upper-case extension", { song.getFullPathName() }, true, song.getFullPathName() },
        { "three MIDI files", { other.getFullPathName(), third.getFullPathName(), song.getFullPathName() }, true, other.getFullPathName() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every case starts from the same library file, and its notes are saved so a refused drop
        // can be shown to leave the clip untouched.
        state.midiPlayer.chooseLibraryFile ("Basics - 2Chord - Bridge.mid");
        tick();
        const auto notesBefore = state.midiPlayer.slot.clip.mod.get();

        drop (c.paths);
        tick();

        // Whether the file loaded or not, the drop ends the drag and empties the pending list.
        EXPECT_FALSE (area->isDragging);
        EXPECT_TRUE (area->files.isEmpty());
        if (c.loads)
        {
            // A loaded user file is stored as SharedBinary in group "External File", named by its
            // full path, and shown without its extension. For example, song.MID shows as "song".
            EXPECT_EQ (state.midiPlayer.resource.type, Type::SharedBinary);
            EXPECT_EQ (state.midiPlayer.resource.name, c.path);
            EXPECT_EQ (state.midiPlayer.resource.group, "External File");
            EXPECT_EQ (shownName(), juce::File (c.path).getFileNameWithoutExtension());
        }
        else
        {
            EXPECT_EQ (state.midiPlayer.resource.type, Type::Binary);
            EXPECT_EQ (state.midiPlayer.resource.name, "Basics - 2Chord - Bridge.mid");
            EXPECT_EQ (state.midiPlayer.slot.clip.mod.get(), notesBefore);
            EXPECT_EQ (shownName(), "2Chord - Bridge");
        }
    }
}

TEST_F (AreaFixture, RefusalsSayWhy)
{
    const auto wav = folder.getChildFile ("loop.wav");
    wav.replaceWithText ("RIFF");
    // A refusal carries a message that mentions MIDI. The valid load that follows shows the panel
    // still accepts files afterwards.
    const auto result = area->loadFile (wav);
    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().contains ("MIDI"));
    EXPECT_TRUE (area->loadFile (midiFile ("ok.mid")).wasOk());
}

TEST_F (AreaFixture, AnyDragWhitensTheAreaUntilItLeavesOrDrops)
{
    const auto wav = folder.getChildFile ("loop.wav");
    wav.replaceWithText ("RIFF");
    const auto centreColour = [this] {
        const auto image = area->createComponentSnapshot (area->getLocalBounds());
        // Samples a pixel in the middle of the width, two pixels above the bottom edge.
        return image.getPixelAt (image.getWidth() / 2, image.getHeight() - 2);
    };

    const auto idle = centreColour();
    for (const auto& path : { wav.getFullPathName(), midiFile ("a.mid").getFullPathName() })
    {
        SCOPED_TRACE (path);
        // Even the WAV whitens the area, because files are judged only at the drop.
        area->fileDragEnter ({ path }, 5, 5);
        EXPECT_TRUE (area->isDragging);
        const auto dragged = centreColour();
        EXPECT_GT (dragged.getBrightness(), idle.getBrightness() + 0.2f);

        area->fileDragExit ({ path });
        EXPECT_FALSE (area->isDragging);
        // After the drag leaves, the sampled pixel returns exactly to its idle colour.
        EXPECT_EQ (centreColour(), idle);

        area->fileDragEnter ({ path }, 5, 5);
        area->filesDropped ({ path }, 5, 5);
        EXPECT_FALSE (area->isDragging);
    }
}

TEST_F (AreaFixture, DeleteForgetsTheUserFileAndBringsBackTheFirstLibraryFile)
{
    drop ({ midiFile ("song.mid").getFullPathName() });
    tick();
    auto* row = closeRow();
    ASSERT_NE (row, nullptr);
    EXPECT_TRUE (hasNoArrows());
    const auto entries = history().size();

    // A click on the button's edge, away from its small picture, still counts.
    Kelo::Test::Mouse mouse (row->deleteButton.toggle);
    const juce::Point<float> corner { 1.0f, 1.0f };
    mouse.enter (corner);
    mouse.down (corner);
    mouse.up (corner);
    tick();

    // Delete falls back to the first library name with no data attached, and records no undo step.
    EXPECT_EQ (state.midiPlayer.resource.type, Type::Binary);
    EXPECT_EQ (state.midiPlayer.resource.name, libraryNames().front());
    EXPECT_TRUE (state.midiPlayer.resource.data == nullptr);
    ASSERT_NE (fileChoice(), nullptr);
    EXPECT_TRUE (hasArrows());
    EXPECT_EQ (shownName(), "2Chord - Bridge");
    EXPECT_EQ (history().size(), entries); // no undo step
}

TEST_F (AreaFixture, LibraryArrowsWrapAtBothEndsAsOneUndoStepEach)
{
    const auto names = libraryNames();
    // 127 files, so the last index is 126. This is where next wraps to 0 and previous wraps to
    // 126.
    ASSERT_EQ (names.size(), 127u);

    struct Case
    {
        const char* name;
        size_t from;
        bool next;
        size_t to;
        const char* undo;
    };
    const Case cases[] = {
        { "next in the middle", 10, true, 11, "Next" },
        { "previous in the middle", 10, false, 9, "Prev" },
        { "next on the last goes to the first", 126, true, 0, "Next" },
        { "previous on the first goes to the last", 0, false, 126, "Prev" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        state.midiPlayer.chooseLibraryFile (names[c.from]);
        tick();
        ASSERT_TRUE (hasArrows());
        const auto entries = history().size();

        // Both arrow slots must hold StepArrow widgets, which are clicked through their toggle.
        auto* arrow = dynamic_cast<StepArrow*> ((c.next ? area->nextArrowSlot : area->prevArrowSlot).comp.get());
        ASSERT_NE (arrow, nullptr);
        Kelo::Test::click (arrow->toggle);
        tick();

        EXPECT_EQ (state.midiPlayer.resource.name, names[c.to]);
        ASSERT_EQ (history().size(), entries + 1);
        // Each arrow click is one undo entry, "Next" or "Prev", unlike a choice from the menu.
        EXPECT_EQ (history()[history().size() - 1], c.undo);
        EXPECT_NE (fileChoice(), nullptr);
    }
}

TEST_F (AreaFixture, TheLibraryMenuListsSixCategoriesAndChoosingRecordsNoUndoStep)
{
    state.midiPlayer.chooseLibraryFile ("Basics - 2Chord - Bridge.mid");
    tick();
    auto* row = fileChoice();
    ASSERT_NE (row, nullptr);
    // The invisible menu button covers the whole row.
    EXPECT_EQ (row->menuButton.getBounds(), row->getLocalBounds());

    const auto root = row->menuButton.connector.getMenuChoices();
    const std::vector<std::pair<juce::String, size_t>> expected {
        { "Basics", 29 }, { "Chords", 12 }, { "Classical", 8 }, { "Jazzy", 24 }, { "Modern", 38 }, { "Scales", 16 }
    };
    ASSERT_EQ (root.children.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (root.children[i].text, expected[i].first);
        EXPECT_EQ (root.children[i].children.size(), expected[i].second);
    }

    const auto entries = history().size();
    const auto& scales = root.children.back();
    // Fires the first Scales item. The row then shows that item's own text, so the menu and the
    // row use the same shortened names.
    scales.children.front().action();
    tick();
    EXPECT_TRUE (state.midiPlayer.resource.name.startsWith ("Scales - "));
    EXPECT_EQ (shownName(), scales.children.front().text);
    EXPECT_EQ (history().size(), entries);
}

TEST_F (AreaFixture, TheOverlayCoversTheScreenWhileThePlayerIsOff)
{
    ASSERT_FALSE (state.midiPlayer.active.load());
    ASSERT_TRUE (area->overlaySlot.comp != nullptr);
    // The overlay takes the screen's exact bounds. Its slot empties while the player is active and
    // is filled again once it is off.
    EXPECT_EQ (area->overlaySlot.getBounds(), area->screen.getBounds());

    state.midiPlayer.active = true;
    tick();
    EXPECT_TRUE (area->overlaySlot.comp == nullptr);

    state.midiPlayer.active = false;
    tick();
    EXPECT_TRUE (area->overlaySlot.comp != nullptr);
}

TEST_F (AreaFixture, ThePlayButtonFlipsPlayingWithoutAnUndoStep)
{
    ASSERT_TRUE (state.midiPlayer.playing.load());
    const auto entries = history().size();
    state.midiPlayer.active = true; // no overlay over the button
    tick();

    // Each click flips playing at once, with no tick needed, and neither click adds to the
    // history.
    Kelo::Test::click (area->playButton.toggle.toggle);
    EXPECT_FALSE (state.midiPlayer.playing.load());
    Kelo::Test::click (area->playButton.toggle.toggle);
    EXPECT_TRUE (state.midiPlayer.playing.load());
    EXPECT_EQ (history().size(), entries);
}

TEST_F (AreaFixture, TheLoadDialogAsksForOneMidiFileFromDownloads)
{
    Kelo::Test::FakeDialog dialog;
    Kelo::Test::click (area->loadButton.toggle);
    ASSERT_EQ (dialog.launches, 1);

    EXPECT_EQ (dialog.request.title, "Load MIDI File");
    EXPECT_EQ (dialog.request.flags, 5);
    EXPECT_EQ (dialog.request.patterns, "*.midi;*.mid");
    EXPECT_EQ (dialog.request.start,
               juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Downloads"));
    // The requested title, flags, patterns, start folder and native flag are compared exactly as
    // the panel passes them.
    EXPECT_TRUE (dialog.request.useNativeDialog);

    const auto song = midiFile ("chosen.mid");
    // The chosen file loads like a drop: its full path becomes the resource name, and its name
    // without extension is shown.
    dialog.respond ({ juce::URL (song) });
    tick();
    EXPECT_EQ (state.midiPlayer.resource.name, song.getFullPathName());
    EXPECT_EQ (shownName(), "chosen");
}

TEST_F (AreaFixture, ACancelledDialogChangesNothing)
{
    state.midiPlayer.chooseLibraryFile ("Basics - 2Chord - Bridge.mid");
    Kelo::Test::FakeDialog dialog;
    area->load();
    // An empty answer leaves the library file chosen before the dialog opened.
    dialog.respond ({});
    tick();
    EXPECT_EQ (state.midiPlayer.resource.name, "Basics - 2Chord - Bridge.mid");
}

TEST_F (AreaFixture, ADialogAnsweringAfterThePanelIsGoneDoesNothing)
{
    const auto before = state.midiPlayer.resource.name;
    Kelo::Test::FakeDialog dialog;
    area->load();
    area.reset(); // the editor closed while the dialog was open

    // The answer arrives after the panel is destroyed: the player keeps its library file and
    // nothing is loaded.
    dialog.respond ({ juce::URL (midiFile ("late.mid")) });
    EXPECT_EQ (state.midiPlayer.resource.type, Type::Binary);
    EXPECT_EQ (state.midiPlayer.resource.name, before);
}
