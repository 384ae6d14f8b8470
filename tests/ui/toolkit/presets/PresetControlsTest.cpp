// The preset selector: its menu over fixture factory and user folders in the private HOME, every
// menu action with its undo step, the arrows and the name. Dialogs, the folder browser and the
// version server are stand-ins; the only network peer is a server on 127.0.0.1.
#include "ui/toolkit/presets/PresetControls.h"
#include "ui/toolkit/presets/PresetMenu.h"

#include "core/links/Addresses.h"
#include "core/net/VersionServers.h"
#include "frame/presets/Initializer.h"
#include "frame/presets/Validation.h"
#include "ui/toolkit/files/FileBrowser.h"
#include "ui/toolkit/images/Images.h"
#include "ui/toolkit/popups/Popups.h"

#include "tests/frame/presets/PresetTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/MessageLoop.h"
#include "tests/ui/toolkit/ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Kelo;
using namespace Kelo::GUI;
using Kelo::TestPresets::ArpPreset;
using Kelo::TestPresets::presetText;
using Kelo::Test::FakeDialog;

namespace
{
/** The editor as the preset controls see it: an undo holder whose manager snapshots the
    preset, and the container that menus open in (no window is opened). */
struct PresetEditor : juce::Component, Undo::Holder, PopupContainer
{
    // Sized to 300 by 60, the strip that makeControls lays the arrows and the name button across.
    explicit PresetEditor (Presets::Base& p) : manager (p)
    {
        setSize (300, 60);
        setVisible (true);
    }

    // Steps taken by the controls land in this manager, which is where history() reads them from.
    Undo::Interface& getUndoInterface() override { return manager; }
    juce::LookAndFeel& getPopupLookAndFeel() override { return menuLook; }
    // The first entry is "Init", so a history of just "Init" means no step was recorded.
    juce::StringArray history() const { return manager.getEntryNames(); }

    Undo::Manager manager;
    juce::LookAndFeel_V4 menuLook;
};

/** The menu as lines: sub-menus end in " >" with their entries indented below, separators are
    "---", disabled entries end in " (off)". */
juce::StringArray describe (const juce::PopupMenu& menu, const juce::String& indent = {})
{
    // Each level of nesting adds two spaces, so a sub-menu two deep gives lines such as "Bass >",
    // "  Sub >", "    Low".
    juce::StringArray lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            lines.add (indent + "---");
        else if (item.subMenu != nullptr)
        {
            lines.add (indent + item.text + " >");
            lines.addArray (describe (*item.subMenu, indent + "  "));
        }
        else
            lines.add (indent + item.text + (item.isEnabled ? "" : " (off)") + (item.isTicked ? " (ticked)" : ""));
    }
    return lines;
}

/** Runs the entry at path (sub-menu titles, then the entry's text). */
void choose (const juce::PopupMenu& menu, juce::StringArray path)
{
    // Path is taken by value, so removing its head for the recursion leaves the caller's path
    // intact. The first entry at this level whose text matches is the one used.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        auto& item = it.getItem();
        if (item.text != path[0])
            continue;

        if (path.size() > 1)
        {
            ASSERT_NE (item.subMenu, nullptr) << path[0];
            path.remove (0);
            return choose (*item.subMenu, path);
        }

        ASSERT_TRUE (item.isEnabled) << path[0];
        ASSERT_TRUE (item.action != nullptr) << path[0];
        // Runs the entry's action directly, so no popup is shown to make the choice.
        return item.action();
    }
    FAIL() << "no entry " << path.joinIntoString ("/");
}

// The default product and version give a file the fixture's kind loads; tests change either one to
// get a file it refuses.
std::string arp (int tempo, const juce::String& product = "Orvex-arp", const juce::String& version = "0.6.0")
{
    return presetText (product, version, ", \"Tempo\": " + juce::String (tempo));
}

class PresetControlsTest : public TestPresets::PresetFolders
{
protected:
    // The initial-state snapshot is taken here, before any test changes the preset, so "Init
    // Preset" loads tempo 120.
    void SetUp() override
    {
        PresetFolders::SetUp();
        preset = std::make_unique<ArpPreset>();
        // The kind's "Init" snapshot, taken of a freshly made object as the processor does.
        preset->getInitialState();
        factory = preset->getFactoryTreeFolder();
        userFolder = preset->getUserFolder();
    }

    // Open menus go first, then the controls, then the editor they sit in, then the preset they
    // all refer to, and the folders last.
    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        button.reset();
        next.reset();
        prev.reset();
        editor.reset();
        preset.reset();
        PresetFolders::TearDown();
    }

    /** The editor with the name button and both arrows, made once the folders are written. */
    void makeControls()
    {
        // Laid out as prev at x 0 to 60, the name button from 60 to 240, and next from 240 to 300;
        // the picture test relies on these positions.
        editor = std::make_unique<PresetEditor> (*preset);
        button = std::make_unique<PresetControls::Button> (*preset);
        prev = std::make_unique<PresetControls::PrevButton> (*preset);
        next = std::make_unique<PresetControls::NextButton> (*preset);
        editor->addAndMakeVisible (*prev);
        editor->addAndMakeVisible (*button);
        editor->addAndMakeVisible (*next);
        prev->setBounds (0, 0, 60, 60);
        button->setBounds (60, 0, 180, 60);
        next->setBounds (240, 0, 60, 60);
    }

    /** The menu of the fixture trees below. */
    void writeMenuFixture()
    {
        // Only the valid lower-case ".json" files of the right kind and version should reach the
        // menu. Loud, notes, Sound and Old are there to be left out, and Empty to show as a
        // sub-menu with nothing in it.
        write (factory.getChildFile ("WELCOME.json"), arp (100));
        write (factory.getChildFile ("Alpha.json"), arp (101));
        write (factory.getChildFile ("Basic/One.json"), arp (110));
        write (factory.getChildFile ("Bass/Deep.json"), arp (70));
        write (factory.getChildFile ("Bass/Sub/Low.json"), arp (60));
        factory.getChildFile ("Empty").createDirectory();
        write (factory.getChildFile ("Loud.JSON"), arp (1));               // extension in capitals
        write (factory.getChildFile ("notes.txt"), arp (2));               // another extension
        write (factory.getChildFile ("Sound.json"), arp (3, "Orvex-arp Sounds")); // another kind
        write (factory.getChildFile ("Old.json"), arp (4, "Orvex-arp", "0.5.2"));  // too old
        write (userFolder.getChildFile ("Mine.json"), arp (90));
        write (userFolder.getChildFile ("Live/Set.json"), arp (80));
    }

    std::unique_ptr<ArpPreset> preset;
    juce::File factory, userFolder;
    std::unique_ptr<PresetEditor> editor;
    std::unique_ptr<PresetControls::Button> button;
    std::unique_ptr<PresetControls::PrevButton> prev;
    std::unique_ptr<PresetControls::NextButton> next;
};

// The file actions that end every menu after a separator.
const juce::StringArray tail { "---", "Save To Menu", "Save to File", "Load from File", "Show Preset Dir", "Check For Updates" };
} // namespace

TEST_F (PresetControlsTest, MenuListsInitDefaultBothTreesFoldersFirstThenTheFileActions)
{
    writeMenuFixture();
    makeControls();

    // Within each tree, sub-menus come before files, each group in alphabetical order, so Sub
    // precedes Deep and Alpha precedes WELCOME. The two headings are disabled entries.
    juce::StringArray expected { "Init Preset", "Default Preset", "---",
                                 "Factory: (off)",
                                 "Basic >", "  One",
                                 "Bass >", "  Sub >", "    Low", "  Deep",
                                 "Empty >",
                                 "Alpha", "WELCOME",
                                 "---",
                                 "User: (off)",
                                 "Live >", "  Set",
                                 "Mine" };
    expected.addArray (tail);

    EXPECT_EQ (describe (button->createMenu()), expected);
}

TEST_F (PresetControlsTest, AnEmptyUserFolderLeavesTheUserHeadingDirectlyBeforeTheSeparator)
{
    // Nothing is written to the user folder, so "User:" is followed straight by the separator of
    // the tail.
    write (factory.getChildFile ("WELCOME.json"), arp (100));
    makeControls();

    juce::StringArray expected { "Init Preset", "Default Preset", "---", "Factory: (off)", "WELCOME", "---", "User: (off)" };
    expected.addArray (tail);
    EXPECT_EQ (describe (button->createMenu()), expected);
}

TEST_F (PresetControlsTest, TheMenuFollowsTheFoldersAsTheyAreWhenItOpens)
{
    makeControls();
    // Written after the controls exist, so it appears only if the menu reads the folders when it
    // is created.
    write (userFolder.getChildFile ("Later.json"), arp (50));

    EXPECT_TRUE (describe (button->createMenu()).contains ("Later"));
}

TEST_F (PresetControlsTest, EveryLoadOfTheMenuIsOneNamedUndoStep)
{
    struct Case
    {
        const char* what;
        juce::StringArray path;
        juce::String name;
        int tempo;
        juce::String step;
    };

    const Case cases[] = {
        { "a factory preset in a folder", { "Bass", "Deep" }, "Deep", 70, "Load Preset" },
        { "a factory preset two folders down", { "Bass", "Sub", "Low" }, "Low", 60, "Load Preset" },
        { "a user preset", { "Live", "Set" }, "Set", 80, "Load Preset" },
        { "the default preset", { "Default Preset" }, "WELCOME", 100, "Load Default" },
        // The snapshot of the fresh object: tempo 120.
        { "the initial state", { "Init Preset" }, "Init", 120, "Load Init" },
    };

    writeMenuFixture();
    makeControls();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Reset before each case so that any tempo or name seen afterwards comes from the load
        // itself.
        preset->tempo = 5;
        preset->name = "Before";
        const auto before = editor->history().size();

        choose (button->createMenu(), c.path);

        EXPECT_EQ (preset->name, c.name);
        EXPECT_EQ (preset->tempo, c.tempo);
        ASSERT_EQ (editor->history().size(), before + 1);
        EXPECT_EQ (editor->history()[before], c.step);
    }

    // Each step goes back to the state before it.
    editor->manager.undo();
    EXPECT_EQ (preset->name, "WELCOME");
    EXPECT_EQ (preset->tempo, 100);
}

TEST_F (PresetControlsTest, AMissingDefaultPresetLoadsNothingButIsStillAStep)
{
    makeControls();
    preset->tempo = 5;

    // No WELCOME file exists here, so nothing loads: the tempo stays 5 and the name stays the
    // fresh "Init", but a "Load Default" step is still recorded.
    choose (button->createMenu(), { "Default Preset" });

    EXPECT_EQ (preset->tempo, 5);
    EXPECT_EQ (preset->name, "Init");
    EXPECT_EQ (editor->history().joinIntoString ("|"), "Init|Load Default");
}

TEST_F (PresetControlsTest, ARefusedInitialStateStillRenamesThePresetInit)
{
    // A kind of its own, so its snapshot can be spoilt without touching the other tests'.
    TestPresets::FreshArp<1> kind;
    // The snapshot names another product, so loading it is refused. The tempo stays 70 while the
    // name still becomes "Init".
    kind.getInitialState().snapshot = nlohmann::json { { "product", "Another product" }, { "version", "1.0.3" }, { "Tempo", 1 } };
    kind.tempo = 70;
    kind.name = "Deep";
    PresetEditor ownEditor (kind);
    PresetControls::Button ownButton (kind);
    ownEditor.addAndMakeVisible (ownButton);

    choose (ownButton.createMenu(), { "Init Preset" });

    EXPECT_EQ (kind.tempo, 70);
    EXPECT_EQ (kind.name, "Init");
    EXPECT_EQ (ownEditor.history().joinIntoString ("|"), "Init|Load Init");
}

TEST_F (PresetControlsTest, LoadFromFileReadsOnlyAValidLocalPresetAndEveryAnswerIsAStep)
{
    // Answers any request with a loadable preset, so a remote address would load if it were
    // fetched; the request count of 0 at the end shows it never was.
    auto server = std::make_unique<Kelo::Test::LoopbackHttpServer> ([] (const Kelo::Test::LoopbackHttpServer::Request&) {
        return Kelo::Test::LoopbackHttpServer::Reply { 200, arp (33) };
    });
    ASSERT_TRUE (server->isListening());

    const auto elsewhere = root.getChildFile ("Elsewhere");
    const auto valid = write (elsewhere.getChildFile ("Picked.json"), arp (95));
    const auto other = write (elsewhere.getChildFile ("Sound.json"), arp (95, "Orvex-arp Sounds"));
    const auto old = write (elsewhere.getChildFile ("Old.json"), arp (95, "Orvex-arp", "0.5.2"));
    // Cut off mid-string, so the text does not parse.
    const auto garbage = write (elsewhere.getChildFile ("Garbage.json"), "{\"product\": \"Orvex-arp\", \"vers");

    // Valid JSON, but past the size cap by its trailing blanks: never read.
    const auto huge = elsewhere.getChildFile ("Huge.json");
    {
        juce::FileOutputStream out (huge);
        out.writeText (arp (95), false, false, nullptr);
        out.writeRepeatedByte (' ', (size_t) Presets::maxPresetFileBytes);
    }
    ASSERT_GT (huge.getSize(), Presets::maxPresetFileBytes);

    struct Case
    {
        const char* what;
        juce::Array<juce::URL> answer;
        bool loads;
    };

    const Case cases[] = {
        { "a valid preset file", { juce::URL (valid) }, true },
        { "a preset of another kind", { juce::URL (other) }, false },
        { "a preset older than the kind accepts", { juce::URL (old) }, false },
        { "a file that is not JSON", { juce::URL (garbage) }, false },
        { "a file past the size cap", { juce::URL (huge) }, false },
        { "a folder", { juce::URL (elsewhere) }, false },
        { "a remote address", { juce::URL (juce::String (server->getBaseAddress()) + "/Remote.json") }, false },
        { "a cancel", {}, false },
    };

    makeControls();
    FakeDialog dialog;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Deleted on each pass, so every case checks that the chooser creates the folder before
        // opening in it.
        userFolder.deleteRecursively();
        preset->tempo = 5;
        preset->name = "Before";
        const auto before = editor->history().size();

        choose (button->createMenu(), { "Load from File" });

        // launches goes up by one per case: the case's index plus one.
        ASSERT_EQ (dialog.launches, (int) (&c - cases) + 1);
        EXPECT_EQ (dialog.request.title, "Load Preset");
        EXPECT_EQ (dialog.request.flags, 37);
        EXPECT_EQ (dialog.request.patterns, "*.json");
        EXPECT_EQ (dialog.request.start, userFolder);
        EXPECT_TRUE (userFolder.isDirectory()) << "the chooser opens in the user folder, made when missing";

        dialog.respond (c.answer);

        // Only the valid file changes the preset, which then takes its name from the file,
        // "Picked". Every answer, a cancel included, still adds one "Load Preset" step.
        EXPECT_EQ (preset->tempo, c.loads ? 95 : 5);
        EXPECT_EQ (preset->name, c.loads ? "Picked" : "Before");
        ASSERT_EQ (editor->history().size(), before + 1);
        EXPECT_EQ (editor->history()[before], "Load Preset");
    }

    EXPECT_EQ (server->getNumRequests(), 0);
}

TEST_F (PresetControlsTest, AnAnswerAfterTheButtonIsGoneLoadsNothing)
{
    const auto file = write (root.getChildFile ("Picked.json"), arp (95));
    makeControls();
    FakeDialog dialog;
    choose (button->createMenu(), { "Load from File" });

    // The button is destroyed while its dialog is still open.
    button.reset();
    dialog.respond ({ juce::URL (file) });

    // Tempo 120 is the fresh state, so the late answer loaded nothing, and no step was added
    // either.
    EXPECT_EQ (preset->tempo, 120);
    EXPECT_EQ (editor->history().joinIntoString ("|"), "Init");
}

TEST_F (PresetControlsTest, SaveToFileWritesTheChosenFileWhichTheMenuThenLists)
{
    makeControls();
    FakeDialog dialog;
    // Removed so the save dialog has to create the folder it opens in.
    userFolder.deleteRecursively();
    preset->tempo = 77;

    choose (button->createMenu(), { "Save to File" });

    ASSERT_EQ (dialog.launches, 1);
    EXPECT_EQ (dialog.request.title, "Save Preset");
    EXPECT_EQ (dialog.request.flags, 166);
    EXPECT_EQ (dialog.request.patterns, "*.json");
    EXPECT_EQ (dialog.request.start, userFolder);
    EXPECT_TRUE (userFolder.isDirectory());

    const auto file = userFolder.getChildFile ("Saved.json");
    dialog.respond ({ juce::URL (file) });

    ASSERT_TRUE (file.existsAsFile());
    // The product field shows the file holds a preset of the fixture's kind.
    EXPECT_EQ (Json::getString (Presets::readPresetFile (file), "product"), "Orvex-arp");
    // The preset takes the saved file's name, but a save records no undo step.
    EXPECT_EQ (preset->name, "Saved");
    EXPECT_EQ (editor->history().joinIntoString ("|"), "Init") << "a save changes nothing to undo";

    preset->tempo = 1;
    // The new file now shows in the menu, and loading it brings back the saved tempo of 77.
    choose (button->createMenu(), { "Saved" });
    EXPECT_EQ (preset->tempo, 77);

    // A cancel writes nothing.
    choose (button->createMenu(), { "Save to File" });
    dialog.respond ({});
    // A recursive search of the user folder still finds only Saved.json after the cancel.
    EXPECT_EQ (userFolder.findChildFiles (juce::File::findFiles, true).size(), 1);
}

TEST_F (PresetControlsTest, SaveToFileTellsTheUserWhenTheSaveFailedAndKeepsTheOldFile)
{
    makeControls();
    FakeDialog dialog;
    juce::StringArray warnings;
    // Collects each warning the save shows, so the test can count them and read their text.
    Helpers::ScopedWarningSink sink ([&warnings] (const juce::String& message) { warnings.add (message); });

    const auto kept = write (userFolder.getChildFile ("Kept.json"), arp (50));
    // A name near the system's limit: the temporary file written beside it cannot exist.
    const auto unwritable = userFolder.getChildFile (juce::String::repeatedString ("n", 245) + ".json");

    struct Case
    {
        const char* what;
        juce::String pattern;
        juce::File file;
        const char* reason;
    };

    const Case cases[] = {
        { "a preset too large to load again", juce::String::repeatedString ("x", (int) Presets::maxPresetFileBytes), kept,
          "too large" },
        { "a file that cannot be written", "x", unwritable, "could not be written" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        warnings.clear();
        preset->pattern = c.pattern;
        preset->name = "Before";

        choose (button->createMenu(), { "Save to File" });
        dialog.respond ({ juce::URL (c.file) });

        // Exactly one warning per failed save. It names the file and gives the reason, and the
        // preset keeps its name.
        ASSERT_EQ (warnings.size(), 1);
        EXPECT_TRUE (warnings[0].contains (c.file.getFileName())) << warnings[0];
        EXPECT_TRUE (warnings[0].containsIgnoreCase (c.reason)) << warnings[0];
        EXPECT_EQ (preset->name, "Before");
    }

    EXPECT_EQ (Json::getString (Presets::readPresetFile (kept), "version"), "0.6.0") << "the old file was replaced";
    EXPECT_FALSE (unwritable.exists());

    // A save that works, and a cancel, say nothing.
    warnings.clear();
    // A short pattern keeps the saved text under the cap, so this save over Kept.json succeeds and
    // renames the preset "Kept".
    preset->pattern = "x..x";
    choose (button->createMenu(), { "Save to File" });
    dialog.respond ({ juce::URL (kept) });
    choose (button->createMenu(), { "Save to File" });
    dialog.respond ({});
    EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString ("\n");
    EXPECT_EQ (preset->name, "Kept");
}

namespace
{
/** A panel between the editor and the button that brings its own save dialog. */
struct OwnSaveDialog : juce::Component, PresetControls::DialogHolder
{
    // Records which preset the dialog was asked for and which component asked, instead of showing
    // anything.
    void showSaveDialog (Presets::Base& p, Ref b) override
    {
        shownFor = &p;
        from = b.get();
    }

    Presets::Base* shownFor = nullptr;
    juce::Component* from = nullptr;
};
} // namespace

TEST_F (PresetControlsTest, SaveToMenuUsesTheNearestDialogHolderElseTheDefaultDialog)
{
    makeControls();
    FakeDialog dialog;

    choose (button->createMenu(), { "Save To Menu" });
    EXPECT_EQ (dialog.launches, 1);
    EXPECT_EQ (dialog.request.title, "Save Preset");
    dialog.respond ({});

    OwnSaveDialog panel;
    editor->addAndMakeVisible (panel);
    // Moving the button into the panel takes it out of the editor, so the panel is now its nearest
    // holder.
    panel.addAndMakeVisible (*button);

    choose (button->createMenu(), { "Save To Menu" });
    // launches stays at 1: the panel's dialog is used instead of the default one.
    EXPECT_EQ (dialog.launches, 1);
    EXPECT_EQ (panel.shownFor, preset.get());
    EXPECT_EQ (panel.from, button.get());

    // Puts the button back under the editor before the local panel is destroyed at the end of the
    // test.
    editor->addAndMakeVisible (*button);
}

TEST_F (PresetControlsTest, ShowPresetDirOpensTheExistingUserFolderThroughTheOpener)
{
    juce::Array<juce::File> opened;
    // Records each folder it is asked to open and reports success, so no real folder window opens.
    PresetControls::ScopedFolderOpener opener ([&] (const juce::File& f) {
        opened.add (f);
        return true;
    });
    makeControls();
    userFolder.createDirectory();

    choose (button->createMenu(), { "Show Preset Dir" });
    ASSERT_EQ (opened.size(), 1);
    EXPECT_EQ (opened[0], userFolder);

    userFolder.deleteRecursively();
    // With the folder gone the action opens nothing, and it records no undo step either.
    choose (button->createMenu(), { "Show Preset Dir" });
    EXPECT_EQ (opened.size(), 1) << "a missing folder opens nothing";
    EXPECT_EQ (editor->history().joinIntoString ("|"), "Init");
}

TEST_F (PresetControlsTest, CheckForUpdatesForgetsTheDismissedVersionAndAsksAgain)
{
    std::atomic<int> served { 0 };
    Kelo::Test::LoopbackHttpServer server ([&] (const Kelo::Test::LoopbackHttpServer::Request&) {
        ++served;
        return Kelo::Test::LoopbackHttpServer::Reply { 200, "{\"version\": \"9.9.9\"}" };
    });
    ASSERT_TRUE (server.isListening());
    Links::Addresses addresses;
    // Points version checks at the local server for the rest of this test.
    addresses.versionServer = server.getBaseAddress();
    Links::ScopedAddresses scoped (addresses);

    auto& updates = Versions::Servers::get (PresetControls::updateProduct);
    // Getting the product's servers starts a first check; waiting for its answer means the count
    // taken later starts from a settled value.
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return updates.latest == Version { 9, 9, 9 }; }, 10000));

    // The user had dismissed this version and turned the banner off.
    updates.dismissed = Version { 9, 9, 9 };
    updates.enabled = false;
    updates.latest = Version();
    const auto settings = Versions::getSettingsFile (PresetControls::updateProduct);
    ASSERT_TRUE (Files::writeTextFile (settings, "{\"dismissed\": \"9.9.9\", \"enabled\": false}"));
    const int before = served.load();

    makeControls();
    choose (button->createMenu(), { "Check For Updates" });

    // The action deletes the settings file, clears the dismissal, turns checks back on, and sends
    // exactly one new request.
    EXPECT_FALSE (settings.exists());
    EXPECT_EQ (updates.dismissed, Version());
    EXPECT_TRUE (updates.enabled);
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return updates.latest == Version { 9, 9, 9 }; }, 10000));
    EXPECT_EQ (served.load(), before + 1);
    // With the dismissal cleared, a version newer than the given one counts as available again.
    EXPECT_TRUE (updates.isUpdateAvailable (Version { 1, 0, 3 }));
    EXPECT_EQ (editor->history().joinIntoString ("|"), "Init");
}

TEST_F (PresetControlsTest, CheckForUpdatesWithNoServerAddressKeepsWhatItHad)
{
    // The test main leaves every address empty: no request is made.
    auto& updates = Versions::Servers::get (PresetControls::updateProduct);
    updates.dismissed = Version { 2, 0, 0 };
    // What an earlier answer left: set here, so the test does not depend on the ones before it.
    updates.latest = Version { 1, 5, 0 };
    makeControls();

    choose (button->createMenu(), { "Check For Updates" });
    // Gives any request a chance to run; with no address, none is made.
    Kelo::Test::runMessageLoopFor (100);

    // The dismissal is still cleared, but with no answer the latest version stays as it was.
    EXPECT_EQ (updates.dismissed, Version());
    EXPECT_EQ (updates.latest, (Version { 1, 5, 0 }));
}

TEST_F (PresetControlsTest, ArrowsStepThroughFactoryThenUserPresetsWithWrapAroundOnThePress)
{
    write (factory.getChildFile ("A.json"), arp (1));
    write (factory.getChildFile ("B.json"), arp (2));
    write (userFolder.getChildFile ("C.json"), arp (3));
    makeControls();

    struct Case
    {
        const char* what;
        juce::String from; // empty: the fresh "Init" state, which is in no list
        int step;
        juce::String to;
    };

    // The order is A and B from the factory tree, then C from the user tree, and each end wraps to
    // the other.
    const Case cases[] = {
        { "next from the last wraps to the first", "user/C", 1, "A" },
        { "previous from the first wraps to the last", "factory/A", -1, "C" },
        { "next goes from factory to user presets", "factory/B", 1, "C" },
        { "previous steps back", "factory/B", -1, "A" },
        { "next from outside the list goes to the first", {}, 1, "A" },
        { "previous from outside the list goes to the last", {}, -1, "C" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        preset->name = "Init";
        // Clearing the id leaves the preset outside the list, as the fresh "Init" state is.
        preset->id = {};
        if (c.from.isNotEmpty())
            preset->loadFromFile ((c.from.startsWith ("user") ? userFolder : factory)
                                      .getChildFile (c.from.fromFirstOccurrenceOf ("/", false, false) + ".json"));

        const auto before = editor->history().size();
        auto& arrow = c.step > 0 ? next->toggle : prev->toggle;
        // Only a press is sent, so the step has to happen on mouse-down.
        Kelo::Test::Mouse (arrow).down ({ 5.0f, 5.0f });

        EXPECT_EQ (preset->name, c.to);
        ASSERT_EQ (editor->history().size(), before + 1);
        EXPECT_EQ (editor->history()[before], c.step > 0 ? "Next Preset" : "Prev Preset");
    }
}

TEST_F (PresetControlsTest, ALoadThatRebuildsThePanelStillRecordsItsStep)
{
    write (factory.getChildFile ("A.json"), arp (1));
    makeControls();

    // As a module that is rebuilt when its preset changes: the arrow and the button go.
    Events::Listener rebuild;
    // Destroys the arrow and the name button from inside the load, while the arrow's own handler
    // is still running.
    rebuild.callback = CallbackFunc ([&] {
        next.reset();
        button.reset();
    });
    preset->afterLoad.add (rebuild);

    Kelo::Test::Mouse (next->toggle).down ({ 5.0f, 5.0f });
    // next is already null, which shows the rebuild happened during the press.
    EXPECT_EQ (next, nullptr);
    EXPECT_EQ (preset->name, "A");

    EXPECT_EQ (editor->history().joinIntoString ("|"), "Init|Next Preset");

    button = std::make_unique<PresetControls::Button> (*preset);
    editor->addAndMakeVisible (*button);
    // The listener is still attached, so this load destroys the new button too; resetting the
    // already empty next does nothing.
    choose (button->createMenu(), { "A" });
    EXPECT_EQ (button, nullptr);

    // Both loads were recorded even though the control that started each one was gone by the end.
    EXPECT_EQ (editor->history().joinIntoString ("|"), "Init|Next Preset|Load Preset");
}

TEST_F (PresetControlsTest, WithOnePresetBothArrowsReloadIt)
{
    write (factory.getChildFile ("Only.json"), arp (42));
    makeControls();

    for (auto* arrow : { &next->toggle, &prev->toggle })
    {
        preset->tempo = 5;
        // With only one preset, stepping either way lands on it again. It reloads, bringing tempo
        // 5 back to 42, and each press is its own step.
        Kelo::Test::Mouse (*arrow).down ({ 5.0f, 5.0f });
        EXPECT_EQ (preset->name, "Only");
        EXPECT_EQ (preset->tempo, 42);
    }
    EXPECT_EQ (editor->history().joinIntoString ("|"), "Init|Next Preset|Prev Preset");
}

TEST_F (PresetControlsTest, WithNoPresetsTheArrowsLoadNothing)
{
    makeControls();
    preset->tempo = 5;

    Kelo::Test::Mouse (next->toggle).down ({ 5.0f, 5.0f });
    // With both folders empty there is nothing to step to.
    Kelo::Test::Mouse (prev->toggle).down ({ 5.0f, 5.0f });

    EXPECT_EQ (preset->tempo, 5);
    EXPECT_EQ (preset->name, "Init");
}

TEST_F (PresetControlsTest, TheNameFollowsThePresetAndLetsClicksThroughToTheButton)
{
    write (factory.getChildFile ("A.json"), arp (1));
    preset->name = "Start";
    makeControls();

    EXPECT_EQ (button->name.label.text, "Start");
    EXPECT_EQ (button->name.label.justification.getFlags(), 36);
    // The click area lies over the label at this point, so a press on the name reaches the button.
    EXPECT_EQ (button->getComponentAt (90, 30), &button->clickArea);
    EXPECT_EQ (button->name.getBounds(), button->getLocalBounds());

    Kelo::Test::Mouse (next->toggle).down ({ 5.0f, 5.0f });
    // The label follows the preset's name on the message loop rather than at once, so the test
    // waits for it.
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return button->name.label.text == "A"; }));

    preset->name = "Renamed";
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return button->name.label.text == "Renamed"; }));
}

// Shows real menus: runs under Xvfb.
TEST_F (PresetControlsTest, ASecondClickClosesTheMenuAndClosingTheButtonDismissesIt)
{
    makeControls();
    // The editor's children with the button and no menu: an open menu adds its own.
    const int withoutMenu = editor->getNumChildComponents();
    Kelo::Test::Mouse click (button->clickArea);

    click.down ({ 5.0f, 5.0f });
    click.up ({ 5.0f, 5.0f });
    EXPECT_TRUE (button->menuHolder.isShowing);

    click.down ({ 5.0f, 5.0f });
    click.up ({ 5.0f, 5.0f });
    EXPECT_FALSE (button->menuHolder.isShowing);
    // Lets the closing menu finish before the next click opens it again.
    Kelo::Test::runMessageLoopFor (20);

    click.down ({ 5.0f, 5.0f });
    click.up ({ 5.0f, 5.0f });
    ASSERT_TRUE (button->menuHolder.isShowing);
    button.reset();
    // The button is destroyed with its menu open; the wait checks that the menu goes with it.
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return editor->getNumChildComponents() == withoutMenu - 1; }))
        << "the button and its menu are gone";
    // Returns false when no menu was left to dismiss.
    EXPECT_EQ (juce::PopupMenu::dismissAllActiveMenus(), false) << "no menu left open";
}

TEST_F (PresetControlsTest, ArrowsShowTheirPictureInTheMiddleThirdOfTheButton)
{
    makeControls();
    preset->name = "WELCOME";
    // Makes the label smaller than the default.
    button->name.label.relativeHeight = 0.3f;
    Buttons::ToggleImages nextImages, prevImages;
    nextImages.on = nextImages.off = { "ArrowNext.svg", "ControlsTest" };
    prevImages.on = prevImages.off = { "ArrowPrev.svg", "ControlsTest" };
    next->display.setImages (nextImages);
    prev->display.setImages (prevImages);
    // Gives the images time to load before layout and painting are checked.
    Kelo::Test::runMessageLoopFor (50);

    // The next arrow is 60 pixels wide, so its middle third runs from 20 to 40; the 18-pixel
    // picture sits at 21, inside it.
    EXPECT_EQ (next->display.getBoundsInParent(), juce::Rectangle<int> (21, 21, 18, 18));

    juce::Image image (juce::Image::ARGB, 300, 60, true);
    {
        juce::Graphics g (image);
        // A dark background, so bright arrow pixels stand out and empty corners stay dark.
        g.fillAll (juce::Colour (0xff202028));
        editor->paintEntireComponent (g, true);
    }
    Kelo::Test::saveSnapshot (image, "PresetControls.png");

    // Arrow pictures fill the middle of their buttons and nothing outside it.
    EXPECT_GT (image.getPixelAt (30, 30).getBrightness(), 0.8f);
    EXPECT_GT (image.getPixelAt (270, 30).getBrightness(), 0.8f);
    EXPECT_LT (image.getPixelAt (5, 5).getBrightness(), 0.2f);
    EXPECT_LT (image.getPixelAt (295, 55).getBrightness(), 0.2f);
}
