/*
 * Builds the about panel and its row of social buttons. Each social toggle opens an address from
 * the link settings in the system browser, while the panel's website and manual buttons go through
 * the links manager. The panel is tied to the about flag: its destructor clears the flag, so
 * whatever follows the flag sees the panel as closed.
 */
#include "ui/editor/header/AboutPopup.h"

#include "core/links/Addresses.h"
#include "core/links/CurrentBrowserInfo.h"

namespace Kelo::GUI::Plugins::OrvexArp
{
namespace
{
void openInSystemBrowser (const juce::String& address)
{
    // Every social link goes out through this one helper.
    GeneralUtils::CurrentBrowserInfo::get().openURL (juce::URL (address), true);
}
} // namespace

Socials::Socials (LinksManager& l) : links (l)
{
    // The array is indexed by Service, so each toggle lines up with its icon and its layout entry.
    toggles[facebook].onClick = CallbackFunc ([this] { facebookButton(); });
    toggles[instagram].onClick = CallbackFunc ([this] { instagramButton(); });
    toggles[linkedIn].onClick = CallbackFunc ([this] { linkedInButton(); });
    toggles[youtube].onClick = CallbackFunc ([this] { youtubeButton(); });
    toggles[discord].onClick = CallbackFunc ([this] { discordButton(); });

    for (auto& icon : icons)
    {
        // Icons let clicks through; the toggles, added after them, lie on top and take the clicks.
        icon.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (icon);
    }

    for (auto& toggle : toggles)
        addAndMakeVisible (toggle);
}

Socials::~Socials() = default;

const char* Socials::getEntryName (int service)
{
    static const char* const names[] = { "Facebook", "Instagram", "LinkedIn", "Youtube", "Discord" };
    // Any index outside the five services gets an empty string instead of reading past the array.
    return service >= 0 && service < numServices ? names[service] : "";
}

void Socials::resized()
{
    for (int i = 0; i < numServices; ++i)
    {
        // Icon and toggle share one entry, so each click area covers exactly its icon.
        placeChild (icons[(size_t) i], getEntryName (i));
        placeChild (toggles[(size_t) i], getEntryName (i));
    }
}

void Socials::facebookButton()
{
    openInSystemBrowser (Links::getAddresses().facebook);
}

void Socials::instagramButton()
{
    openInSystemBrowser (Links::getAddresses().instagram);
}

void Socials::linkedInButton()
{
    openInSystemBrowser (Links::getAddresses().linkedIn);
}

void Socials::youtubeButton()
{
    openInSystemBrowser (Links::getAddresses().youtube);
}

void Socials::discordButton()
{
    openInSystemBrowser (Links::getAddresses().discord);
}

//==============================================================================
namespace Popups
{
LogoPopup::LogoPopup (bool& aboutFlag)
    : links (LinksManager::get()),
      flagConnector (aboutFlag),
      website (CallbackFunc ([this] { arpVisitWebsite(); }), getWebsiteText()),
      manual (CallbackFunc ([this] { viewManual(); }), "View Manual")
{
    version.relativeHeight = 0.018f;

    // The pictures let clicks through to the fill beneath them.
    for (auto* image : std::initializer_list<juce::Component*> { &makerLogo, &productLogo, &aboutText })
        image->setInterceptsMouseClicks (false, false);

    // The fill takes the clicks that miss every button, so they never reach the catcher.
    addAndMakeVisible (back);
    addAndMakeVisible (makerLogo);
    addAndMakeVisible (productLogo);
    addAndMakeVisible (aboutText);
    addAndMakeVisible (socials);
    addAndMakeVisible (website);
    addAndMakeVisible (manual);
    addAndMakeVisible (version);
}

LogoPopup::~LogoPopup()
{
    // First: the logo's toggle and the header follow the flag, and the next editor opens closed.
    flagConnector.setValueNotifyingHost (0.0f);
}

void LogoPopup::resized()
{
    fillArea (back, getLocalBounds().toFloat());
    placeChild (makerLogo, "AboutBrinlodeLogo");
    placeChild (productLogo, "AboutOrvexLogo");
    placeChild (aboutText, "AboutText");
    placeChild (socials, "AboutSocials");
    placeChild (website, "AboutVisitWebsite");
    placeChild (manual, "AboutViewManual");
    placeChild (version, "AboutVersion");
}

void LogoPopup::arpVisitWebsite()
{
    links.openHomePage();
}

void LogoPopup::viewManual()
{
    links.openManual();
}

juce::String LogoPopup::getVersionText()
{
    // JucePlugin_VersionString is the version macro that the JUCE build defines.
    return juce::String ("Version ") + JucePlugin_VersionString;
}

juce::String LogoPopup::getWebsiteText()
{
    auto text = Links::getAddresses().homePage;

    // Case is ignored, and each scheme is checked once, https first.
    for (auto* scheme : { "https://", "http://" })
        if (text.startsWithIgnoreCase (scheme))
            text = text.substring ((int) std::strlen (scheme));

    // A while rather than an if, so several closing slashes all go.
    while (text.endsWithChar ('/'))
        text = text.dropLastCharacters (1);

    return text;
}
} // namespace Popups

} // namespace Kelo::GUI::Plugins::OrvexArp
