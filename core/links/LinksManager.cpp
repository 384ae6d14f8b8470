/*
 * Builds each product link from the current address settings at every call and opens it in the
 * system browser through CurrentBrowserInfo; an empty setting yields an empty address, which
 * openURL refuses as not a web link.
 */
#include "core/links/LinksManager.h"

#include "core/Singleton.h"
#include "core/links/Addresses.h"
#include "core/links/CurrentBrowserInfo.h"

namespace Kelo::GUI::Plugins::OrvexArp
{
namespace
{
void openInSystemBrowser (const juce::String& address)
{
    GeneralUtils::CurrentBrowserInfo::get().openURL (juce::URL (address), true);
}

juce::String inDownloadFolder (const char* fileName)
{
    const auto folder = Links::getAddresses().downloadFolder;
    // The file name is joined directly, with no slash inserted, so a folder setting ending in
    // "/downloads/" gives ".../downloads/" plus the name; an empty folder gives an empty address.
    return folder.isEmpty() ? juce::String() : folder + fileName;
}
} // namespace

LinksManager& LinksManager::get()
{
    return *Singleton::get<LinksManager>();
}

void LinksManager::openShop()
{
    openInSystemBrowser (Links::getAddresses().shop);
}

juce::String LinksManager::getDownloadURL()
{
    return inDownloadFolder ("Orvex-Arp.exe");
}

juce::String LinksManager::getManualURL()
{
    return inDownloadFolder ("OrvexArpManual.pdf");
}

void LinksManager::openManual()
{
    openInSystemBrowser (getManualURL());
}

void LinksManager::openHomePage()
{
    openInSystemBrowser (Links::getAddresses().homePage);
}

} // namespace Kelo::GUI::Plugins::OrvexArp
