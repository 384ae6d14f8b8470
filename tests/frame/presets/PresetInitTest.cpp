/*
 * Tests factory preset installation and the first initialisation of a preset kind. Each test
 * builds a zip archive in memory, registers it as an embedded resource and points a preset kind's
 * source at it; each test uses its own FreshArp type, so each sees its own once-per-type first
 * initialisation. The PresetFolders fixture redirects the documents, application-data and desktop
 * folders under a temporary root, so every folder these tests touch lies inside it and is removed
 * on tear-down. The tests expect install to replace the factory folder with the archive's tree and
 * to write nothing when the folder already matches it. Install must also refuse entries that would
 * leave the folder, keep the old folder whole when unpacking fails, and stand aside when a
 * developer folder exists.
 */
#include "core/resources/DevMode.h"
#include "frame/presets/Initializer.h"
#include "frame/presets/PresetList.h"
#include "tests/frame/presets/PresetTestSupport.h"

#include <functional>
#include <vector>

using namespace Kelo;
namespace Fx = Kelo::TestPresets;
using Fx::ArchiveEntry;
using Fx::FreshArp;

namespace
{
/** The files below folder as sorted relative paths. */
juce::StringArray listFiles (const juce::File& folder)
{
    juce::StringArray out;
    // Recursive and files only, so empty folders never appear here; the tests check those with
    // isDirectory instead.
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, true, "*"))
        out.add (f.getRelativePathFrom (folder));
    // Case-sensitive sort (false means case is not ignored), so results compare with literal
    // sorted lists whatever order the filesystem returns.
    out.sort (false);
    return out;
}

std::string arpFile (const char* version = "0.7.3", int tempo = 100)
{
    // The version is newer than ArpPreset's oldest accepted 0.5.3, and the tempo goes in as an
    // extra member so a loaded preset can be recognised by its tempo.
    return Fx::presetText ("Orvex-arp", version, ", \"Tempo\": " + juce::String (tempo));
}

/** Entries beside the folder's name: what an interrupted unpack would leave behind. */
juce::StringArray siblingsOf (const juce::File& folder)
{
    juce::StringArray out;
    // Non-recursive and including folders: any temporary or old copy of the folder left in the
    // parent would show up as an extra name.
    for (const auto& f : folder.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        out.add (f.getFileName());
    out.sort (false);
    return out;
}

// Adds nothing to PresetFolders; TEST_F only needs a fixture name of its own.
struct PresetInitTest : Fx::PresetFolders
{
};
} // namespace

TEST_F (PresetInitTest, FirstInitialisationPerKindSnapshotsInstallsAndLoadsTheDefault)
{
    // WELCOME.json carries tempo 77; seeing 77 afterwards shows that the default preset was
    // loaded.
    const auto source = Fx::registerArchive ("FirstInit.zip", Fx::makeArchive ({
        { "WELCOME.json", arpFile ("0.7.3", 77) },
        { "Basic/One.json", arpFile() },
    }));

    FreshArp<1> first;
    first.source = source;
    // Set before initialise, so the snapshot must show 111, the state from before the default
    // preset overwrote it.
    first.tempo = 111;
    first.initialise();

    const auto factory = first.getFactoryFolder();
    EXPECT_EQ (listFiles (factory), juce::StringArray ({ "Basic/One.json", "WELCOME.json" }));
    EXPECT_TRUE (first.getUserFolder().isDirectory());
    // 77 comes from WELCOME.json, the file getDefaultPresetName names in the factory folder.
    EXPECT_EQ (first.tempo, 77);
    EXPECT_EQ (first.name, "WELCOME");

    // The snapshot is the object before the default preset: named "Init", and it validates.
    const auto& snapshot = first.getInitialState().snapshot;
    EXPECT_EQ (Json::getString (snapshot, "name"), "Init");
    EXPECT_EQ (snapshot["Tempo"], 111);
    EXPECT_TRUE (first.validate (snapshot));

    // A second object of the kind neither snapshots nor installs again; it loads the default.
    Fx::PresetFolders::write (factory.getChildFile ("User Copy.json"), arpFile());
    // Same type as the first object, so first initialisation has already run for it. This object
    // never sets tempo 111, yet its snapshot reads 111: the snapshot belongs to the type, not the
    // object.
    FreshArp<1> second;
    second.source = source;
    second.initialise();
    EXPECT_TRUE (factory.getChildFile ("User Copy.json").existsAsFile());
    EXPECT_EQ (second.tempo, 77);
    EXPECT_EQ (second.getInitialState().snapshot["Tempo"], 111);
}

TEST_F (PresetInitTest, InstallReplacesTheFactoryFolderAndDropsForeignSystemFolders)
{
    FreshArp<2> preset;
    // Besides presets, the archive holds a hidden file, a __MACOSX metadata entry and a bare
    // directory entry.
    preset.source = Fx::registerArchive ("Replace.zip", Fx::makeArchive ({
        { "WELCOME.json", arpFile() },
        { "Bass/Deep.json", arpFile() },
        { "Bass/.DS_Store", "x" },
        { "__MACOSX/Bass/._Deep.json", "x" },
        { "Empty Folder/", "" },
    }));

    const auto factory = preset.getFactoryFolder();
    // A file the archive doesn't hold; replacing the folder must remove it.
    Fx::PresetFolders::write (factory.getChildFile ("Placed By User.json"), arpFile());

    ASSERT_TRUE (preset.installFactoryPresets());
    // The __MACOSX tree is dropped, but the hidden .DS_Store inside Bass is kept: only the foreign
    // system folder is filtered out.
    EXPECT_EQ (listFiles (factory), juce::StringArray ({ "Bass/.DS_Store", "Bass/Deep.json", "WELCOME.json" }));
    // The directory entry becomes an empty folder, which listFiles cannot see.
    EXPECT_TRUE (factory.getChildFile ("Empty Folder").isDirectory());
    // Only Presets is left in the parent: no leftover from unpacking beside it.
    EXPECT_EQ (siblingsOf (factory), juce::StringArray ({ "Presets" }));
}

TEST_F (PresetInitTest, InstallOverItsOwnUnpackedFolderWritesNothingAndUndoesEveryOtherChange)
{
    const auto archive = Fx::makeArchive ({
        { "WELCOME.json", arpFile ("0.7.3", 90) },
        { "Bass/Deep.json", arpFile() },
        { "Bass/.DS_Store", "x" },
        { "__MACOSX/Bass/._Deep.json", "x" },
        { "Empty Folder/", "" },
    });
    // Calls the unpacker directly, with no preset kind, so one archive can be applied to the same
    // folder again and again.
    const auto unpack = [&archive] (const juce::File& folder) {
        return Presets::Initializer::unpackArchive (archive.getData(), archive.getSize(), folder);
    };
    const auto factory = root.getChildFile ("Factory/Presets");
    const juce::StringArray installed { "Bass/.DS_Store", "Bass/Deep.json", "WELCOME.json" };
    const auto welcome = factory.getChildFile ("WELCOME.json");

    // Fresh install into a folder that doesn't exist yet.
    ASSERT_TRUE (unpack (factory));
    const auto original = welcome.loadFileAsString();

    // Every process installs again: over an intact folder nothing is written, not one file.
    const juce::Time longAgo (2001, 0, 1, 12, 0);
    // Backdate every file, so any file the next unpack rewrote would show a new modification time.
    for (const auto& f : factory.findChildFiles (juce::File::findFiles, true, "*"))
        ASSERT_TRUE (f.setLastModificationTime (longAgo));
    // Unpack over the intact install; every timestamp must survive.
    ASSERT_TRUE (unpack (factory));
    for (const auto& f : factory.findChildFiles (juce::File::findFiles, true, "*"))
        EXPECT_EQ (f.getLastModificationTime(), longAgo) << f.getFullPathName();
    EXPECT_EQ (listFiles (factory), installed);
    EXPECT_EQ (siblingsOf (factory), juce::StringArray ({ "Presets" }));

    // Any other difference: the archive is unpacked again, and the folder is the archive's.
    const std::vector<std::pair<const char*, std::function<void()>>> changes {
        { "a file edited, same size", [&] { welcome.replaceWithText (juce::String::repeatedString ("z", (int) welcome.getSize())); } },
        { "a file deleted", [&] { factory.getChildFile ("Bass/Deep.json").deleteFile(); } },
        { "a file added", [&] { Fx::PresetFolders::write (factory.getChildFile ("Mine.json"), arpFile()); } },
        { "a hidden file added", [&] { Fx::PresetFolders::write (factory.getChildFile ("Bass/.mine"), "x"); } },
        { "a folder added", [&] { factory.getChildFile ("New Folder").createDirectory(); } },
        { "a folder deleted", [&] { factory.getChildFile ("Empty Folder").deleteRecursively(); } },
        { "a link added", [&] { root.createSymbolicLink (factory.getChildFile ("Link"), true); } },
    };

    // Every round expects the same result: the archive's tree, its empty folder, no additions, the
    // original text and no leftovers beside the folder.
    for (const auto& [what, change] : changes)
    {
        change();
        ASSERT_TRUE (unpack (factory)) << what;
        EXPECT_EQ (listFiles (factory), installed) << what;
        EXPECT_TRUE (factory.getChildFile ("Empty Folder").isDirectory()) << what;
        EXPECT_FALSE (factory.getChildFile ("New Folder").exists()) << what;
        EXPECT_FALSE (factory.getChildFile ("Link").exists()) << what;
        EXPECT_EQ (welcome.loadFileAsString(), original) << what;
        EXPECT_EQ (siblingsOf (factory), juce::StringArray ({ "Presets" })) << what;
    }
}

TEST_F (PresetInitTest, EntriesThatWouldLeaveTheFolderAreRefused)
{
    // A link entry, made from a real link on disk to a folder outside; the entry after it
    // would be written through the link if the link were made.
    const auto outside = root.getChildFile ("Outside");
    const auto outsideFile = Fx::PresetFolders::write (outside.getChildFile ("secret.txt"), "secret");
    const auto link = root.getChildFile ("linkEntry");
    // A real link on disk, pointing outside; the archive's link entry is made from it.
    ASSERT_TRUE (outside.createSymbolicLink (link, true));

    juce::ZipFile::Builder builder;
    const auto add = [&builder] (const juce::String& path, const std::string& content) {
        // Level 0 stores entries without compression.
        builder.addEntry (new juce::MemoryInputStream (content.data(), content.size(), true), 0, path, juce::Time::getCurrentTime());
    };
    add ("Good/Kept.json", arpFile());
    // These four names try to leave the folder by a parent step, by climbing back out of a
    // sub-folder, by an absolute path and by a backslash separator.
    add ("../Escaped.json", "x");
    add ("Good/../../Climbed.json", "x");
    add ("/tmp/Absolute.json", "x");
    add ("..\\Backslash.json", "x");
    // The link entry, named Linked; the next entry lies under that name.
    builder.addFile (link, 0, "Linked");
    add ("Linked/Through.json", "x");
    juce::MemoryOutputStream out;
    ASSERT_TRUE (builder.writeToStream (out, nullptr));

    FreshArp<3> preset;
    preset.source = Fx::registerArchive ("Escape.zip", out.getMemoryBlock());
    const auto factory = preset.getFactoryFolder();
    // Install still succeeds: bad entries are skipped, not fatal.
    ASSERT_TRUE (preset.installFactoryPresets());

    // Only the safe entry and Through.json are written; Through.json lands in an ordinary folder,
    // because the link was never made.
    EXPECT_EQ (listFiles (factory), juce::StringArray ({ "Good/Kept.json", "Linked/Through.json" }));
    EXPECT_FALSE (factory.getChildFile ("Linked").isSymbolicLink());
    // Nothing was written through the link into the outside folder.
    EXPECT_EQ (listFiles (outside), juce::StringArray ({ "secret.txt" }));
    EXPECT_FALSE (factory.getParentDirectory().getChildFile ("Escaped.json").exists());
    EXPECT_FALSE (factory.getParentDirectory().getChildFile ("Backslash.json").exists());
    EXPECT_FALSE (factory.getParentDirectory().getParentDirectory().getChildFile ("Climbed.json").exists());
    // The absolute entry was not written at its own path either.
    EXPECT_FALSE (juce::File ("/tmp/Absolute.json").exists());
    EXPECT_EQ (outsideFile.loadFileAsString(), "secret");
}

TEST_F (PresetInitTest, FailedUnpackLeavesTheOldFactoryFolderWhole)
{
    // Level 9 and 4000 equal bytes give B a short compressed stretch that can be damaged.
    auto good = Fx::makeArchive ({ { "A.json", arpFile() }, { "B.json", std::string (4000, 'b') } });

    // Truncated: the central directory is gone. Damaged: an entry's data reads short.
    juce::MemoryBlock truncated (good.getData(), good.getSize() / 2);
    juce::MemoryBlock damaged (good);
    {
        // Opening the intact archive only confirms it has two entries; the damage below works on
        // raw bytes.
        juce::MemoryInputStream in (good, false);
        juce::ZipFile zip (in);
        ASSERT_EQ (zip.getNumEntries(), 2);
        // The compressed data of the second entry sits after the first entry's; scribble on it.
        auto* bytes = static_cast<char*> (damaged.getData());
        // The first occurrence of B's name, in its local header; the four bytes just past the
        // 6-character name are overwritten, making the entry's data read short.
        const auto at = (int) std::string (bytes, damaged.getSize()).find ("B.json");
        ASSERT_GT (at, 0);
        for (int i = at + 6; i < at + 10; ++i)
            bytes[i] = (char) 0xff;
    }

    const std::vector<std::pair<const char*, juce::MemoryBlock>> archives {
        { "truncated", truncated },
        { "damaged entry", damaged },
        { "not an archive", juce::MemoryBlock ("not a zip", 9) },
    };

    const auto factory = root.getChildFile ("Factory/Presets");
    // The old factory folder, which every failed unpack must leave untouched.
    Fx::PresetFolders::write (factory.getChildFile ("Old/Kept.json"), arpFile());

    for (const auto& [what, bytes] : archives)
    {
        // Each bad archive must report failure and leave neither a change in the folder nor a
        // leftover beside it.
        EXPECT_FALSE (Presets::Initializer::unpackArchive (bytes.getData(), bytes.getSize(), factory)) << what;
        EXPECT_EQ (listFiles (factory), juce::StringArray ({ "Old/Kept.json" })) << what;
        EXPECT_EQ (siblingsOf (factory), juce::StringArray ({ "Presets" })) << what;
    }

    // After the failures, the good archive still installs over the old folder and replaces its
    // contents.
    ASSERT_TRUE (Presets::Initializer::unpackArchive (good.getData(), good.getSize(), factory));
    EXPECT_EQ (listFiles (factory), juce::StringArray ({ "A.json", "B.json" }));
    // The full 4000 bytes: the entry was inflated completely.
    EXPECT_EQ (factory.getChildFile ("B.json").getSize(), 4000);
}

TEST_F (PresetInitTest, DeveloperFolderSwitchesTheInstallOffAndReplacesTheFactoryTree)
{
    // A Presets folder in the developer folder switches the install off.
    const auto devPresets = DevMode::getFolder().getChildFile ("Presets");
    ASSERT_TRUE (devPresets.createDirectory());

    FreshArp<4> preset;
    preset.source = Fx::registerArchive ("Dev.zip", Fx::makeArchive ({ { "WELCOME.json", arpFile() } }));
    // With the developer folder present, install reports false and writes nothing to the factory
    // folder.
    EXPECT_FALSE (preset.installFactoryPresets());

    // The factory tree moves to a folder named after the product inside the developer Presets
    // folder.
    const auto tree = devPresets.getChildFile ("Orvex-arp");
    EXPECT_EQ (preset.getFactoryTreeFolder(), tree);
    EXPECT_TRUE (tree.isDirectory()); // made for the developer to fill
    EXPECT_FALSE (preset.getFactoryFolder().getChildFile ("WELCOME.json").exists());

    Fx::PresetFolders::write (tree.getChildFile ("Dev One.json"), arpFile());
    // The factory tree is read from the developer folder, so a file written there is what it
    // lists.
    const auto files = Presets::getFactoryTree (preset).collectFiles (true);
    ASSERT_EQ (files.size(), 1u);
    EXPECT_EQ (files[0].getFileName(), "Dev One.json");
}

TEST_F (PresetInitTest, MissingArchiveInstallsNothingButMakesTheFolders)
{
    // The default source names a group that was never registered, so no archive can be found.
    FreshArp<5> preset; // its source names a group that was never registered
    const int tempo = preset.tempo;
    preset.initialise();
    EXPECT_TRUE (preset.getFactoryFolder().isDirectory());
    EXPECT_TRUE (preset.getUserFolder().isDirectory());
    EXPECT_TRUE (listFiles (preset.getFactoryFolder()).isEmpty());
    // No default preset was loaded, so the constructed values stay.
    EXPECT_EQ (preset.tempo, tempo); // no default preset: the constructed values stay
    EXPECT_EQ (preset.name, "Init");
}

TEST_F (PresetInitTest, FactoryFolderIsInTheCommonFolderWhenThereIsOne)
{
    Fx::ArpPreset preset;
    const auto userApp = root.getChildFile ("UserApp/Brinlode/Orvex-arp/Presets");
    const auto commonProduct = root.getChildFile ("Common/Brinlode/Orvex-arp");

    // On Linux the common folder usually does not exist and cannot be made: the per-user one serves.
    EXPECT_EQ (preset.getFactoryFolder(), userApp);
    // getFactoryFolder is worked out on each call: once the product folder exists in the
    // redirected common folder, the factory folder moves into it.
    ASSERT_TRUE (commonProduct.createDirectory());
    EXPECT_EQ (preset.getFactoryFolder(), commonProduct.getChildFile ("Presets"));
}
