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

/** The one extension a save dialog asks for ("*.ext" alone), or nothing. */
juce::String savedExtension (const ChooserRequest& request)
{
    if ((request.flags & juce::FileBrowserComponent::saveMode) == 0 || ! request.patterns.startsWith ("*."))
        return {};

    const auto extension = request.patterns.substring (2).trim();
    return extension.isEmpty() || extension.containsAnyOf ("*?;, ") ? juce::String() : extension;
}

/** A name typed without the extension gets it, as the file lists of the product show only files
    with it. */
juce::String withExtension (const juce::String& name, const juce::String& extension)
{
    const auto trimmed = name.trim();
    return trimmed.isEmpty() || trimmed.endsWith ("." + extension) ? name : trimmed + "." + extension;
}

/** The answer of a save dialog, each local file given the extension it lacks, unless a file of
    that name exists: that one the dialog did not ask about overwriting. */
juce::Array<juce::URL> withExtension (juce::Array<juce::URL> urls, const juce::String& extension)
{
    if (extension.isEmpty())
        return urls;

    for (auto& url : urls)
    {
        if (! url.isLocalFile())
            continue;

        const auto file = url.getLocalFile();
        const auto named = file.getSiblingFile (withExtension (file.getFileName(), extension));
        if (named != file && ! named.exists())
            url = juce::URL (named);
    }
    return urls;
}

/** JUCE's own dialog (where the system has none) as a window of its own, over the editor that
    opened it: inside the editor it would be clipped by the editor's bounds, and a plug-in's
    editor can be smaller than the dialog. Closed as cancelled when that editor goes.

    A text box clicked in it keeps the keyboard focus: when the click also gave the dialog's window
    the windowing system's focus back (after the user had been in the host), JUCE hands the focus
    to the component that had it when the window lost it, without telling the box, and the typed
    name would go there. */
class DialogWindow : private juce::ComponentListener,
                     private juce::MouseListener,
                     private juce::KeyListener,
                     private juce::FocusChangeListener
{
public:
    DialogWindow (juce::Component& dialog, juce::Component* over, const juce::String& savedExtension)
        : box (&dialog), editor (over), extension (savedExtension)
    {
        placeOver (dialog, over);
        if (editor != nullptr)
            editor->addComponentListener (this);

        dialog.addMouseListener (this, true);
        dialog.addKeyListener (this);
        juce::Desktop::getInstance().addFocusChangeListener (this);

        browser = findBrowser (dialog);
        if (extension.isNotEmpty() && browser != nullptr)
            nameBox = findNameBox (*browser);
        if (nameBox != nullptr)
            nameBox->addKeyListener (this);
    }

    ~DialogWindow() override
    {
        if (nameBox != nullptr)
            nameBox->removeKeyListener (this);
        juce::Desktop::getInstance().removeFocusChangeListener (this);
        if (box != nullptr)
        {
            box->removeKeyListener (this);
            box->removeMouseListener (this);
        }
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
    //==============================================================================
    static juce::FileBrowserComponent* findBrowser (juce::Component& c)
    {
        if (auto* found = dynamic_cast<juce::FileBrowserComponent*> (&c))
            return found;
        for (auto* child : c.getChildren())
            if (auto* found = findBrowser (*child))
                return found;
        return nullptr;
    }

    /** The browser's box for the file name: its one editable text box of its own. */
    static juce::TextEditor* findNameBox (juce::FileBrowserComponent& b)
    {
        for (auto* child : b.getChildren())
            if (auto* text = dynamic_cast<juce::TextEditor*> (child); text != nullptr && ! text->isReadOnly())
                return text;
        return nullptr;
    }

    /** Before the dialog reads the typed name (and asks about overwriting a file of that name). */
    void completeName()
    {
        if (nameBox != nullptr)
            if (const auto name = withExtension (nameBox->getText(), extension); name != nameBox->getText())
                nameBox->setText (name, true);
    }

    void mouseDown (const juce::MouseEvent& event) override
    {
        clickedBox = nullptr;

        // The dialog's action button (Save) acts on the release of this press.
        if (auto* button = dynamic_cast<juce::Button*> (event.eventComponent);
            button != nullptr && browser != nullptr && button->getButtonText() == browser->getActionVerb())
            completeName();
    }

    void mouseUp (const juce::MouseEvent& event) override
    {
        auto* text = dynamic_cast<juce::TextEditor*> (event.eventComponent);
        if (text == nullptr && event.eventComponent != nullptr)
            text = event.eventComponent->findParentComponentOfClass<juce::TextEditor>();
        if (text == nullptr || text->isReadOnly() || ! text->isShowing())
            return;

        clickedBox = text;
        takeBackFocus();
    }

    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override
    {
        // Return in the name box confirms the name: completed before the box takes the key.
        if (origin == nameBox.getComponent())
        {
            if (key == juce::KeyPress::returnKey)
                completeName();
            return false;
        }

        // A key that reached the dialog itself (Tab, say) may move the focus on purpose.
        clickedBox = nullptr;
        return false;
    }

    void globalFocusChanged (juce::Component* focused) override
    {
        if (focused != nullptr)
            takeBackFocus();
    }

    void takeBackFocus()
    {
        auto* peer = clickedBox != nullptr ? clickedBox->getPeer() : nullptr;
        if (peer != nullptr && peer->isFocused() && clickedBox->isShowing() && ! clickedBox->hasKeyboardFocus (true))
            clickedBox->grabKeyboardFocus();
    }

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
    juce::Component::SafePointer<juce::TextEditor> clickedBox;
    juce::String extension;
    juce::FileBrowserComponent* browser = nullptr;
    juce::Component::SafePointer<juce::TextEditor> nameBox;
};

void launch (ChooserRequest request, Delivery deliver)
{
    if (! request.patterns.containsNonWhitespaceChars())
        request.patterns = "*";

    const auto extension = savedExtension (request);
    deliver = [deliver = std::move (deliver), extension] (const juce::FileChooser& chooser, const juce::Array<juce::URL>& urls) {
        deliver (chooser, withExtension (urls, extension));
    };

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
        *window = std::make_unique<DialogWindow> (*box, editor, extension);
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
