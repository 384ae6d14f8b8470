/*
 * Builds the preset pop-up menu and carries out its actions. createPresetPopup lists the init and
 * default loads, the factory and user folder trees, and the save, load, folder and update entries.
 * Every entry is wrapped by guarded, so it runs only while the preset and its button still exist.
 * Each load goes through asUndoStep, which applies the change and then records it as one named
 * transaction on the button's undo interface. Saving to the menu goes to the nearest DialogHolder
 * among the button's parents, else the default one. ScopedFolderOpener swaps the folder opener for
 * a scope.
 */
#include "ui/toolkit/presets/PresetMenu.h"

#include "core/Singleton.h"
#include "core/links/Launcher.h"
#include "core/net/VersionServers.h"
#include "frame/presets/Base.h"
#include "frame/presets/Initializer.h"
#include "frame/presets/PresetList.h"
#include "frame/presets/Validation.h"
#include "frame/undo/Undo.h"
#include "ui/toolkit/files/FileBrowser.h"
#include "ui/toolkit/images/Images.h"
#include "ui/toolkit/menus/DropDownMenu.h"

namespace Kelo::GUI::PresetControls
{
namespace
{
// juce::FileBrowserComponent flags: open mode, files, tree view (37); save mode, files, tree
// view, warn about overwriting (166).
constexpr int loadFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                          | juce::FileBrowserComponent::useTreeView;
constexpr int saveFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                          | juce::FileBrowserComponent::useTreeView
                          | juce::FileBrowserComponent::warnAboutOverwriting;
// Checks the sums stated above, so a change in JUCE's flag values fails the build instead of
// opening a different kind of browser.
static_assert (loadFlags == 37 && saveFlags == 166);

/** A menu action that runs only while both the preset and its button exist: a menu or dialog
    can answer after the editor closed. */
std::function<void()> guarded (Presets::Base& preset, Ref button, std::function<void (Presets::Base&)> action)
{
    return [weak = juce::WeakReference<Presets::Base> (&preset), button, action = std::move (action)] {
        if (auto* p = weak.get(); p != nullptr && button.get() != nullptr)
            action (*p);
    };
}

void addHeading (juce::PopupMenu& menu, const juce::String& text)
{
    juce::PopupMenu::Item item (text);
    // Disabled, so it shows as a label that cannot be chosen.
    item.itemID = -1;
    item.isEnabled = false;
    menu.addItem (std::move (item));
}

juce::String patternFor (const Presets::Base& preset)
{
    return "*." + preset.getExtension();
}

FolderOpener& currentOpener()
{
    // One opener for the whole process, made on first use; ScopedFolderOpener swaps it out and
    // back.
    static FolderOpener opener = openFolderInSystemBrowser;
    return opener;
}

/** A save the user asked for either worked or is reported to them: the work they meant to
    keep is not on disk. The warning belongs to the button's editor. */
void reportSave (const juce::URL& url, const juce::Result& result, Ref button)
{
    if (result.wasOk())
        return;

    // A local target is named by its file name, and any other URL by the file name part of the
    // URL.
    const auto fileName = url.isLocalFile() ? url.getLocalFile().getFileName() : url.getFileName();
    Helpers::showWarning ("The preset was not saved as \"" + fileName + "\".\n" + result.getErrorMessage(), button.get());
}

class DefaultDialogHolder : public DialogHolder
{
public:
    void showSaveDialog (Presets::Base& preset, Ref button) override { savePresetDefaultDialog (preset, button); }
};
} // namespace

//==============================================================================
juce::PopupMenu createPresetPopup (Presets::Base& preset, Ref button)
{
    juce::PopupMenu menu;

    addMenuItem (menu, "Init Preset", guarded (preset, button, [button] (Presets::Base& p) { loadInit (p, button); }));
    addMenuItem (menu, "Default Preset", guarded (preset, button, [button] (Presets::Base& p) { loadDefault (p, button); }));
    menu.addSeparator();

    addHeading (menu, "Factory:");
    // The tree's root is not listed itself: its children fill the menu directly under the heading.
    createPresetSubmenu (menu, preset, Presets::getFactoryTree (preset), button);
    menu.addSeparator();

    addHeading (menu, "User:");
    createPresetSubmenu (menu, preset, Presets::getListTree (preset, preset.getUserFolder()), button);
    menu.addSeparator();

    addMenuItem (menu, "Save To Menu", guarded (preset, button, [button] (Presets::Base& p) { saveToMenu (p, button); }));
    addMenuItem (menu, "Save to File", guarded (preset, button, [button] (Presets::Base& p) { savePresetDefaultDialog (p, button); }));
    addMenuItem (menu, "Load from File", guarded (preset, button, [button] (Presets::Base& p) { loadPresetDialog (p, button); }));
    addMenuItem (menu, "Show Preset Dir", guarded (preset, button, [] (Presets::Base& p) { showPresetFolder (p); }));
    addMenuItem (menu, "Check For Updates", guarded (preset, button, [] (Presets::Base&) { checkForUpdates(); }));

    return menu;
}

void createPresetSubmenu (juce::PopupMenu& menu, Presets::Base& preset, const Files::Tree& tree, Ref button)
{
    // Folders come first, each as a recursive submenu, then the preset files, so every level lists
    // its subfolders above its presets. A folder with no presets still gets a submenu.
    for (const auto& child : tree.children)
    {
        if (! child.file.isDirectory())
            continue;

        juce::PopupMenu sub;
        createPresetSubmenu (sub, preset, child, button);
        menu.addSubMenu (child.file.getFileName(), sub, true);
    }

    const auto extension = preset.getExtension();

    for (const auto& child : tree.children)
    {
        const auto& file = child.file;
        // Exact, letter case included: "X.JSON" is not a preset of a "json" kind.
        if (file.isDirectory() || file.getFileExtension() != "." + extension)
            continue;

        // The item shows the name without its extension. The file is captured by value, so the
        // item can still load it after the tree is gone.
        addMenuItem (menu, file.getFileNameWithoutExtension(),
                     guarded (preset, button, [file, button] (Presets::Base& p) { loadPresetFile (p, file, button); }));
    }
}

//==============================================================================
void asUndoStep (Ref component, const juce::String& name, const std::function<void()>& action)
{
    // Looked up before the action and held weakly: if the interface is deleted while the action
    // runs, no transaction is recorded. With no component the action still runs, but nothing is
    // recorded.
    juce::WeakReference<Undo::Interface> undo;
    if (auto* c = component.get())
        undo = &Undo::getInterface (*c);

    action();

    if (auto* u = undo.get())
    {
        // The change is already applied at this point; the transaction only marks it as changed
        // under the given name.
        u->beginTransaction();
        u->setChanged();
        u->endTransaction (name);
    }
}

void loadPresetFile (Presets::Base& preset, const juce::File& file, Ref button)
{
    asUndoStep (button, "Load Preset", [&] { preset.loadFromFile (file); });
}

void loadInit (Presets::Base& preset, Ref button)
{
    asUndoStep (button, "Load Init", [&] {
        const auto& snapshot = preset.getInitialState().snapshot;
        // A snapshot that fails validation is not loaded, but the name is still set to Init.
        if (preset.validate (snapshot))
            preset.loadFromJson (snapshot, { 0, 0 });

        preset.name = "Init";
    });
}

void loadDefault (Presets::Base& preset, Ref button)
{
    asUndoStep (button, "Load Default", [&] { preset.loadFromFile (preset.getDefaultPresetName()); });
}

void saveToMenu (Presets::Base& preset, Ref button)
{
    // Walks up from the button's parent and lets the first DialogHolder ancestor show the dialog.
    // With no button, or no holder among its parents, the shared default does it, which opens the
    // standard save dialog.
    if (auto* c = button.get())
        for (auto* parent = c->getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
            if (auto* holder = dynamic_cast<DialogHolder*> (parent))
                return holder->showSaveDialog (preset, button);

    DialogHolder::getDefault().showSaveDialog (preset, button);
}

void loadPresetDialog (Presets::Base& preset, Ref button)
{
    const auto folder = preset.getUserFolder();
    // Made before the browser opens, so the browser can start in the user folder.
    Files::createDirectoryIfMissing (folder);

    auto onChosen = [weak = juce::WeakReference<Presets::Base> (&preset), button] (const juce::URL& url) {
        auto* p = weak.get();
        // Checked again when the choice arrives, because the browser answers later, possibly after
        // the editor has closed.
        if (p == nullptr || button.get() == nullptr)
            return;

        // Only a local file is read, and only up to the preset size cap: a remote address or
        // anything unreadable counts as a cancel.
        asUndoStep (button, "Load Preset", [p, &url] {
            if (! url.isLocalFile())
                return;

            const auto file = url.getLocalFile();
            const auto json = Presets::readPresetFile (file);
            if (p->validate (json))
            {
                p->loadFromJson (json, { 0, 0 });
                // The preset takes the chosen file's name without its extension.
                p->name = file.getFileNameWithoutExtension();
            }
        });
    };

    Helpers::launchFileBrowser (std::function<void (const juce::URL&)> (std::move (onChosen)), loadFlags, button,
                                "Load Preset", folder, patternFor (preset), true, false);
}

void savePresetDefaultDialog (Presets::Base& preset, Ref button)
{
    const auto folder = preset.getUserFolder();
    Files::createDirectoryIfMissing (folder);

    auto onChosen = [weak = juce::WeakReference<Presets::Base> (&preset), button] (const juce::URL& url) {
        // An empty URL saves nothing and reports nothing.
        if (auto* p = weak.get(); p != nullptr && button.get() != nullptr && ! url.isEmpty())
            reportSave (url, p->save (url), button);
    };

    Helpers::launchFileBrowser (std::function<void (const juce::URL&)> (std::move (onChosen)), saveFlags, button,
                                "Save Preset", folder, patternFor (preset), true, false);
}

bool showPresetFolder (const Presets::Base& preset)
{
    const auto folder = preset.getUserFolder();
    // An empty path or a missing folder returns false without calling the opener; otherwise the
    // opener's own result is returned.
    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        return false;

    return currentOpener() (folder);
}

void checkForUpdates()
{
    Versions::Servers::get (updateProduct).checkForUpdates();
}

DialogHolder& DialogHolder::getDefault()
{
    return *Singleton::get<DefaultDialogHolder>();
}

//==============================================================================
bool openFolderInSystemBrowser (const juce::File& folder)
{
   #if JUCE_LINUX || JUCE_BSD
    // On Linux and BSD the folder is handed to xdg-open as a detached process; elsewhere JUCE
    // opens it with the system's default handler.
    return Links::startDetached ("xdg-open", { folder.getFullPathName() });
   #else
    return folder.startAsProcess();
   #endif
}

// The current opener is moved into previous before the new one is installed, and moved back on
// destruction, so nested scopes restore their openers in reverse order.
ScopedFolderOpener::ScopedFolderOpener (FolderOpener opener) : previous (std::move (currentOpener()))
{
    currentOpener() = std::move (opener);
}

ScopedFolderOpener::~ScopedFolderOpener()
{
    currentOpener() = std::move (previous);
}

} // namespace Kelo::GUI::PresetControls
