/*
 * Tests how presets are written to and read back from JSON files. It covers the exact bytes of a
 * save, the name taken from the file, a version gate that compares part by part, an exact product
 * check, and a long list of bad files that must leave the preset untouched and broadcast nothing.
 * Other tests cover failed saves that keep both the old file and the preset's state, the list
 * refresh a save posts to the message loop, and rollback when a load throws partway. The fixture
 * supplies the preset folders and one ArpPreset; countNotifications counts afterLoad broadcasts
 * during an action.
 */
#include "frame/presets/PresetList.h"
#include "frame/presets/Validation.h"
#include "tests/frame/presets/PresetTestSupport.h"
#include "tests/support/MessageLoop.h"

#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <regex>

using namespace Kelo;
namespace Fx = Kelo::TestPresets;
using Fx::ArpPreset;
using Fx::SoundPreset;

namespace
{
struct PresetFileTest : Fx::PresetFolders
{
    // Path of a file in the preset's user folder.
    juce::File userFile (const juce::String& fileName) const { return preset.getUserFolder().getChildFile (fileName); }

    /** Everything the preset holds, host-only keys included. */
    nlohmann::json everything() { return preset.toJson ({ 1, 2 }); }

    ArpPreset preset;
};

// Returns how many times b calls the listener while action runs.
int countNotifications (Events::Broadcaster& b, const std::function<void()>& action)
{
    int count = 0;
    Events::Listener l;
    l.callback = CallbackFunc ([&count] { ++count; });
    b.add (l);
    action();
    return count;
}
} // namespace

TEST_F (PresetFileTest, FreshPresetIsSavedByteExactAndTakesTheFileName)
{
    const auto file = userFile ("Bass Line.json");
    ASSERT_TRUE (preset.save (juce::URL (file))); // the URL escapes the blank as %20
    EXPECT_EQ (preset.name, "Bass Line");

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const std::string text (static_cast<const char*> (bytes.getData()), bytes.getSize());

    // Day and hour without padding, month as three letters, for example "3 Dec 2024 0:05:07".
    EXPECT_TRUE (std::regex_match (preset.id.toStdString(), std::regex (R"([1-9]\d? [A-Z][a-z]{2} \d{4} \d{1,2}:\d\d:\d\d)")))
        << preset.id;

    // Indent 4, sorted keys, the name the preset had before the save, one zero byte, no newline.
    const std::string expected = "{\n"
                                 "    \"Pattern\": \"x..x\",\n"
                                 "    \"Tempo\": 120,\n"
                                 "    \"dirty\": false,\n"
                                 "    \"id\": \"" + preset.id.toStdString() + "\",\n"
                                 "    \"name\": \"Init\",\n"
                                 "    \"product\": \"Orvex-arp\",\n"
                                 "    \"version\": \"1.0.3\"\n"
                                 "}";
    // The file ends in a single zero byte after the closing brace.
    EXPECT_EQ (text, expected + std::string (1, '\0'));
}

TEST_F (PresetFileTest, SaveIdGivesDayAndHourUnpadded)
{
    // juce::Time months count from 0, so month 0 is January and month 11 is December. Day and hour
    // are unpadded; minutes and seconds are padded to two digits.
    EXPECT_EQ (Presets::Base::makeSaveId (juce::Time (2023, 0, 19, 10, 42, 48)), "19 Jan 2023 10:42:48");
    EXPECT_EQ (Presets::Base::makeSaveId (juce::Time (2024, 11, 3, 0, 5, 7)), "3 Dec 2024 0:05:07");
}

TEST_F (PresetFileTest, SavedPresetLoadsBackIdenticalAndKeepsItsOwnVersion)
{
    preset.tempo = 97;
    // A two-byte UTF-8 sequence in the pattern, to check that non-ASCII text survives the round
    // trip.
    preset.pattern = juce::CharPointer_UTF8 ("x.\xc3\xa9x");
    preset.dirty = true;
    const auto file = userFile ("My.Song.json");
    ASSERT_TRUE (preset.save (juce::URL (file)));
    // Only the final ".json" is dropped, so the inner dot stays in the name.
    EXPECT_EQ (preset.name, "My.Song"); // the name a later load of the file gives
    const auto saved = preset.toJson ({ 0, 0 });

    ArpPreset other;
    ASSERT_FALSE (other.loadFromFile (file).is_null());
    EXPECT_EQ (other.toJson ({ 0, 0 }), saved);

    // A preset of an older (accepted) format keeps its version through a load and a save.
    const auto old = write (userFile ("Old.json"), Fx::presetText ("Orvex-arp", "0.7.3"));
    ASSERT_FALSE (other.loadFromFile (old).is_null());
    ASSERT_TRUE (other.save (juce::URL (userFile ("Resaved.json"))));
    EXPECT_EQ (Json::getString (Json::readFile (userFile ("Resaved.json")), "version"), "0.7.3");
}

TEST_F (PresetFileTest, LoadingAFileNamesThePresetAfterTheFile)
{
    // The file's own "name" key is ignored: the name comes from the file, while Tempo and version
    // are read.
    const auto file = write (userFile ("Arp One.json"), Fx::presetText ("Orvex-arp", "0.6.0", ", \"name\": \"Other\", \"Tempo\": 88"));
    ASSERT_FALSE (preset.loadFromFile (file).is_null());
    EXPECT_EQ (preset.name, "Arp One");
    EXPECT_EQ (preset.tempo, 88);
    EXPECT_EQ (preset.version, (Version { 0, 6, 0 }));
}

TEST_F (PresetFileTest, BadFilesAreRefusedAndChangeNothing)
{
    const auto folder = preset.getUserFolder();
    folder.createDirectory();

    struct Case
    {
        const char* what;
        std::function<juce::File()> make;
    };

    // A body that would change Tempo and Pattern, so any partial load would show up in
    // everything().
    const std::string body = ", \"Tempo\": 1, \"Pattern\": \"bad\"";
    // Covers refusals by content, by extension (including capital letters), by file kind (folder,
    // FIFO, missing, no path) and by size.
    const std::vector<Case> cases {
        { "other product", [&] { return write (folder.getChildFile ("a.json"), Fx::presetText ("Orvex-arp Sounds", "1.0.0", body)); } },
        { "older version", [&] { return write (folder.getChildFile ("b.json"), Fx::presetText ("Orvex-arp", "0.5.2", body)); } },
        { "no version", [&] { return write (folder.getChildFile ("c.json"), "{\"product\": \"Orvex-arp\", \"Tempo\": 1}"); } },
        { "version as a number", [&] { return write (folder.getChildFile ("d.json"), "{\"product\": \"Orvex-arp\", \"version\": 2, \"Tempo\": 1}"); } },
        { "product as an array", [&] { return write (folder.getChildFile ("e.json"), "{\"product\": [\"Orvex-arp\"], \"version\": \"1.0.0\"}"); } },
        { "truncated", [&] { return write (folder.getChildFile ("f.json"), Fx::presetText ("Orvex-arp", "1.0.0", body).substr (0, 60)); } },
        { "an array", [&] { return write (folder.getChildFile ("g.json"), "[1, 2, 3]"); } },
        { "empty", [&] { return write (folder.getChildFile ("h.json"), ""); } },
        { "binary junk", [&] { return write (folder.getChildFile ("i.json"), std::string ("\x89PNG\r\n\x1a\n\0\0\xff", 11)); } },
        { "extension in capitals", [&] { return write (folder.getChildFile ("j.JSON"), Fx::presetText ("Orvex-arp", "1.0.0", body)); } },
        { "other extension", [&] { return write (folder.getChildFile ("k.txt"), Fx::presetText ("Orvex-arp", "1.0.0", body)); } },
        { "a folder", [&] { auto f = folder.getChildFile ("l.json"); f.createDirectory(); return f; } },
        { "missing", [&] { return folder.getChildFile ("m.json"); } },
        { "no path", [&] { return juce::File(); } },
        { "a pipe", [&] { auto f = folder.getChildFile ("n.json"); mkfifo (f.getFullPathName().toRawUTF8(), 0600); return f; } },
        { "valid but beyond the size cap",
          [&] {
              // The padding alone equals the cap, so the file is over it even though its JSON is
              // valid.
              const std::string padding ((size_t) Presets::maxPresetFileBytes, 'x');
              return write (folder.getChildFile ("o.json"),
                            Fx::presetText ("Orvex-arp", "1.0.0", body + ", \"pad\": \"" + padding + "\""));
          } },
    };

    // Checks that a refused file's name never replaces this one.
    preset.name = "Mine";
    const auto before = everything();

    for (const auto& c : cases)
    {
        const auto file = c.make();
        int loads = 0;
        nlohmann::json result;
        loads = countNotifications (preset.afterLoad, [&] { result = preset.loadFromFile (file); });

        EXPECT_TRUE (result.is_null()) << c.what;
        EXPECT_EQ (loads, 0) << c.what;
        EXPECT_EQ (everything(), before) << c.what;
        EXPECT_EQ (preset.name, "Mine") << c.what;
        // isValidFile must agree with the refusal for every case.
        EXPECT_FALSE (preset.isValidFile (file)) << c.what;
    }
}

TEST_F (PresetFileTest, VersionGateComparesPartByPartOnEveryPath)
{
    struct Case
    {
        const char* stored; // nullptr: no "version" key
        bool loads;
    };

    const Case cases[] = {
        { "0.5.2", false },
        { "0.5.3", true },
        { "0.10.0", true }, // 10 > 5, not "1" < "5"
        { "0.4.99", false },
        { nullptr, false }, // reads as 0.0.0
    };

    for (const auto& c : cases)
    {
        ArpPreset p;
        // There is no product key; loadFromJson is expected to gate on version only.
        nlohmann::json json { { "Tempo", 60 }, { "Current", 5 }, { "name", "Loaded" } };
        if (c.stored != nullptr)
            json["version"] = c.stored;

        const auto before = p.toJson ({ 1, 2 });
        // Exactly one afterLoad broadcast for each case, whether or not the gate lets the values
        // in.
        const int loads = countNotifications (p.afterLoad, [&] { p.loadFromJson (json, { 1, 2 }); });

        EXPECT_EQ (loads, 1) << (c.stored ? c.stored : "none"); // also when the gate stops the pass
        if (c.loads)
        {
            EXPECT_EQ (p.tempo, 60);
            EXPECT_EQ (p.current, 5);
            // A loaded preset takes on the stored version.
            EXPECT_EQ (p.version.toString(), c.stored);
        }
        else
        {
            EXPECT_EQ (p.toJson ({ 1, 2 }), before) << (c.stored ? c.stored : "none");
        }
    }
}

TEST_F (PresetFileTest, ValidateNeedsTextVersionAndExactProduct)
{
    const SoundPreset sound;
    struct Case
    {
        nlohmann::json json;
        bool arp, sound;
    };

    // Each row gives the expected validate result for the arp kind and then the sound kind.
    // Product names must match exactly, and the version must be a string.
    const Case cases[] = {
        { { { "version", "0.5.3" }, { "product", "Orvex-arp" } }, true, false },
        { { { "version", "0.0.1" }, { "product", "Orvex-arp Sounds" } }, false, true },
        { { { "version", "0.0.1" }, { "product", "orvex-arp sounds" } }, false, false }, // letter case counts
        { { { "version", "2.0.0" } }, false, false },
        { { { "product", "Orvex-arp" } }, false, false },
        { { { "version", nullptr }, { "product", "Orvex-arp" } }, false, false },
        { nlohmann::json::array ({ "version", "product" }), false, false },
        { nlohmann::json(), false, false },
        { "1.0.0", false, false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (preset.validate (c.json), c.arp) << c.json.dump();
        EXPECT_EQ (sound.validate (c.json), c.sound) << c.json.dump();
    }
}

TEST_F (PresetFileTest, EmptyOrNonObjectJsonLoadsNothing)
{
    const auto before = everything();
    // An empty object is refused just like null, arrays and a bare string.
    for (const auto& json : { nlohmann::json(), nlohmann::json::object(), nlohmann::json::array(), nlohmann::json::array ({ 1 }),
                              nlohmann::json ("1.0.0") })
    {
        const int loads = countNotifications (preset.afterLoad, [&] { preset.loadFromJson (json, { 0, 0 }); });
        EXPECT_EQ (loads, 0) << json.dump();
        EXPECT_EQ (everything(), before) << json.dump();
    }
}

TEST_F (PresetFileTest, ValidityIsAskedAgainWhenTheFileChangesAndPerKind)
{
    // Refused while broken; the check must not stay cached after the file changes.
    const auto file = write (userFile ("Later.json"), "{ broken");
    EXPECT_FALSE (preset.isValidFile (file));
    EXPECT_TRUE (preset.loadFromFile (file).is_null());

    // Saved valid since: accepted now, not refused for the rest of the process.
    ArpPreset other;
    // The same path is saved valid by another instance.
    ASSERT_TRUE (other.save (juce::URL (file)));
    EXPECT_TRUE (preset.isValidFile (file));
    EXPECT_FALSE (preset.loadFromFile (file).is_null());

    // Valid for one kind, so not for the other, whichever asks first.
    SoundPreset sound;
    // A file valid for the arp kind is refused by the sound kind.
    EXPECT_FALSE (sound.isValidFile (file));
    EXPECT_TRUE (sound.loadFromFile (file).is_null());

    const auto soundFile = sound.getUserFolder().getChildFile ("Pad.json");
    ASSERT_TRUE (sound.save (juce::URL (soundFile)));
    EXPECT_TRUE (sound.isValidFile (soundFile));
    EXPECT_FALSE (preset.isValidFile (soundFile));

    // And a valid file broken since is refused again.
    write (file, "[]");
    EXPECT_FALSE (preset.isValidFile (file));
}

TEST_F (PresetFileTest, FailedSaveKeepsTheOldFileAndThePresetAndSaysSo)
{
    // A name near the system's limit: the file exists, but the temporary file written beside
    // it cannot, so the write fails whatever the user's rights.
    const auto longName = juce::String::repeatedString ("n", 245);
    const auto file = write (userFile (longName + ".json"), "old content");
    preset.name = "Before";
    preset.id = "1 Jan 2020 1:00:00";
    const auto before = everything();

    EXPECT_FALSE (preset.save (juce::URL (file)));
    EXPECT_EQ (file.loadFileAsString(), "old content");
    EXPECT_EQ (everything(), before);

    // A folder in the file's place, and a URL that is no local file, are refused the same way.
    EXPECT_FALSE (preset.save (juce::URL (preset.getUserFolder())));
    // A URL that is not a local file also fails the save.
    EXPECT_FALSE (preset.save (juce::URL ("https://example.invalid/preset.json")));
    EXPECT_EQ (everything(), before);
}

TEST_F (PresetFileTest, APresetTheLoadWouldRefuseIsNotSavedAndTheOldFileStays)
{
    const auto file = write (userFile ("Big.json"), Fx::presetText ("Orvex-arp", "1.0.0", ", \"Tempo\": 60"));
    preset.name = "Before";
    preset.id = "1 Jan 2020 1:00:00";

    // As a file this is past the size cap of every load.
    preset.pattern = juce::String::repeatedString ("x", (int) Presets::maxPresetFileBytes);
    const auto before = everything();
    EXPECT_FALSE (preset.save (juce::URL (file)));
    EXPECT_EQ (everything(), before);

    ArpPreset reader;
    ASSERT_FALSE (reader.loadFromFile (file).is_null()) << "the old file was replaced";
    EXPECT_EQ (reader.tempo, 60);

    // Just inside the cap it saves, and loads back.
    preset.pattern = juce::String::repeatedString ("x", (int) Presets::maxPresetFileBytes - 1000);
    ASSERT_TRUE (preset.save (juce::URL (file)));
    ASSERT_FALSE (reader.loadFromFile (file).is_null());
    EXPECT_EQ (reader.pattern, preset.pattern);
}

TEST_F (PresetFileTest, SaveRefreshesTheListLaterAndSkipsAClosedInstance)
{
    auto alive = std::make_unique<ArpPreset>();
    EXPECT_TRUE (alive->getList().getEntries().empty());
    ASSERT_TRUE (alive->save (juce::URL (userFile ("First.json"))));
    EXPECT_TRUE (alive->getList().getEntries().empty()); // posted, not yet run
    // Runs the message loop until the posted refresh shows the one saved file.
    EXPECT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return alive->getList().getEntries().size() == 1; }));

    // Closed before the posted refresh runs: the refresh must not reach it.
    auto closed = std::make_unique<ArpPreset>();
    closed->getList();
    ASSERT_TRUE (closed->save (juce::URL (userFile ("Second.json"))));
    closed.reset();
    // Runs the refresh posted for the destroyed instance; the test relies on it not reaching that
    // instance.
    ASSERT_TRUE (Kelo::Test::dispatchPendingMessages());

    // The refresh for the closed instance has not updated alive's list, which still shows one
    // entry.
    EXPECT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return alive->getList().getEntries().size() == 1; }));
    // An explicit refresh finds both saved files.
    alive->refreshList();
    EXPECT_EQ (alive->getList().getEntries().size(), 2u);
}

namespace
{
/** Throws part way through loading, after it has changed a field. */
struct ThrowingPreset : ArpPreset
{
    // Throws only after the base reflect has run, so the load has already written fields when it
    // fails.
    void reflect (Reflector& r) override
    {
        ArpPreset::reflect (r);
        if (r.isLoading() && failNext)
        {
            failNext = false;
            throw std::runtime_error ("damaged body");
        }
    }
    bool failNext = false;
};
} // namespace

TEST_F (PresetFileTest, PassThatThrowsPutsTheStateBack)
{
    ThrowingPreset p;
    p.tempo = 140;
    const auto before = p.toJson ({ 1, 3 });
    p.failNext = true;
    // Tempo 1 would overwrite 140 if the failed pass were not undone.
    p.loadFromJson ({ { "version", "1.0.0" }, { "Tempo", 1 }, { "Current", 3 }, { "name", "Half" } }, { 1, 3 });
    EXPECT_EQ (p.toJson ({ 1, 3 }), before);
    EXPECT_EQ (p.tempo, 140);
}
