#pragma once

#include <juce_core/juce_core.h>

namespace Kelo::Links
{
/** A product's set of web links. */
class Manager
{
public:
    virtual ~Manager() = default;

    virtual void openShop() = 0;

    /** The address of the installer download. */
    virtual juce::String getDownloadURL() = 0;

    /** The address of the user manual. */
    virtual juce::String getManualURL() = 0;
};
} // namespace Kelo::Links

namespace Kelo::GUI::Plugins::OrvexArp
{
/** The product's links, over the address settings (Kelo::Links::Addresses). Every link opens
    in the system browser through Kelo::GeneralUtils::CurrentBrowserInfo. Holds no data, so the
    product state keeps one as a member as well. Message thread. */
class LinksManager : public Links::Manager
{
public:
    /** The process-wide instance, created on first use and deleted at JUCE shutdown. */
    static LinksManager& get();

    void openShop() override;
    juce::String getDownloadURL() override;
    juce::String getManualURL() override;

    void openManual();
    void openHomePage();
};

} // namespace Kelo::GUI::Plugins::OrvexArp
