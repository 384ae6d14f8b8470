#pragma once

#include "core/CallbackFunc.h"
#include "ui/toolkit/Ref.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Message thread only. The dialog itself runs in the system's hands and answers later, on the
// message thread.

namespace Kelo::GUI
{
namespace Callbacks
{
/** A callback that runs only while the component exists: a dialog answer or a click that
    deleted its own control then does nothing instead of touching freed memory. With no
    component it never runs. */
CallbackFunc getSafeFunc (Ref component, const CallbackFunc& callback);
} // namespace Callbacks

namespace Helpers
{
/** What one dialog asks for; flags are juce::FileBrowserComponent flags. */
struct ChooserRequest
{
    int flags = 0;
    juce::String title;
    juce::File start;
    /** Never blank: a blank pattern list becomes "*". */
    juce::String patterns;
    bool useNativeDialog = true;
    bool treatPackagesAsFolders = false;
    /** The dialog is centred over this component's window and closes with it. */
    Ref parent;
};

/** Answers a request exactly once, later, on the message thread, with the chosen URLs (none
    when the user cancelled). */
using ChooserAnswer = std::function<void (const juce::Array<juce::URL>&)>;
using ChooserLauncher = std::function<void (const ChooserRequest&, ChooserAnswer)>;

/** Replaces the system dialog with launcher until the object dies (tests, headless tools). A
    launched juce::FileChooser is then never shown: the FileChooser form of launchFileBrowser
    receives a chooser that holds no results. */
class ScopedChooserLauncher
{
public:
    explicit ScopedChooserLauncher (ChooserLauncher launcher);
    ~ScopedChooserLauncher();

    ScopedChooserLauncher (const ScopedChooserLauncher&) = delete;
    ScopedChooserLauncher& operator= (const ScopedChooserLauncher&) = delete;

private:
    ChooserLauncher previous;
};

/** Opens a file dialog and returns at once. Where the system has no dialog, JUCE's opens as a
    window of its own, centred over the parent's window and wholly on the screen, and closes
    as cancelled when that window goes. The chooser lives until its answer has been delivered.
    The FileChooser form is called in every case and reads the results itself. */
void launchFileBrowser (std::function<void (const juce::FileChooser&)> callback, int flags, Ref parent,
                        const juce::String& title, const juce::File& start, const juce::String& patterns,
                        bool useNativeDialog, bool treatPackagesAsFolders);

/** File form: called with the first chosen file; not called at all on a cancel, nor when the
    choice is not a local file. */
void launchFileBrowser (std::function<void (const juce::File&)> callback, int flags, Ref parent,
                        const juce::String& title, const juce::File& start, const juce::String& patterns,
                        bool useNativeDialog, bool treatPackagesAsFolders);

/** URL form: always called, with the first chosen URL or an empty URL on a cancel; callers must
    treat the empty URL as a cancel. */
void launchFileBrowser (std::function<void (const juce::URL&)> callback, int flags, Ref parent,
                        const juce::String& title, const juce::File& start, const juce::String& patterns,
                        bool useNativeDialog, bool treatPackagesAsFolders);
} // namespace Helpers

} // namespace Kelo::GUI
