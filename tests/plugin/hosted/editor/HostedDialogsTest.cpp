// The file dialogs the built plug-ins' editor opens (MIDI file, preset load and save), seen
// through X as a user sees them in a host: wholly on the screen at every editor size, and
// taking typed text.
#include "tests/plugin/support/HostedEditorFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using Kelo::Test::HostedEditorFixture;
using Kelo::Test::HostedPlugin;

class HostedDialogs : public HostedEditorFixture
{
public:
    /** Opens an entry near the end of the header's preset menu with the keys, as the menu lists
        them: "Check For Updates" is the last, "Show Preset Dir", "Load from File" and "Save to
        File" come before it. */
    void choosePresetMenuEntry (int fromTheEnd)
    {
        const auto before = editor().screenshot();
        editor().click (layout.point ({ "ArpHeader", "Preset" }, 0.5, 0.5));
        // The menu opens over the editor and takes the keys that reach the plug-in's window.
        if (! HostedPlugin::waitUntil ([&] { return Kelo::Test::differingPixels (before, editor().screenshot()) > 0.01; }, timeoutMs))
        {
            ADD_FAILURE() << "the preset menu did not open";
            return;
        }
        if (! HostedPlugin::waitUntil ([&] { return editor().keysReachPluginWindow(); }, timeoutMs))
        {
            ADD_FAILURE() << "keys would not reach the preset menu: " << editor().describeKeyRouting();
            return;
        }
        for (int i = 0; i < fromTheEnd; ++i)
            editor().pressKey ("Up");
        editor().pressKey ("Return");
    }

    /** The MIDI-file player's load button takes clicks while the player is the input. */
    void switchMidiPlayerOn() { editor().click (layout.point ({ "BottomModuleHolder", "ArpParamModule", "InputToggle" }, 0.5, 0.5)); }
    void openMidiFileDialog() { editor().click (layout.point ({ "BottomModuleHolder", "ArpParamModule", "MidiPlayer", "LoadMidi" }, 0.5, 0.5)); }
    void openPresetLoadDialog() { choosePresetMenuEntry (3); }
    void openPresetSaveDialog() { choosePresetMenuEntry (4); }

protected:
    /** Long enough for any step on a busy machine; a wait that ends only fails the test. */
    static constexpr int timeoutMs = 10000;

    /** Where a dialog of `area`'s size belongs: centred over the editor, as near as the screen
        allows. */
    juce::Rectangle<int> placeOverEditor (juce::Rectangle<int> area)
    {
        return area.withCentre (editor().screenArea().getCentre()).constrainedWithin (editor().screenBounds());
    }

    /** The area of the one window shown beside the host's, once it is at its place over the
        editor (it may show elsewhere first) and holds the X input focus, so that a key struck
        reaches it; nothing, and the test failed saying what was seen, when that does not come
        about. */
    std::optional<juce::Rectangle<int>> waitForDialog()
    {
        std::vector<juce::Rectangle<int>> shown;
        const bool ready = HostedPlugin::waitUntil ([&] {
            shown = editor().otherWindowAreas();
            return shown.size() == 1 && shown.front() == placeOverEditor (shown.front())
                   && editor().focusWindowArea() == shown.front();
        }, timeoutMs);
        if (ready)
            return shown.front();

        if (shown.size() != 1)
            ADD_FAILURE() << shown.size() << " windows showed beside the host's, not one dialog";
        else if (shown.front() != placeOverEditor (shown.front()))
            ADD_FAILURE() << "the dialog stayed at " << shown.front().toString() << ", not centred over the editor at "
                          << placeOverEditor (shown.front()).toString();
        else
            ADD_FAILURE() << "the dialog at " << shown.front().toString() << " never took the input focus: "
                          << editor().describeKeyRouting();
        return std::nullopt;
    }

    /** Clicks into the name box of the dialog at `area` and types `name`, then Return. */
    void enterName (juce::Rectangle<int> area, const juce::String& name, const juce::String& screenshot = {})
    {
        // The box runs along the dialog's bottom, above its buttons, right of its label.
        const auto box = area.toDouble().withTrimmedBottom (46.0 + 8.0).removeFromBottom (22.0).withTrimmedLeft (60.0);
        const auto editorArea = editor().screenArea().toDouble();
        editor().click ({ (box.getCentreX() - editorArea.getX()) / editorArea.getWidth(),
                          (box.getCentreY() - editorArea.getY()) / editorArea.getHeight() });
        editor().typeText (name);
        if (screenshot.isNotEmpty())
        {
            EXPECT_TRUE (editor().saveScreenshot (artefact (screenshot), area));
        }
        editor().pressKey ("Return");
    }

    /** The files of that name (any extension) under the home folder, which the formats' tests
        share. */
    static juce::Array<juce::File> savedAs (const juce::String& name)
    {
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).findChildFiles (juce::File::findFiles, true, name + "*");
    }

    static void removeSaved (const juce::String& name)
    {
        for (const auto& file : savedAs (name))
            file.deleteFile();
    }

    bool waitUntilDialogClosed()
    {
        return HostedPlugin::waitUntil ([&] { return editor().otherWindowAreas().empty(); }, timeoutMs);
    }

    /** Saves a preset through "Save to File", its name typed into the dialog's name box; with
        `hostKeepsFocus`, the host keeps the X input focus on its own window meanwhile (see
        HostedEditor::keepFocusInHost), the dialog a window of its own beside it. */
    void typeANameIntoThePresetSaveDialog (const juce::String& screenshot, bool hostKeepsFocus);

    /** Makes a save through "Save to File" fail and waits for the warning that tells the user,
        a window of its own holding the input focus; returns its area, or nothing and the test
        failed saying what was seen. */
    std::optional<juce::Rectangle<int>> showWarningOfAFailedSave();
};

TEST_P (HostedDialogs, EveryDialogOpensWhollyOnTheScreenCentredOverTheEditorAtTheDefaultAndTheMinimumSize)
{
    struct Dialog
    {
        const char* name;
        void (HostedDialogs::*open)();
    };
    const Dialog dialogs[] = {
        { "midi-file", &HostedDialogs::openMidiFileDialog },
        { "preset-load", &HostedDialogs::openPresetLoadDialog },
        { "preset-save", &HostedDialogs::openPresetSaveDialog },
    };

    switchMidiPlayerOn();

    for (const int size : { 500, 250 })
    {
        ASSERT_TRUE (editor().resize (size, size));

        for (const auto& dialog : dialogs)
        {
            SCOPED_TRACE (juce::String (dialog.name) + " at " + juce::String (size));
            (this->*dialog.open)();
            // Its own window, not a part of the editor clipped by it: at its place as near the
            // editor's middle as the screen allows (waited for), wholly on the screen.
            const auto area = waitForDialog();
            ASSERT_TRUE (area.has_value());
            ASSERT_TRUE (editor().saveScreenshot (artefact (juce::String (dialog.name) + "-dialog-" + juce::String (size)),
                                                  area->getUnion (editor().screenArea())));

            const auto screen = editor().screenBounds();
            EXPECT_TRUE (screen.contains (*area)) << area->toString() << " on a screen of " << screen.toString();
            EXPECT_GT (area->getWidth(), size) << "the dialog is confined to the editor";

            // Escape is the dialog's Cancel, struck once now that the dialog holds the focus.
            editor().pressKey ("Escape");
            ASSERT_TRUE (waitUntilDialogClosed()) << "Escape did not close the dialog";
        }
    }
}

void HostedDialogs::typeANameIntoThePresetSaveDialog (const juce::String& screenshot, bool hostKeepsFocus)
{
    removeSaved ("Typed by keys");

    openPresetSaveDialog();
    const auto area = waitForDialog();
    ASSERT_TRUE (area.has_value());
    // From here on: the menu that opened the dialog took its keys in a window of its own, which
    // such a host does not pass keys to (its users click the menu).
    if (hostKeepsFocus)
        editor().keepFocusInHost();
    enterName (*area, "Typed by keys", screenshot);

    EXPECT_TRUE (HostedPlugin::waitUntil ([&] { return ! savedAs ("Typed by keys").isEmpty(); }, timeoutMs))
        << "no preset file of that name was saved";
    // Typed without the extension, saved with it: the preset menu lists only such files.
    const auto saved = savedAs ("Typed by keys");
    ASSERT_EQ (saved.size(), 1);
    EXPECT_EQ (saved[0].getFileName(), "Typed by keys.json");
    EXPECT_TRUE (waitUntilDialogClosed());
}

TEST_P (HostedDialogs, ThePresetSaveDialogsNameBoxTakesTypedText)
{
    typeANameIntoThePresetSaveDialog ("preset-save-name-typed", false);
}

TEST_P (HostedDialogs, ThePresetSaveDialogsNameBoxTakesTypedTextInAHostThatKeepsTheFocusOnItsWindow)
{
    typeANameIntoThePresetSaveDialog ("focus-kept-preset-save-name-typed", true);
}

TEST_P (HostedDialogs, ClosingTheEditorClosesItsDialog)
{
    openPresetLoadDialog();
    ASSERT_TRUE (waitForDialog().has_value());

    // JUCE's VST 2 wrapper keeps an editor with a dialog open until the host next opens it,
    // and runs no message loop meanwhile: the dialog goes by then.
    closeEditor();
    openEditor();
    EXPECT_TRUE (waitUntilDialogClosed());
}

TEST_P (HostedDialogs, ClosingTheEditorClosesItsDialogAndTheQuestionItAsked)
{
    if (GetParam() == Kelo::Test::PluginFormat::vst2)
        GTEST_SKIP() << "JUCE's VST 2 wrapper closes only the uppermost of two open dialogs and keeps the editor";

    removeSaved ("Kept");
    openPresetSaveDialog();
    auto area = waitForDialog();
    ASSERT_TRUE (area.has_value());
    enterName (*area, "Kept");
    ASSERT_TRUE (HostedPlugin::waitUntil ([&] { return ! savedAs ("Kept").isEmpty(); }, timeoutMs));
    ASSERT_TRUE (waitUntilDialogClosed());

    // The same name again: the dialog asks whether to overwrite the file, in a window of its own.
    openPresetSaveDialog();
    area = waitForDialog();
    ASSERT_TRUE (area.has_value());
    enterName (*area, "Kept");
    ASSERT_TRUE (HostedPlugin::waitUntil ([&] { return editor().otherWindowAreas().size() == 2; }, timeoutMs))
        << "no question about overwriting the file";

    // Both go with the editor, and a new editor opens.
    closeEditor();
    EXPECT_TRUE (HostedPlugin::waitUntil ([] { return Kelo::Test::shownWindowAreas().empty(); }, timeoutMs))
        << "a dialog stayed on the screen";
    openEditor();
}

std::optional<juce::Rectangle<int>> HostedDialogs::showWarningOfAFailedSave()
{
    // A name near the system's limit: the file the save writes first, beside the preset's,
    // cannot exist, so the save fails whatever the user's rights.
    const auto name = juce::String::repeatedString ("n", 245);
    removeSaved (name);

    openPresetSaveDialog();
    const auto dialog = waitForDialog();
    if (! dialog.has_value())
        return std::nullopt;
    enterName (*dialog, name);

    // The dialog goes and a warning box of its own takes its place, and the focus: shown where it
    // stays.
    std::vector<juce::Rectangle<int>> warning;
    if (! HostedPlugin::waitUntil ([&] {
            warning = editor().otherWindowAreas();
            return warning.size() == 1 && warning.front() != *dialog && editor().focusWindowArea() == warning.front();
        }, timeoutMs))
    {
        ADD_FAILURE() << "no warning showed holding the input focus: " << warning.size() << " windows beside the host's; "
                      << editor().describeKeyRouting();
        return std::nullopt;
    }
    EXPECT_TRUE (savedAs (name).isEmpty());
    return warning.front();
}

TEST_P (HostedDialogs, ASaveThatFailsTellsTheUserInAWindowOfItsOwn)
{
    const auto warning = showWarningOfAFailedSave();
    ASSERT_TRUE (warning.has_value());
    EXPECT_TRUE (editor().saveScreenshot (artefact ("preset-save-failed"), *warning));
    EXPECT_GT (Kelo::Test::pixelVariance (editor().screenshot (*warning)), 100.0) << "the warning shows nothing";

    // Until it is answered it blocks the editor, as a modal box does: a click on the preset
    // button opens no menu (over the editor, whose part above the warning stays as it was), and
    // the warning stays in front holding the focus.
    const auto aboveWarning = editor().screenArea().withBottom (warning->getY());
    const auto before = editor().screenshot (aboveWarning);
    editor().click (layout.point ({ "ArpHeader", "Preset" }, 0.5, 0.5));
    EXPECT_TRUE (HostedPlugin::waitUntil ([&] { return editor().focusWindowArea() == *warning; }, timeoutMs))
        << editor().describeKeyRouting();
    EXPECT_LT (Kelo::Test::differingPixels (before, editor().screenshot (aboveWarning)), 0.01) << "the editor took the click";

    // Its one button, in the middle of its bottom edge, closes it.
    const auto ok = juce::Point<double> (warning->getCentreX(), warning->getBottom() - 20.0);
    const auto editorArea = editor().screenArea().toDouble();
    editor().click ({ (ok.x - editorArea.getX()) / editorArea.getWidth(), (ok.y - editorArea.getY()) / editorArea.getHeight() });
    EXPECT_TRUE (waitUntilDialogClosed()) << "the warning stayed";
}

TEST_P (HostedDialogs, ClosingTheEditorClosesItsWarningAndTheHostMayThenDeleteThePlugin)
{
    ASSERT_TRUE (showWarningOfAFailedSave().has_value());

    // The user closes the plug-in's window with the warning still open: nothing of the plug-in
    // stays on the screen.
    closeEditor();
    EXPECT_TRUE (HostedPlugin::waitUntil ([] { return Kelo::Test::shownWindowAreas().empty(); }, timeoutMs))
        << Kelo::Test::shownWindowAreas().size() << " windows stayed on the screen with no editor open";

    // Then the plug-in goes (a host may unload its library), and a fresh one opens its editor.
    replacePlugin();
    openEditor();
    EXPECT_TRUE (editor().otherWindowAreas().empty()) << "the new editor opened beside a window of the old one";
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedDialogs, Kelo::Test::everyFormat(), Kelo::Test::formatName);
} // namespace
