#pragma once

#include "core/links/LinksManager.h"
#include "core/net/VersionServers.h"
#include "ui/editor/widgets/ArpLabel.h"
#include "ui/editor/widgets/Buttons.h"
#include "ui/toolkit/images/Images.h"
#include "ui/toolkit/popups/Popups.h"
#include "ui/toolkit/widgets/Widget.h"

#include <memory>

// Message thread only: built, clicked, refreshed and deleted there.

namespace Kelo::GUI::Plugins::OrvexArp
{
/** The banner an editor shows in its overlay slot while the maker reports a newer version
    than the running one that the user has not dismissed. A click anywhere on it but on the
    download button dismisses that version for good, in every open editor. */
class OutOfDate : public Widget
{
public:
    static constexpr const char* productName = "Orvex-arp";
    static constexpr const char* runningVersion = JucePlugin_VersionString; // what the host is told

    explicit OutOfDate (Versions::Server& server, LinksManager& links = LinksManager::get());
    ~OutOfDate() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;

    /** The download button: opens the installer's address in the system browser. The banner
        stays. */
    void updateButton();

    /** Whether the server's answer asks for a banner: checks enabled, a reported version
        newer than the running one, and newer than the last dismissed one. */
    static bool shouldShow (const Versions::Server& server);

    /** What an editor runs whenever the product's server notifies: puts a fresh banner into
        overlaySlot while the rule holds, else takes out the one it holds. A banner taken out
        leaves the slot (and the screen) at once but is deleted from the message loop a moment
        later, since the notification may come from that banner's own mouse handler. */
    static void refresh (OptionalComp& overlaySlot, Versions::Server& server);
    /** The same on the product's server. */
    static void refresh (OptionalComp& overlaySlot);

    Versions::Server& server;
    LinksManager& links;
    Generic::SolidFill back { "LogoPopupBack" };
    ImageComponent logo { "OpacityOrvex.png" };
    ArpLabel title { "New Version Available!" };
    ArpLabel hint { "Click Anywhere to Dismiss" };
    RectangleButton download;
};

} // namespace Kelo::GUI::Plugins::OrvexArp
