/*
 * Tests MIDI import into a note list, the player state that holds either a user file or a library
 * entry, the choice parameter that picks entries from a registered library group, and the resource
 * type texts. The helpers build MIDI files in memory with juce::MidiFile, write them to the temp
 * folder, and register a private group of seven small files once per process. importNotes turns
 * bytes into a NoteList and leaves the list untouched when it fails. State::loadExternalFile reads
 * a path, imports it, and only on success replaces the resource and the slot. ChoiceParam maps
 * indices and menu items onto library names held in name order.
 */
#include "EngineProbe.h"

#include "core/resources/BinaryRegistry.h"
#include "engine/midiplayer/ChoiceParam.h"
#include "engine/midiplayer/MidiImport.h"
#include "engine/midiplayer/MidiPlayerState.h"
#include "tests/support/MidiFileBytes.h"
#include "tests/support/NotifyCounter.h"

#include <gtest/gtest.h>

#include <map>

using namespace Kelo;
using namespace Kelo::Sequencer;
using namespace Kelo::Sequencer::MidiPlayer;

namespace
{
// Serialises the file to the exact bytes it would have on disk, so the same data can go to
// importNotes or be written out as a file.
juce::MemoryBlock bytesOf (const juce::MidiFile& file)
{
    juce::MemoryOutputStream out;
    file.writeTo (out);
    return out.getMemoryBlock();
}

/** Two tracks at 480 ticks per beat whose last events lie at 6 and 10 beats:
    track 1 (channel 1): 60 velocity 127 for a beat from 0, 62 velocity 64 from 2 to 3,
                         a controller at 6;
    track 2 (channel 5): 64 velocity 100 from 1 to 2, a note-on of 65 with velocity 0 at
                         2.5 (a note-off), 67 from 3 with no note-off, a controller at 10. */
juce::MidiFile twoTracks()
{
    juce::MidiFile file;
    // At 480 ticks per beat, tick 2880 is beat 6 and tick 4800 is beat 10, and these last events
    // decide the bar count.
    file.setTicksPerQuarterNote (480);

    juce::MidiMessageSequence one;
    one.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);
    one.addEvent (juce::MidiMessage::noteOff (1, 60), 480);
    one.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 64), 960);
    one.addEvent (juce::MidiMessage::noteOff (1, 62), 1440);
    one.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 2880);

    juce::MidiMessageSequence two;
    two.addEvent (juce::MidiMessage::noteOn (5, 64, (juce::uint8) 100), 480);
    two.addEvent (juce::MidiMessage::noteOff (5, 64), 960);
    // A note-on with velocity 0 counts as a note-off in MIDI, and 65 has no open note, so it
    // yields no entry; the import test expects four notes, not five.
    two.addEvent (juce::MidiMessage::noteOn (5, 65, (juce::uint8) 0), 1200);
    // 67 is never released, and the import test expects it at beat 3 with length 0.
    two.addEvent (juce::MidiMessage::noteOn (5, 67, (juce::uint8) 90), 1440);
    two.addEvent (juce::MidiMessage::controllerEvent (5, 7, 100), 4800);

    file.addTrack (one);
    file.addTrack (two);
    return file;
}

// The division is written big-endian into the header's last two bytes, and the track holds only an
// end-of-track meta event, so only the division differs from a readable file.
juce::MemoryBlock headerOnly (uint16_t division)
{
    // "MThd", length 6, format 1, one track, the division; then an empty track.
    const uint8_t bytes[] = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, (uint8_t) (division >> 8), (uint8_t) division,
                              'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0 };
    return juce::MemoryBlock (bytes, sizeof (bytes));
}

// Throws instead of returning null, so a test whose slot holds another modifier fails with a
// message rather than dereferencing null.
const Modifiers::NoteList& notesOf (const State& s)
{
    auto* list = dynamic_cast<const Modifiers::NoteList*> (s.slot.clip.mod.get());
    if (list == nullptr)
        throw std::runtime_error ("the slot holds no note list");
    return *list;
}

/** A private library group of small files, registered once per process. */
const juce::String testLibrary = "MidiPlayerTestLibrary";

void registerTestLibrary()
{
    // A function-local static is initialised once, even across threads, so repeated calls from
    // several tests register the group only once.
    static const bool done = [] {
        // Static so the captureless callback below can reach them, and so they outlive this
        // initialiser.
        static std::vector<juce::MemoryBlock> blocks;
        // Given out of name order on purpose; the choice tests expect them back sorted, with
        // "Modern" at index 5.
        static const char* names[] = { "Basics - 2Chord - Bridge.mid", "Basics - 3Chord - Dawn.mid", "Chords - 3 Notes - Major.mid",
                                       "Modern - 4Chord- Mars Ascending.mid", "Classical - 4Chord - Canon.mid",
                                       "Jazzy - 2Chord - Blue.mid", "Scales - Pentatonic - C.mid" };
        static const char* ids[] = { "a", "b", "c", "d", "e", "f", "g" };

        for (int i = 0; i < 7; ++i)
        {
            juce::MidiFile f;
            // Each file holds one beat-long note 60+i at 96 ticks per beat, which imports as a
            // single 4/4 bar and a 4-beat slot.
            f.setTicksPerQuarterNote (96);
            juce::MidiMessageSequence seq;
            seq.addEvent (juce::MidiMessage::noteOn (1, 60 + i, (juce::uint8) 100), 0);
            seq.addEvent (juce::MidiMessage::noteOff (1, 60 + i), 96);
            f.addTrack (seq);
            blocks.push_back (bytesOf (f));
        }

        Binaries::registerGroup (ids, names, 7, [] (const char* id, int& size) -> const char* {
            // Maps the one-letter ids onto block indices, "a" to 0 through "g" to 6, and reports
            // the size through the reference.
            const int i = id[0] - 'a';
            size = (int) blocks[(size_t) i].getSize();
            return static_cast<const char*> (blocks[(size_t) i].getData());
        }, testLibrary);
        return true;
    }();
    (void) done;
}

juce::File writeFile (const juce::String& name, const juce::MemoryBlock& bytes)
{
    // Files land in the system temp folder and replace any earlier file of the same name, so cases
    // that reuse a name overwrite it.
    auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name);
    f.replaceWithData (bytes.getData(), bytes.getSize());
    return f;
}
} // namespace

TEST (MidiImport, NotesOfAllTracksOnChannelOneWithBarsUpToTheLastEvent)
{
    const auto bytes = bytesOf (twoTracks());
    Modifiers::NoteList list;
    ASSERT_TRUE (importNotes (bytes.getData(), bytes.getSize(), list).wasOk());

    // 6 and 10 beats: three 4/4 bars.
    ASSERT_EQ (list.time.bars.size(), 3u);
    // 6 and 10 beats round up to three bars: 3 × 4 = 12 beats.
    EXPECT_EQ (list.time.getLength(), 12.0);

    // Notes from both tracks are merged. 65 is absent because its only event is a velocity-0
    // note-on, and 67 keeps length 0 because it has no note-off.
    Check::expectNotes (list.events, { { 0.0, 1.0, 60 }, { 2.0, 1.0, 62 }, { 1.0, 1.0, 64 }, { 3.0, 0.0, 67 } });
    for (const auto& e : list.events)
    {
        // Track two was written on channel 5, yet every imported note ends up on channel 1.
        EXPECT_EQ (e.event.channel, 1);
        EXPECT_TRUE (e.enabled);
        EXPECT_EQ (e.event.chance, 1.0f);
    }
    // Velocities are scaled by 127: 127 gives 1.0 and 64 gives about 0.504.
    EXPECT_EQ (list.events[0].event.velocity, 1.0f);
    EXPECT_EQ (list.events[1].event.velocity, 64.0f / 127.0f);
}

TEST (MidiImport, NoteOnAgainBeforeItsNoteOffEndsTheFirst)
{
    juce::MidiFile file;
    // 100 ticks per beat, so tick 150 is beat 1.5 and tick 400 is beat 4.
    file.setTicksPerQuarterNote (100);
    juce::MidiMessageSequence seq;
    seq.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 100), 0);
    seq.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 100), 150);
    seq.addEvent (juce::MidiMessage::noteOn (4, 60, (juce::uint8) 100), 160); // another channel
    seq.addEvent (juce::MidiMessage::noteOff (3, 60), 400);
    seq.addEvent (juce::MidiMessage::noteOff (4, 60), 200);
    // Sorting puts the channel-4 note-off at 200 ahead of the channel-3 note-off at 400, so the
    // track is written in time order.
    seq.sort();
    file.addTrack (seq);

    const auto bytes = bytesOf (file);
    Modifiers::NoteList list;
    ASSERT_TRUE (importNotes (bytes.getData(), bytes.getSize(), list).wasOk());
    // On channel 3, the repeated note-on at 1.5 closes the first note (length 1.5) and opens a
    // second, which the note-off at 4 ends (length 2.5). The channel-4 note at 1.6 pairs with its
    // own note-off at 2.0 (length 0.4), so notes are paired per channel as well as per note.
    Check::expectNotes (list.events, { { 0.0, 1.5, 60 }, { 1.5, 2.5, 60 }, { 1.6, 0.4, 60 } });
}

TEST (MidiImport, RefusesWhatIsNoUsableMidiFileAndLeavesTheListAlone)
{
    juce::MidiFile smpte = twoTracks();
    // SMPTE timing measures in frames rather than ticks per beat, and the test expects such a file
    // to be refused.
    smpte.setSmpteTimeFormat (25, 40);
    juce::MidiFile noTracks;
    noTracks.setTicksPerQuarterNote (96);
    juce::MidiFile tooLong;
    // At 1 tick per beat the controller sits at beat 70000, which the case list names as beyond
    // the longest song.
    tooLong.setTicksPerQuarterNote (1);
    juce::MidiMessageSequence far;
    far.addEvent (juce::MidiMessage::controllerEvent (1, 7, 1), 70000.0);
    tooLong.addTrack (far);

    // Keyed by a name, so a failing expectation reports which input it was.
    const std::map<std::string, juce::MemoryBlock> cases = {
        { "no bytes", {} },
        { "text", juce::MemoryBlock ("hello, world", 12) },
        { "cut short", [] {
              auto b = bytesOf (twoTracks());
              // Dropping the last 5 bytes cuts the second track off inside its data.
              b.setSize (b.getSize() - 5);
              return b;
          }() },
        { "SMPTE time", bytesOf (smpte) },
        { "division 0", headerOnly (0) },
        { "no tracks", bytesOf (noTracks) },
        { "beyond the longest song", bytesOf (tooLong) },
        { "larger than any MIDI file", juce::MemoryBlock (maxFileBytes + 1, true) },
        // A data byte above 127 would index the pairing table past its end and enter the list.
        { "a note-on whose note is above 127", Kelo::Test::noteAbove127File() },
        { "a note-on whose velocity is above 127", Kelo::Test::midiFileOfEvents ({ 0x00, 0x90, 60, 0x80 }) },
        { "a chord with one note-on above 127", Kelo::Test::chordWithDamagedNoteFile() },
        { "a chord with one note-off above 127", [] {
              auto events = Kelo::Test::chordEvents();
              events.insert (events.end(), { 0x00, 0x8F, 0xFF, 0x00 });
              return Kelo::Test::midiFileOfEvents (events);
          }() },
    };

    for (const auto& [name, bytes] : cases)
    {
        Modifiers::NoteList list;
        // The list already holds one entry on note 99 and a fresh list's single bar, so any write
        // by a failed import shows up in the counts checked below.
        list.events.push_back (Check::entry (0.0, 1.0, 99));
        EXPECT_TRUE (importNotes (bytes.getData(), bytes.getSize(), list).failed()) << name;
        ASSERT_EQ (list.events.size(), 1u) << name;
        EXPECT_EQ (list.time.bars.size(), 1u) << name;
    }
}

TEST (MidiPlayerState, UserFileIsPlayedAsALoopingSlot)
{
    State player;
    // Counts the broadcaster's notifications; one successful load must send exactly one.
    Kelo::Test::NotifyCounter notified (player.broadcaster);

    // The upper-case extension must still be accepted.
    const auto file = writeFile ("Song Of Mine.MID", bytesOf (twoTracks()));
    ASSERT_TRUE (player.loadExternalFile (file.getFullPathName()).wasOk());

    EXPECT_EQ (notified.count, 1);
    // A user file is kept as SharedBinary under the "External File" group, named by its full path,
    // with the file's bytes held in data.
    EXPECT_EQ (player.resource.type, Resources::Type::SharedBinary);
    EXPECT_EQ (player.resource.group, "External File");
    EXPECT_EQ (player.resource.name, file.getFullPathName());
    ASSERT_NE (player.resource.data, nullptr);
    EXPECT_EQ (player.resource.data->getSize(), (size_t) file.getSize());
    // The import's three 4/4 bars give 12 beats.
    EXPECT_EQ (player.slot.length, 12.0);
    EXPECT_TRUE (player.slot.looping);
    EXPECT_EQ (player.slot.cache.events.size(), 4u);
    // Unlike library entries, which carry the file name (see the index test), a user file leaves
    // the note list unnamed.
    EXPECT_TRUE (notesOf (player).name.isEmpty());

    ChoiceParam choice (player, testLibrary);
    // The title drops the extension, and the index reads 0 because the file is not in the library.
    EXPECT_EQ (choice.getCurrentText(), "Song Of Mine");
    EXPECT_EQ (choice.get(), 0);
}

TEST (MidiPlayerState, OnlyMidiFilesThatReadAreTakenAndARefusalChangesNothing)
{
    const auto good = bytesOf (twoTracks());
    struct Case
    {
        juce::String name;
        juce::MemoryBlock bytes;
        bool taken;
    };
    // The extension check ignores case and takes only ".mid" and ".midi", and a bare "mid" with no
    // dot is refused. "m.mid" is the undamaged chord that "l.mid" damages.
    const std::vector<Case> cases = {
        { "a.mid", good, true },
        { "b.MID", good, true },
        { "c.midi", good, true },
        { "d.MiDi", good, true },
        { "e.txt", good, false },
        { "f.midx", good, false },
        { "g.smid", good, false },
        { "mid", good, false },
        { "h.mid", juce::MemoryBlock ("not a midi file", 15), false },
        { "i.mid", juce::MemoryBlock(), false },
        { "j.mid", headerOnly (0), false },
        { "k.mid", Kelo::Test::noteAbove127File(), false },
        { "l.mid", Kelo::Test::chordWithDamagedNoteFile(), false },
        { "m.mid", Kelo::Test::midiFileOfEvents (Kelo::Test::chordEvents()), true },
    };

    for (const auto& c : cases)
    {
        // Each case starts from a state that already holds a good file, so a refusal can be
        // checked against it.
        State player;
        player.loadExternalFile (writeFile ("before.mid", good).getFullPathName());
        const auto before = player.resource.name;
        // Compared by address: a refusal must not even replace the note list object with an equal
        // one.
        const auto* notesBefore = player.slot.clip.mod.get();

        const auto result = player.loadExternalFile (writeFile (c.name, c.bytes).getFullPathName());
        EXPECT_EQ (result.wasOk(), c.taken) << c.name;
        if (! c.taken)
        {
            EXPECT_FALSE (result.getErrorMessage().isEmpty()) << c.name;
            EXPECT_EQ (player.resource.name, before) << c.name;
            EXPECT_EQ (player.slot.clip.mod.get(), notesBefore) << c.name;
        }
    }
}

TEST (MidiPlayerState, FoldersMissingAndHugeFilesAreRefused)
{
    State player;
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("folder.mid");
    folder.createDirectory();
    // One byte past maxFileBytes, all zeros.
    const auto huge = writeFile ("huge.mid", juce::MemoryBlock (maxFileBytes + 1, true));

    // A folder named like a MIDI file, a file that does not exist, an oversized file, a relative
    // path and an empty path.
    for (const auto& path : { folder.getFullPathName(), folder.getChildFile ("missing.mid").getFullPathName(),
                              huge.getFullPathName(), juce::String ("relative.mid"), juce::String() })
    {
        EXPECT_TRUE (player.loadExternalFile (path).failed()) << path;
        // Nothing was ever loaded into this state, so the type must stay None after each refusal.
        EXPECT_EQ (player.resource.type, Resources::Type::None) << path;
    }
}

TEST (MidiPlayerState, StoredUserFileThatNoLongerReadsGivesAnEmptyListButKeepsTheChoice)
{
    State player;
    ASSERT_TRUE (player.loadExternalFile (writeFile ("ok.mid", bytesOf (twoTracks())).getFullPathName()).wasOk());
    // Replacing the stored bytes with text makes the next reload fail to import. The choice stays,
    // while the note list and the rendered cache come back empty.
    player.resource.data = std::make_shared<juce::MemoryBlock> ("garbage", 7);
    player.reloadNotes();
    EXPECT_EQ (player.resource.type, Resources::Type::SharedBinary);
    EXPECT_TRUE (notesOf (player).events.empty());
    EXPECT_TRUE (player.slot.cache.events.empty());
}

TEST (MidiPlayerChoice, IndexChoosesALibraryFileAndWrapsAtBothEnds)
{
    registerTestLibrary();
    State player;
    ChoiceParam choice (player, testLibrary);
    ASSERT_EQ (choice.names.size(), 7u);
    // Names are sorted, so index 5 is the "Modern" entry even though it was registered fourth.
    EXPECT_EQ (choice.names[0], "Basics - 2Chord - Bridge.mid"); // name order

    choice.set (5);
    EXPECT_EQ (player.resource.name, choice.names[5]);
    EXPECT_EQ (player.resource.group, testLibrary);
    // A library entry is stored as Binary, with no data of its own in the resource.
    EXPECT_EQ (player.resource.type, Resources::Type::Binary);
    EXPECT_EQ (player.resource.data, nullptr);
    EXPECT_EQ (choice.get(), 5);
    EXPECT_EQ (notesOf (player).name, choice.names[5]);
    ASSERT_EQ (notesOf (player).events.size(), 1u);
    // One beat-long note inside one 4/4 bar gives a 4-beat slot.
    EXPECT_EQ (player.slot.length, 4.0);

    // With seven names, set wraps at both ends: 7 gives 0 and -1 gives 6.
    choice.set (7);
    EXPECT_EQ (choice.get(), 0);
    choice.set (-1);
    EXPECT_EQ (choice.get(), 6);
    choice.setIndex (2);
    EXPECT_EQ (choice.get(), 2);

    // A name the library no longer holds (an old state): no notes, the index reads 0.
    player.chooseLibraryFile ("Basics - Gone.mid", testLibrary);
    EXPECT_EQ (choice.get(), 0);
    EXPECT_TRUE (notesOf (player).events.empty());
}

TEST (MidiPlayerChoice, ShowsTheTitleOfTheChosenFile)
{
    struct Case
    {
        Resources::Type type;
        juce::String name;
        juce::String shown;
    };
    // As the cases show, library names lose the text up to the first " - " and the extension, but
    // "Trailing - " is kept because nothing follows it. User file paths lose their folders under
    // either separator and everything from the first dot, so "My Song.v2.mid" shows "My Song", and
    // "Set - Intro" also drops its category. None shows nothing.
    const std::vector<Case> cases = {
        { Resources::Type::Binary, "Basics - 2Chord - Bridge.mid", "2Chord - Bridge" },
        { Resources::Type::Binary, "Modern - 4Chord- Mars Ascending.mid", "4Chord- Mars Ascending" },
        { Resources::Type::Binary, "Plain.mid", "Plain" },
        { Resources::Type::Binary, "Trailing - .mid", "Trailing - " },
        { Resources::Type::SharedBinary, "/music/sets/My Song.v2.mid", "My Song" },
        { Resources::Type::SharedBinary, "C:\\Music\\Set - Intro.mid", "Intro" },
        { Resources::Type::None, "", "" },
    };

    State player;
    // A single state and choice serve every case, so getCurrentText must reflect resource fields
    // changed directly, without any reload.
    ChoiceParam choice (player, testLibrary);
    for (const auto& c : cases)
    {
        player.resource.type = c.type;
        player.resource.name = c.name;
        EXPECT_EQ (choice.getCurrentText(), c.shown) << c.name;
    }
}

TEST (MidiPlayerChoice, MenuHasOneSubmenuPerCategoryInTextOrder)
{
    registerTestLibrary();
    State player;
    ChoiceParam choice (player, testLibrary);
    // The menu groups entries by the text before " - ", one submenu per category, sorted by text,
    // with each item showing its title.
    const auto menu = choice.getMenuChoices();

    std::vector<juce::String> categories;
    for (const auto& sub : menu.children)
        categories.push_back (sub.text);
    EXPECT_EQ (categories, (std::vector<juce::String> { "Basics", "Chords", "Classical", "Jazzy", "Modern", "Scales" }));

    ASSERT_EQ (menu.children[0].children.size(), 2u);
    EXPECT_EQ (menu.children[0].children[1].text, "3Chord - Dawn");
    EXPECT_EQ (menu.children[4].children[0].text, "4Chord- Mars Ascending");

    // Running an item's action chooses that file, and isSelected then follows the current
    // resource.
    menu.children[4].children[0].action();
    EXPECT_EQ (player.resource.name, "Modern - 4Chord- Mars Ascending.mid");
    EXPECT_TRUE (menu.children[4].children[0].isSelected());
    EXPECT_FALSE (menu.children[0].children[0].isSelected());
}

TEST (MidiPlayerChoice, EmptyLibraryGivesAnEmptyChoice)
{
    State player;
    // No group of this name is registered, so there are no names.
    ChoiceParam choice (player, "NoSuchLibrary");
    EXPECT_TRUE (choice.names.empty());
    choice.set (0);
    choice.set (3);
    // Neither the index setters nor the host-facing setter may choose anything from an empty list.
    choice.setValueNotifyingHost (1.0f);
    EXPECT_EQ (player.resource.type, Resources::Type::None);
    EXPECT_EQ (choice.get(), 0);
    EXPECT_TRUE (choice.getMenuChoices().children.empty());
    EXPECT_TRUE (choice.getCurrentText().isEmpty());
}

TEST (MidiPlayerResource, TypeTextsRoundTripAndUnknownTextsAreRefused)
{
    // Every type must survive a trip through its text and back.
    for (auto type : { Resources::Type::None, Resources::Type::Binary, Resources::Type::SharedBinary })
    {
        auto read = Resources::Type::None;
        EXPECT_TRUE (Resources::fromText (Resources::toText (type), read));
        EXPECT_EQ (read, type);
    }

    EXPECT_EQ (Resources::toText (Resources::Type::SharedBinary), "SharedBinary");
    auto kept = Resources::Type::Binary;
    // fromText is case-sensitive and refuses "" too, leaving its target unchanged on refusal.
    EXPECT_FALSE (Resources::fromText ("binary", kept));
    EXPECT_FALSE (Resources::fromText ("", kept));
    EXPECT_EQ (kept, Resources::Type::Binary);
}
