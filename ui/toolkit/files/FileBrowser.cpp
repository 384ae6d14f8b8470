#include "ui/toolkit/files/FileBrowser.h"

#include <memory>
#include <utility>

namespace Kelo::GUI
{
namespace Callbacks
{
CallbackFunc getSafeFunc (Ref component, const CallbackFunc& callback)
{
    return CallbackFunc ([component, callback] {
        if (component)
            callback();
    });
}
} // namespace Callbacks

namespace Helpers
{
namespace
{
ChooserLauncher& replacedLauncher()
{
    static ChooserLauncher launcher;
    return launcher;
}

using Delivery = std::function<void (const juce::FileChooser&, const juce::Array<juce::URL>&)>;

/** JUCE's own dialog (where the system has none) as a window of its own, over the editor that
    opened it: inside the editor it would be clipped by the editor's bounds, and a plug-in's
    editor can be smaller than the dialog. Closed as cancelled when that editor goes. */
class DialogWindow : private juce::ComponentListener
{
public:
    DialogWindow (juce::Component& dialog, juce::Component* over) : box (&dialog), editor (over)
    {
        placeOver (dialog, over);
        if (editor != nullptr)
            editor->addComponentListener (this);
    }

    ~DialogWindow() override
    {
        if (editor != nullptr)
            editor->removeComponentListener (this);
    }

    /** Centred over `over`'s window (the screen's middle without one), moved and shrunk as
        needed to lie wholly within the screen's usable area. */
    static void placeOver (juce::Component& dialog, juce::Component* over)
    {
        const auto& displays = juce::Desktop::getInstance().getDisplays();
        const auto* display = over != nullptr ? displays.getDisplayForRect (over->getScreenBounds())
                                              : displays.getPrimaryDisplay();
        if (display == nullptr)
            return;

        const auto screen = display->userArea;
        const auto centre = over != nullptr ? over->getScreenBounds().getCentre() : screen.getCentre();
        const juce::Rectangle<int> size (juce::jmin (dialog.getWidth(), screen.getWidth()),
                                         juce::jmin (dialog.getHeight(), screen.getHeight()));

        // Above the host's window, which holds the editor the dialog blocks meanwhile.
        dialog.setAlwaysOnTop (true);
        dialog.setBounds (size.withCentre (centre).constrainedWithin (screen));
        dialog.toFront (true);
    }

private:
    void componentBeingDeleted (juce::Component& c) override
    {
        c.removeComponentListener (this);
        editor = nullptr;

        if (box == nullptr)
            return;

        // A question the dialog asked (overwrite the file?) lies above it and goes first.
        auto& modal = *juce::ModalComponentManager::getInstance();
        for (int above = modal.getNumModalComponents(); --above >= 0 && box->isCurrentlyModal (false);)
            if (auto* top = modal.getModalComponent (0); top != nullptr && top != box.getComponent())
                dismiss (*top);

        // The dialog's answer then arrives empty, and the chooser it belongs to is freed.
        dismiss (*box);
    }

    static void dismiss (juce::Component& c)
    {
        c.setVisible (false);
        c.exitModalState (0);
    }

    juce::Component::SafePointer<juce::Component> box;
    juce::Component* editor;
};

void launch (ChooserRequest request, Delivery deliver)
{
    if (! request.patterns.containsNonWhitespaceChars())
        request.patterns = "*";

    // No parent for JUCE's chooser: its dialog would become a child of that component.
    auto chooser = std::make_shared<juce::FileChooser> (request.title, request.start, request.patterns,
                                                        request.useNativeDialog, request.treatPackagesAsFolders);

    // The answer holds the only lasting reference to the chooser, so the chooser is freed
    // together with the answer once the result has been delivered.
    if (auto& launcher = replacedLauncher())
    {
        launcher (request, [chooser, deliver] (const juce::Array<juce::URL>& urls) { deliver (*chooser, urls); });
        return;
    }

    auto window = std::make_shared<std::unique_ptr<DialogWindow>>();
    chooser->launchAsync (request.flags, [chooser, deliver, window] (const juce::FileChooser& fc) {
        window->reset();
        deliver (fc, fc.getURLResults());
    });

    // JUCE's own dialog entered its modal state inside launchAsync; a system dialog leaves
    // none behind and places itself.
    auto* editor = request.parent.get() != nullptr ? request.parent->getTopLevelComponent() : nullptr;
    if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent()))
        *window = std::make_unique<DialogWindow> (*box, editor);
}

ChooserRequest makeRequest (int flags, Ref parent, const juce::String& title, const juce::File& start,
                            const juce::String& patterns, bool useNative, bool packages)
{
    return { flags, title, start, patterns, useNative, packages, parent };
}
} // namespace

ScopedChooserLauncher::ScopedChooserLauncher (ChooserLauncher launcher)
    : previous (std::exchange (replacedLauncher(), std::move (launcher)))
{
}

ScopedChooserLauncher::~ScopedChooserLauncher()
{
    replacedLauncher() = std::move (previous);
}

void launchFileBrowser (std::function<void (const juce::FileChooser&)> callback, int flags, Ref parent,
                        const juce::String& title, const juce::File& start, const juce::String& patterns,
                        bool useNativeDialog, bool treatPackagesAsFolders)
{
    launch (makeRequest (flags, parent, title, start, patterns, useNativeDialog, treatPackagesAsFolders),
            [callback] (const juce::FileChooser& chooser, const juce::Array<juce::URL>&) {
                if (callback)
                    callback (chooser);
            });
}

void launchFileBrowser (std::function<void (const juce::File&)> callback, int flags, Ref parent,
                        const juce::String& title, const juce::File& start, const juce::String& patterns,
                        bool useNativeDialog, bool treatPackagesAsFolders)
{
    launch (makeRequest (flags, parent, title, start, patterns, useNativeDialog, treatPackagesAsFolders),
            [callback] (const juce::FileChooser&, const juce::Array<juce::URL>& urls) {
                // Anything but a local file (a remote or content URL) counts as nothing chosen.
                if (callback && ! urls.isEmpty() && urls.getReference (0).isLocalFile())
                    callback (urls.getReference (0).getLocalFile());
            });
}

void launchFileBrowser (std::function<void (const juce::URL&)> callback, int flags, Ref parent,
                        const juce::String& title, const juce::File& start, const juce::String& patterns,
                        bool useNativeDialog, bool treatPackagesAsFolders)
{
    launch (makeRequest (flags, parent, title, start, patterns, useNativeDialog, treatPackagesAsFolders),
            [callback] (const juce::FileChooser&, const juce::Array<juce::URL>& urls) {
                if (callback)
                    callback (urls.isEmpty() ? juce::URL() : urls.getReference (0));
            });
}
} // namespace Helpers

} // namespace Kelo::GUI
