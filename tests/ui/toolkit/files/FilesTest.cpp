/*
 * Tests the file helpers of the toolkit: callbacks that run only while a component lives, the
 * FileDragger enter, move, drop and exit sequence, extension and size checks on dropped files, and
 * launchFileBrowser's three callback forms. A FakeDialog records each launch request and answers
 * it through respond, and the tests follow every launch with a respond before the next launch. The
 * disk tests write into folders under the temp directory, and the save-name test deletes its
 * folder both before and after use.
 */
#include "ui/toolkit/files/FileBrowser.h"
#include "ui/toolkit/files/FileDragger.h"

#include "tests/ui/toolkit/ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Kelo;
using namespace Kelo::GUI;
using Kelo::Test::FakeDialog;

namespace
{
/** A panel that takes file drops. */
struct DropPanel : juce::Component, FileDragger
{
};

juce::File tempFolder()
{
    // The same "drops" folder is reused on every run, and createDirectory is harmless when it
    // already exists.
    auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("drops");
    f.createDirectory();
    return f;
}
} // namespace

TEST (SafeFunc, RunsOnlyWhileItsComponentExists)
{
    int calls = 0;
    auto component = std::make_unique<juce::Component>();
    const auto safe = Callbacks::getSafeFunc (*component, CallbackFunc ([&] { ++calls; }));
    // A safe function built from an empty Ref() never runs its callback.
    const auto noComponent = Callbacks::getSafeFunc (Ref(), CallbackFunc ([&] { ++calls; }));

    safe();
    EXPECT_EQ (calls, 1);
    component.reset();
    // After the component is destroyed, the wrapper skips the callback, so calls stays at 1.
    safe();
    noComponent();
    EXPECT_EQ (calls, 1);
}

TEST (FileDragger, ADropSeesEveryFileThenTheDragEnds)
{
    DropPanel panel;
    juce::StringArray seen;
    juce::File first;
    int exits = 0, enters = 0;
    panel.onDrop = CallbackFunc ([&] {
        seen = panel.files;
        first = FileDragHelpers::getFirstFile (panel.files);
        // During onDrop the drag is still active and files still holds the dropped names.
        EXPECT_TRUE (panel.isDragging);
    });
    panel.onEnter = CallbackFunc ([&] { ++enters; });
    panel.onExit = CallbackFunc ([&] { ++exits; });

    const juce::StringArray three { "/a/one.mid", "/b/two.txt", "/c/three.midi" };
    EXPECT_TRUE (panel.isInterestedInFileDrag (three)); // every drag; the drop decides
    panel.fileDragEnter (three, 5, 6);
    panel.fileDragMove (three, 7, 8);
    // lastPosition holds the most recent move, not the entry point.
    EXPECT_EQ (panel.lastPosition, juce::Point<int> (7, 8));
    // The drop also runs the exit handling, which clears the files and the dragging flag after
    // onDrop has seen them.
    panel.filesDropped (three, 9, 10);

    EXPECT_EQ (seen, three);
    EXPECT_EQ (first, juce::File ("/a/one.mid"));
    EXPECT_EQ (enters, 1);
    EXPECT_EQ (exits, 1);
    EXPECT_FALSE (panel.isDragging);
    EXPECT_TRUE (panel.files.isEmpty());
    // With no files, getFirstFile gives a default-constructed File.
    EXPECT_EQ (FileDragHelpers::getFirstFile (panel.files), juce::File());
}

TEST (FileDragger, LeavingWithoutDroppingRunsNoDrop)
{
    DropPanel panel;
    int drops = 0;
    // initDefault wires the given callback to run on a drop.
    FileDragHelpers::initDefault (panel, CallbackFunc ([&] { ++drops; }));

    panel.fileDragEnter ({ "/a/one.mid" }, 1, 1);
    EXPECT_TRUE (panel.isDragging);
    // Leaving without a drop clears the state and never runs the drop callback.
    panel.fileDragExit ({ "/a/one.mid" });

    EXPECT_EQ (drops, 0);
    EXPECT_FALSE (panel.isDragging);
    EXPECT_TRUE (panel.files.isEmpty());
}

TEST (DroppedFiles, AreCheckedByExtensionFirstAndCappedInSize)
{
    const auto folder = tempFolder();
    const auto write = [&] (const juce::String& name, size_t size) {
        auto f = folder.getChildFile (name);
        // The block is zero-filled, and only its size matters to the filter.
        juce::MemoryBlock bytes (size, true);
        f.replaceWithData (bytes.getData(), bytes.getSize());
        return f;
    };
    write ("small.mid", 10);
    write ("exact.midi", 100);
    write ("upper.MID", 10);
    write ("large.mid", 101);
    write ("small.txt", 10);
    write ("noextension", 10);
    folder.getChildFile ("folder.mid").createDirectory();

    // The extensions are mid and midi, with a limit of 100 bytes. exact.midi at 100 bytes passes
    // and large.mid at 101 fails. upper.MID shows the extension check ignores case. The folder
    // named .mid and the missing file both fail.
    const FileDragHelpers::FileFilter midi { { "mid", "midi" }, 100 };
    struct Case
    {
        const char* name;
        bool accepted;
    };
    const Case cases[] = {
        { "small.mid", true },   { "exact.midi", true },  { "upper.MID", true },
        { "large.mid", false },  { "small.txt", false },  { "noextension", false },
        { "folder.mid", false }, { "missing.mid", false },
    };

    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile (c.name);
        EXPECT_EQ (FileDragHelpers::isAcceptable (file, midi), c.accepted) << c.name;

        // out starts filled, to show that a refused file leaves it untouched.
        juce::MemoryBlock out ("kept", 4);
        EXPECT_EQ (FileDragHelpers::readFile (file, midi, out), c.accepted) << c.name;
        if (c.accepted)
            EXPECT_EQ ((juce::int64) out.getSize(), file.getSize()) << c.name;
        else
            EXPECT_EQ (out, juce::MemoryBlock ("kept", 4)) << c.name; // refused: untouched
    }
}

//==============================================================================
TEST (FileBrowser, EachResultFormAnswersAsItPromises)
{
    // The chosen file does not need to exist, because only its path is handed back.
    const auto chosen = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("chosen.json");
    const juce::Array<juce::URL> choice { juce::URL (chosen) };
    const juce::Array<juce::URL> remote { juce::URL ("https://example.invalid/preset.json") };

    struct Case
    {
        const char* name;
        juce::Array<juce::URL> answer;
        std::optional<juce::File> fileForm;  // none: not called
        std::optional<juce::URL> urlForm;
    };
    // A cancel passes an empty URL to the URL form but does not call the file form. A non-local
    // URL reaches only the URL form. The chooser form is called once in every case.
    const Case cases[] = {
        { "chosen", choice, chosen, juce::URL (chosen) },
        { "cancelled", {}, std::nullopt, juce::URL() },
        { "not a local file", remote, std::nullopt, remote[0] },
    };

    for (const auto& c : cases)
    {
        FakeDialog dialog;
        std::optional<juce::File> gotFile;
        std::optional<juce::URL> gotUrl;
        int chooserCalls = 0;

        Helpers::launchFileBrowser (std::function<void (const juce::File&)> ([&] (const juce::File& f) { gotFile = f; }),
                                    5, Ref(), "Load MIDI File", {}, "*.midi;*.mid", true, false);
        dialog.respond (c.answer);
        Helpers::launchFileBrowser (std::function<void (const juce::URL&)> ([&] (const juce::URL& u) { gotUrl = u; }),
                                    37, Ref(), "Load Preset", {}, "*.json", true, false);
        dialog.respond (c.answer);
        Helpers::launchFileBrowser (std::function<void (const juce::FileChooser&)> ([&] (const juce::FileChooser&) { ++chooserCalls; }),
                                    166, Ref(), "Save Preset", {}, "*.json", true, false);
        dialog.respond (c.answer);

        EXPECT_EQ (gotFile, c.fileForm) << c.name;
        EXPECT_EQ (gotUrl, c.urlForm) << c.name;
        EXPECT_EQ (chooserCalls, 1) << c.name;
        // Each case has a fresh dialog, which counts the three launches made in it.
        EXPECT_EQ (dialog.launches, 3);
    }
}

TEST (FileBrowser, ASaveDialogForOneExtensionGivesATypedNameThatExtension)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("saved-names");
    // Clears anything left from earlier runs, so Taken.json is the only file present.
    folder.deleteRecursively();
    folder.createDirectory();
    folder.getChildFile ("Taken.json").create();

    // The flags the test calls save and load.
    constexpr int save = 166, load = 37;
    struct Case
    {
        const char* name;
        int flags;
        const char* patterns;
        const char* typed;
        const char* expected;
    };
    // The extension is appended only for a save dialog with a single pattern, and only when no
    // file with the completed name already exists.
    const Case cases[] = {
        { "typed without it", save, "*.json", "Mine", "Mine.json" },
        { "typed with it", save, "*.json", "Mine.json", "Mine.json" },
        { "a name with dots of its own", save, "*.json", "Mine.v2", "Mine.v2.json" },
        // The dialog asked about overwriting the name typed, not the other file.
        { "a file of the completed name exists", save, "*.json", "Taken", "Taken" },
        { "a dialog for several extensions", save, "*.mid;*.midi", "Mine", "Mine" },
        { "a load dialog", load, "*.json", "Mine", "Mine" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FakeDialog dialog;
        std::optional<juce::File> gotFile;
        std::optional<juce::URL> gotUrl;
        // The fake answer is the name typed by the user, inside the start folder.
        const juce::Array<juce::URL> answer { juce::URL (folder.getChildFile (c.typed)) };

        Helpers::launchFileBrowser (std::function<void (const juce::File&)> ([&] (const juce::File& f) { gotFile = f; }),
                                    c.flags, Ref(), "Save", folder, c.patterns, true, false);
        dialog.respond (answer);
        Helpers::launchFileBrowser (std::function<void (const juce::URL&)> ([&] (const juce::URL& u) { gotUrl = u; }),
                                    c.flags, Ref(), "Save", folder, c.patterns, true, false);
        dialog.respond (answer);

        EXPECT_EQ (gotFile, folder.getChildFile (c.expected));
        EXPECT_EQ (gotUrl, juce::URL (folder.getChildFile (c.expected)));
    }

    folder.deleteRecursively();
}

TEST (FileBrowser, TheDialogGetsWhatTheCallerAskedFor)
{
    FakeDialog dialog;
    juce::Component parent;
    const auto start = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Downloads");

    Helpers::launchFileBrowser (std::function<void (const juce::File&)> ([] (const juce::File&) {}), 5, parent,
                                "Load MIDI File", start, "*.midi;*.mid", true, false);
    EXPECT_EQ (dialog.request.flags, 5);
    EXPECT_EQ (dialog.request.title, "Load MIDI File");
    EXPECT_EQ (dialog.request.start, start);
    EXPECT_EQ (dialog.request.patterns, "*.midi;*.mid");
    EXPECT_TRUE (dialog.request.useNativeDialog);
    EXPECT_FALSE (dialog.request.treatPackagesAsFolders);
    // The dialog is given the caller's parent component.
    EXPECT_EQ (dialog.request.parent.get(), &parent);
    dialog.respond ({});

    Helpers::launchFileBrowser (std::function<void (const juce::File&)> ([] (const juce::File&) {}), 5, parent,
                                "Blank", start, "  ", true, false);
    EXPECT_EQ (dialog.request.patterns, "*");
    dialog.respond ({});
}

TEST (FileBrowser, AnAnswerAfterItsCallerDiedDoesNothingWhenWrappedSafely)
{
    FakeDialog dialog;
    int calls = 0;
    auto owner = std::make_unique<juce::Component>();
    const auto safe = Callbacks::getSafeFunc (*owner, CallbackFunc ([&] { ++calls; }));

    Helpers::launchFileBrowser (std::function<void (const juce::URL&)> ([safe] (const juce::URL&) { safe(); }), 37,
                                *owner, "Load Preset", {}, "*.json", true, false);
    // The owner is destroyed before the dialog answers, so the safe wrapper skips the callback.
    owner.reset();
    dialog.respond ({});
    EXPECT_EQ (calls, 0);
}
