#pragma once

#include "core/links/LinksManager.h"
#include "frame/parameters/Connector.h"
#include "ui/editor/widgets/ArpLabel.h"
#include "ui/editor/widgets/Buttons.h"
#include "ui/toolkit/buttons/Transparent.h"
#include "ui/toolkit/images/Images.h"
#include "ui/toolkit/widgets/Widget.h"

#include <array>

// Message thread only. Every link leaves through Kelo::GeneralUtils::CurrentBrowserInfo, which
// hands only http and https addresses to the system browser.

namespace Kelo::GUI::Plugins::OrvexArp
{
/** The row of five social-network buttons: each an icon under an invisible click area that
    opens the maker's page on that network (the addresses are settings, Kelo::Links). */
class Socials : public Widget
{
public:
    enum Service
    {
        facebook,
        instagram,
        linkedIn,
        youtube,
        discord,
        numServices
    };

    explicit Socials (LinksManager& links);
    ~Socials() override;

    void resized() override;

    void facebookButton();
    void instagramButton();
    void linkedInButton();
    void youtubeButton();
    void discordButton();

    /** The layout entry a service's icon and click area share. */
    static const char* getEntryName (int service);

    LinksManager& links;
    std::array<SVGImage, numServices> icons { {
        { "Facebook.svg", "BinaryData" },
        { "Instagram.svg", "BinaryData" },
        { "LinkedIn.svg", "BinaryData" },
        { "Youtube.svg", "BinaryData" },
        { "discord.svg", "BinaryData" },
    } };
    std::array<Buttons::TransparentToggle, numServices> toggles;
};

namespace Popups
{
/** The about panel over the editor: the logos, the about text, the running version, the
    website and manual buttons and the social buttons. It exists exactly while the about flag
    is set: destroying it (a click beside it, or the editor closing) clears the flag. */
class LogoPopup : public Widget
{
public:
    explicit LogoPopup (bool& aboutFlag);
    ~LogoPopup() override;

    void resized() override;

    void arpVisitWebsite();
    void viewManual();

    /** "Version " and the version the plug-in reports to its host. */
    static juce::String getVersionText();
    /** The home page's address as users read it: without its scheme and a closing slash. */
    static juce::String getWebsiteText();

    LinksManager& links;
    Parameters::Connector flagConnector;
    Generic::SolidFill back { "LogoPopupBack" };
    SVGImage makerLogo { "BrinlodeLogo.svg", "BinaryData" };
    ImageComponent productLogo { "OpacityOrvex.png" };
    SVGImage aboutText { "AboutText.svg", "BinaryData" };
    Socials socials { links };
    RectangleButton website;
    RectangleButton manual;
    ArpLabel version { getVersionText() };
};
} // namespace Popups

} // namespace Kelo::GUI::Plugins::OrvexArp
