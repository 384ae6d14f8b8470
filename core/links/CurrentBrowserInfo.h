#pragma once

#include "core/events/Broadcaster.h"

#include <juce_core/juce_core.h>

namespace Kelo::GeneralUtils
{
/** The one place every link of the product is opened from. Message thread only. */
class CurrentBrowserInfo
{
public:
    /** The process-wide instance, created on first use and deleted at JUCE shutdown. */
    static CurrentBrowserInfo& get();

    /** Opens a web link: in the system browser, or, when systemBrowser is false and the
        developer mobile switch is on, by notifying the listeners that show it inside the
        plug-in. Anything but an http or https link is refused and changes nothing. Returns
        whether the link was taken. */
    bool openURL (const juce::URL& link, bool systemBrowser);

    /** Notified when a link is to be shown inside the plug-in. */
    Events::Broadcaster broadcaster;

    /** The link opened last. */
    juce::URL url;

    /** True when the last link went to the listeners, false when it went to the system browser. */
    bool shown = false;
};

} // namespace Kelo::GeneralUtils
