/*
 * Checks how links leave the program. CurrentBrowserInfo::openURL lets only well-formed http and
 * https addresses through, and product links from LinksManager use the configured addresses. A
 * mobile developer switch turns in-plugin requests into a notification instead of a launch, and
 * startDetached passes an address to a program as one untouched argument. The fixture swaps the
 * launcher for a recorder, installs test addresses, points the desktop at a temporary folder and
 * resets the shared browser state. It also registers a listener that counts notifications.
 */
#include "core/links/Addresses.h"
#include "core/links/CurrentBrowserInfo.h"
#include "core/links/Launcher.h"
#include "core/links/LinksManager.h"

#include "core/files/Files.h"
#include "core/resources/DevMode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace Kelo;
using Kelo::GeneralUtils::CurrentBrowserInfo;
using Kelo::GUI::Plugins::OrvexArp::LinksManager;

namespace
{
/** Replaces the browser: records every link it is handed. */
class LinksTest : public testing::Test
{
protected:
    void SetUp() override
    {
        desktop = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("desk", "", false);
        ASSERT_TRUE (desktop.createDirectory());
        desktopOverride = std::make_unique<Files::ScopedLocationOverride> (juce::File::userDesktopDirectory, desktop);

        // CurrentBrowserInfo is shared by the whole process, so its address and shown flag are
        // reset before every test.
        auto& info = CurrentBrowserInfo::get();
        info.url = juce::URL();
        info.shown = false;
        inPluginListener.callback = [this] { ++notified; };
        info.broadcaster.add (inPluginListener);
    }

    void TearDown() override
    {
        desktopOverride.reset();
        desktop.deleteRecursively();
    }

    std::vector<juce::String> launched;
    // Returning true reports each launch as successful; the link is kept as text for comparison.
    Links::ScopedLauncher recorder { [this] (const juce::URL& u) {
        launched.push_back (u.toString (true));
        return true;
    } };
    // The second, third and fourth addresses are the home page, the shop and the download base
    // used below. The download and manual file names are appended to the last one.
    const Links::ScopedAddresses addresses { { "https://versions.example.test", "https://home.example.test/",
                                               "https://home.example.test/shop", "https://files.example.test/dl/" } };
    juce::File desktop;
    std::unique_ptr<Files::ScopedLocationOverride> desktopOverride;

    /** Stands in for the view that shows links inside the plug-in. */
    Events::Listener inPluginListener;
    int notified = 0;
};
} // namespace

TEST_F (LinksTest, OnlyHttpAndHttpsLinksReachTheBrowser)
{
    struct Case
    {
        const char* link;
        bool opened;
    };

    // The scheme is matched without regard to case. An empty address, one with no host, and ones
    // holding a space or a newline are refused even with an http or https scheme.
    const Case cases[] = {
        { "https://home.example.test/page?a=1", true },
        { "http://home.example.test/", true },
        { "HTTPS://home.example.test/", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "ftp://home.example.test/file", false },
        { "mailto:someone@example.test", false },
        { "smb://server/share", false },
        { "", false },
        { "https://", false },
        { "https://home.example.test/a b", false },
        { "https://home.example.test/\n--new-window", false },
    };

    auto& info = CurrentBrowserInfo::get();

    for (const auto& c : cases)
    {
        launched.clear();
        // A known address and shown flag set before each case let a refused link be seen to change
        // nothing.
        info.url = juce::URL ("https://before.example.test/");
        info.shown = true;

        // true asks for the system browser, so no listener is notified, and a successful open
        // clears shown.
        EXPECT_EQ (info.openURL (juce::URL (c.link), true), c.opened) << c.link;
        EXPECT_EQ (launched.size(), c.opened ? 1u : 0u) << c.link;
        EXPECT_EQ (notified, 0) << c.link;

        if (c.opened)
        {
            EXPECT_EQ (info.url, juce::URL (c.link)) << c.link;
            EXPECT_FALSE (info.shown) << c.link;
        }
        else
        {
            // A refused link changes nothing.
            EXPECT_EQ (info.url.toString (true), "https://before.example.test/") << c.link;
            EXPECT_TRUE (info.shown) << c.link;
        }
    }
}

TEST_F (LinksTest, ProductLinksOpenTheirAddressesInTheSystemBrowser)
{
    auto& links = LinksManager::get();
    // get returns one shared instance.
    EXPECT_EQ (&links, &LinksManager::get());

    EXPECT_EQ (links.getDownloadURL(), "https://files.example.test/dl/Orvex-Arp.exe");
    EXPECT_EQ (links.getManualURL(), "https://files.example.test/dl/OrvexArpManual.pdf");

    links.openManual();
    links.openHomePage();
    links.openShop();

    // Launches follow call order, and the browser state keeps only the last address.
    EXPECT_EQ (launched, (std::vector<juce::String> { "https://files.example.test/dl/OrvexArpManual.pdf",
                                                      "https://home.example.test/", "https://home.example.test/shop" }));
    EXPECT_FALSE (CurrentBrowserInfo::get().shown);
    EXPECT_EQ (CurrentBrowserInfo::get().url.toString (true), "https://home.example.test/shop");
}

TEST_F (LinksTest, EmptyAddressesOpenNothing)
{
    const Links::ScopedAddresses none ({ {}, {}, {}, {} });
    LinksManager links; // the product state holds one of its own

    // Empty addresses give empty product links, and opening them launches nothing.
    EXPECT_EQ (links.getDownloadURL(), "");
    EXPECT_EQ (links.getManualURL(), "");
    links.openManual();
    links.openHomePage();
    links.openShop();
    EXPECT_TRUE (launched.empty());
}

// The mobile switch is read once per process; ctest runs every test in a process of its own.
TEST_F (LinksTest, WithoutTheMobileSwitchAnInPluginRequestStillOpensTheSystemBrowser)
{
    if (DevMode::isMobile())
        GTEST_SKIP() << "the mobile switch was already taken as on in this process";

    auto& info = CurrentBrowserInfo::get();

    EXPECT_TRUE (info.openURL (juce::URL ("https://home.example.test/x"), false));
    EXPECT_EQ (launched.size(), 1u);
    EXPECT_FALSE (info.shown);
    EXPECT_EQ (notified, 0);
}

TEST_F (LinksTest, WithTheMobileSwitchAnInPluginRequestNotifiesInsteadOfLaunching)
{
    // The switch file must exist before the first isMobile call of this process, since the answer
    // is then kept.
    ASSERT_TRUE (Files::writeTextFile (desktop.getChildFile ("BrinlodeDev/Mobile.txt"), ""));
    if (! DevMode::isMobile())
        GTEST_SKIP() << "the mobile switch was already taken as off in this process";

    auto& info = CurrentBrowserInfo::get();

    // false asks for an in-plugin view. With the switch on, the address is stored, shown is set
    // and the listener fires, with no launch.
    EXPECT_TRUE (info.openURL (juce::URL ("https://home.example.test/inside"), false));
    EXPECT_TRUE (launched.empty());
    EXPECT_TRUE (info.shown);
    EXPECT_EQ (notified, 1);
    EXPECT_EQ (info.url.toString (true), "https://home.example.test/inside");

    // The product's own links ask for the system browser, so the switch does not touch them.
    LinksManager::get().openHomePage();
    EXPECT_EQ (launched.size(), 1u);
    EXPECT_FALSE (info.shown);
    EXPECT_EQ (notified, 1);
}

TEST (LinkLauncher, TheAddressArrivesAsOneArgumentAndNoShellReadsIt)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("launch", "", false);
    ASSERT_TRUE (folder.createDirectory());

    // Stands in for the browser opener: writes the count and each argument it was given.
    const auto program = folder.getChildFile ("record-args");
    // The script writes to a .part file and renames it when done, so the poll below never reads
    // half the output.
    ASSERT_TRUE (program.replaceWithText ("#!/bin/sh\n"
                                          "out=\"$(dirname \"$0\")/args.txt\"\n"
                                          "printf '%s\\n' \"$#\" > \"$out.part\"\n"
                                          "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out.part\"; done\n"
                                          "mv \"$out.part\" \"$out\"\n",
                                          false, false, "\n"));
    ASSERT_TRUE (program.setExecutePermission (true));

    // Each shell form in the address would create the marker file if anything evaluated it; its
    // absence shows nothing did.
    const auto marker = folder.getChildFile ("ran").getFullPathName();
    const juce::String address = "https://home.example.test/?q=$(touch " + marker + ")&r=`touch " + marker
                                 + "`;touch " + marker + " \"x\" 'y' | touch " + marker;

    ASSERT_TRUE (Links::startDetached (program.getFullPathName(), { address }));

    const auto output = folder.getChildFile ("args.txt");
    // Waits at most 500 × 10 ms, about 5 s, for the detached program to finish.
    for (int i = 0; i < 500 && ! output.existsAsFile(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));

    // A count of 1 and the bracketed address, byte for byte, show it arrived as a single unsplit
    // argument.
    EXPECT_EQ (output.loadFileAsString(), "1\n[" + address + "]\n");
    EXPECT_FALSE (juce::File (marker).exists());

    // Both a bare name that cannot be found and a missing path make startDetached report failure.
    EXPECT_FALSE (Links::startDetached ("no-such-program-for-links", { "https://home.example.test/" }));
    EXPECT_FALSE (Links::startDetached (folder.getChildFile ("missing").getFullPathName(), {}));

    folder.deleteRecursively();
}
