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

void launch (ChooserRequest request, Delivery deliver)
{
    if (! request.patterns.containsNonWhitespaceChars())
        request.patterns = "*";

    auto chooser = std::make_shared<juce::FileChooser> (request.title, request.start, request.patterns,
                                                        request.useNativeDialog, request.treatPackagesAsFolders,
                                                        request.parent.get());

    // The answer holds the only lasting reference to the chooser, so the chooser is freed
    // together with the answer once the result has been delivered.
    if (auto& launcher = replacedLauncher())
    {
        launcher (request, [chooser, deliver] (const juce::Array<juce::URL>& urls) { deliver (*chooser, urls); });
        return;
    }

    chooser->launchAsync (request.flags, [chooser, deliver] (const juce::FileChooser& fc) {
        deliver (fc, fc.getURLResults());
    });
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
