#pragma once

#include "core/files/Files.h"
#include "ui/toolkit/Ref.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Message thread only. Menu actions and dialog answers run later, when the button that asked
// may be gone: they then do nothing.

namespace Kelo::Presets
{
class Base;
}

namespace Kelo::GUI::PresetControls
{
/** The update-check entry that "Check For Updates" asks again, for both preset kinds. */
inline const juce::String updateProduct { "Orvex-arp" };

/** The whole preset menu of preset for button: init, default, the factory and user trees,
    save, load, show folder, check for updates. Built from the folders as they are now. */
juce::PopupMenu createPresetPopup (Presets::Base& preset, Ref button);

/** Adds the tree's folders (as sub-menus) and then its presets of the kind's exact extension
    to menu; choosing one loads it as one undo step "Load Preset". */
void createPresetSubmenu (juce::PopupMenu& menu, Presets::Base& preset, const Files::Tree& tree, Ref button);

/** Opens the load chooser on the user folder. The chosen local file, when it is a valid preset
    of the kind and not too large, replaces the state and names it; anything else (a cancel, a
    remote address, a bad file) loads nothing. Either way one undo step "Load Preset". */
void loadPresetDialog (Presets::Base& preset, Ref button);

/** Opens the save chooser on the user folder and saves the preset to the chosen file; a save
    that fails is reported in a warning box that names the file and the reason. */
void savePresetDefaultDialog (Presets::Base& preset, Ref button);

/** Runs action, then records one undo step with that name on the component's nearest undo
    interface, whether or not the action changed anything, so every preset load is a step the
    user can go back over. The interface is found before the action: a load may rebuild the
    panel that holds the component. */
void asUndoStep (Ref component, const juce::String& name, const std::function<void()>& action);

/** The menu's actions, each recorded as its undo step on the button's nearest undo interface. */
void loadInit (Presets::Base& preset, Ref button);
void loadDefault (Presets::Base& preset, Ref button);
void loadPresetFile (Presets::Base& preset, const juce::File& file, Ref button);
void saveToMenu (Presets::Base& preset, Ref button);
/** Opens the user folder in the system's file browser when it exists; false otherwise. */
bool showPresetFolder (const Presets::Base& preset);
/** Forgets the dismissed version, enables the banner and asks the version server again. */
void checkForUpdates();

/** A component that supplies its own save dialog for "Save To Menu". Without one among the
    button's ancestors the default runs savePresetDefaultDialog. */
class DialogHolder
{
public:
    virtual ~DialogHolder() = default;
    virtual void showSaveDialog (Presets::Base& preset, Ref button) = 0;

    /** The process-wide default. */
    static DialogHolder& getDefault();
};

/** What opens a folder in the system's file browser. */
using FolderOpener = std::function<bool (const juce::File&)>;

/** Opens the folder without a shell: on Linux xdg-open with the path as its one argument,
    elsewhere the system's own way of revealing a folder. */
bool openFolderInSystemBrowser (const juce::File& folder);

/** Puts another folder opener in place for the life of this object (tests). */
class ScopedFolderOpener
{
public:
    explicit ScopedFolderOpener (FolderOpener opener);
    ~ScopedFolderOpener();

    ScopedFolderOpener (const ScopedFolderOpener&) = delete;
    ScopedFolderOpener& operator= (const ScopedFolderOpener&) = delete;

private:
    FolderOpener previous;
};

} // namespace Kelo::GUI::PresetControls
