/*
 * Routes each accepted web link either to the broadcaster's listeners or to the current launcher,
 * recording the link and which way it went.
 */
#include "core/links/CurrentBrowserInfo.h"

#include "core/Singleton.h"
#include "core/links/Launcher.h"
#include "core/resources/DevMode.h"

namespace Kelo::GeneralUtils
{
CurrentBrowserInfo& CurrentBrowserInfo::get()
{
    return *Singleton::get<CurrentBrowserInfo>();
}

bool CurrentBrowserInfo::openURL (const juce::URL& link, bool systemBrowser)
{
    // A refused link returns before url or shown are touched.
    if (! Links::isWebLink (link))
        return false;

    url = link;

    if (! systemBrowser && DevMode::isMobile())
    {
        shown = true;
        broadcaster.notify();
        return true;
    }

    shown = false;
    return Links::launch (link);
}

} // namespace Kelo::GeneralUtils
