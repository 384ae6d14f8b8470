// The update banner: when it shows, what a click on it does in every open editor, and where the
// download button sends the browser. Each "editor" here is an overlay slot subscribed to the
// server the way the product editor's version listener is.
#include "ui/editor/banner/OutOfDate.h"

#include "core/files/Files.h"
#include "core/json/Json.h"
#include "core/links/Addresses.h"
#include "core/links/Launcher.h"

#include "tests/support/MessageLoop.h"
#include "tests/ui/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Kelo;
using namespace Kelo::GUI;
using namespace Kelo::GUI::Plugins::OrvexArp;
using Kelo::Test::Mouse;

namespace
{
/** An editor's share of the banner: the overlay slot over the centre quarter of a 1000 x 1000
    editor with the product's scheme, and the subscription whose callback refreshes it. */
struct BannerEditor
{
    explicit BannerEditor (Versions::Server& s) : server (s)
    {
        editor.addAndMakeVisible (slot);
        slot.setBounds (250, 250, 500, 500);
        subscription.callback = CallbackFunc ([this] { OutOfDate::refresh (slot, server); });
        server.broadcaster.add (subscription);
        OutOfDate::refresh (slot, server);
    }

    OutOfDate* banner() const { return dynamic_cast<OutOfDate*> (slot.comp.get()); }

    Versions::Server& server;
    Kelo::Test::ProductEditorStandIn editor;
    OptionalComp slot;
    Events::Listener subscription;
};

struct BannerTest : ::testing::Test
{
    BannerTest()
    {
        root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("banner", "", false);
        root.createDirectory();
        user = std::make_unique<Files::ScopedLocationOverride> (juce::File::userApplicationDataDirectory, root.getChildFile ("User"));
        common = std::make_unique<Files::ScopedLocationOverride> (juce::File::commonApplicationDataDirectory, root.getChildFile ("Common"));
    }

    ~BannerTest() override
    {
        EXPECT_TRUE (Kelo::Test::dispatchPendingMessages()); // retired banners go before the scheme they read
        common.reset();
        user.reset();
        root.deleteRecursively();
    }

    void reported (const char* latest, const char* dismissed = "0.0.0", bool enabled = true)
    {
        server.latest = Version::fromString (latest);
        server.dismissed = Version::fromString (dismissed);
        server.enabled = enabled;
    }

    juce::File root;
    std::unique_ptr<Files::ScopedLocationOverride> user, common;
    Versions::Server server { OutOfDate::productName };
};

juce::Image snap (juce::Component& c)
{
    Kelo::Test::pollListenersNow();
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}
} // namespace

TEST_F (BannerTest, ShowsOnlyForAVersionNewerThanTheRunningAndTheDismissedOne)
{
    struct Case
    {
        const char* name;
        const char* latest;
        const char* dismissed;
        bool enabled;
        bool shows;
    };
    // The running version is 1.0.3; parts compare as numbers, major first.
    const Case cases[] = {
        { "no answer yet", "0.0.0", "0.0.0", true, false },
        { "the running version", "1.0.3", "0.0.0", true, false },
        { "an older version", "1.0.2", "0.0.0", true, false },
        { "a newer patch", "1.0.4", "0.0.0", true, true },
        { "a newer patch by number, not text", "1.0.10", "0.0.0", true, true },
        { "a newer minor with an older patch", "1.1.0", "0.0.0", true, true },
        { "a newer major", "2.0.0", "1.9.9", true, true },
        { "the dismissed version", "1.2.0", "1.2.0", true, false },
        { "newer than running, older than dismissed", "1.2.0", "1.3.0", true, false },
        { "newer than the dismissed one", "1.3.1", "1.3.0", true, true },
        { "the check turned off", "2.0.0", "0.0.0", false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        reported (c.latest, c.dismissed, c.enabled);
        EXPECT_EQ (OutOfDate::shouldShow (server), c.shows);

        BannerEditor editor (server);
        EXPECT_EQ (editor.banner() != nullptr, c.shows);
    }
}

TEST_F (BannerTest, EveryNotificationBuildsAFreshBannerOrTakesItAway)
{
    reported ("1.1.0");
    BannerEditor editor (server);
    ASSERT_NE (editor.banner(), nullptr);
    EXPECT_TRUE (editor.banner()->isVisible());
    EXPECT_EQ (editor.banner()->getBounds(), editor.slot.getLocalBounds());

    juce::Component::SafePointer<OutOfDate> first (editor.banner());
    server.broadcaster.notify();
    ASSERT_NE (editor.banner(), nullptr);
    EXPECT_NE (editor.banner(), first.getComponent());
    EXPECT_EQ (editor.slot.getNumChildComponents(), 1); // the old one left the slot at once

    reported ("1.0.3");
    server.broadcaster.notify();
    EXPECT_EQ (editor.banner(), nullptr);
    EXPECT_EQ (editor.slot.getNumChildComponents(), 0);

    ASSERT_TRUE (Kelo::Test::dispatchPendingMessages());
    EXPECT_EQ (first.getComponent(), nullptr);
}

TEST_F (BannerTest, AClickDismissesTheVersionForGoodInEveryEditorWithoutDeletingTheBannerInItsHandler)
{
    reported ("1.2.0", "1.1.0");
    BannerEditor a (server), b (server);
    ASSERT_NE (a.banner(), nullptr);
    ASSERT_NE (b.banner(), nullptr);

    juce::Component::SafePointer<OutOfDate> clicked (a.banner()), other (b.banner());
    {
        // The banner is still alive when its handler returns, even though the notification
        // it sent took it out of both editors.
        Mouse mouse (*clicked);
        mouse.down ({ 10.0f, 250.0f });
        ASSERT_NE (clicked.getComponent(), nullptr);
        EXPECT_EQ (clicked->getParentComponent(), nullptr);
        EXPECT_FALSE (clicked->isVisible());
        mouse.up ({ 10.0f, 250.0f });
    }

    EXPECT_EQ (server.dismissed, Version::fromString ("1.2.0"));
    EXPECT_EQ (a.banner(), nullptr);
    EXPECT_EQ (b.banner(), nullptr);

    ASSERT_TRUE (Kelo::Test::dispatchPendingMessages());
    EXPECT_EQ (clicked.getComponent(), nullptr);
    EXPECT_EQ (other.getComponent(), nullptr);

    // The choice is in the settings file, for the next time the plug-in loads...
    const auto json = Json::readFile (Versions::getSettingsFile (OutOfDate::productName));
    ASSERT_TRUE (json.is_object());
    EXPECT_EQ (json.value ("dismissed", std::string()), "1.2.0");
    EXPECT_EQ (json.value ("enabled", false), true);

    // ...and an editor opened later starts without the banner.
    BannerEditor later (server);
    EXPECT_EQ (later.banner(), nullptr);

    // A still newer version shows again.
    reported ("1.3.0", "1.2.0");
    server.broadcaster.notify();
    EXPECT_NE (a.banner(), nullptr);
    EXPECT_NE (later.banner(), nullptr);
}

TEST_F (BannerTest, ClicksAnywhereButTheDownloadButtonReachTheBanner)
{
    reported ("1.1.0");
    BannerEditor editor (server);
    auto& banner = *editor.banner();
    const auto w = (float) banner.getWidth(), h = (float) banner.getHeight();

    // The logo, the title, the hint, and the bare background in the corners.
    for (auto at : { juce::Point<float> (0.5f * w, 0.45f * h), juce::Point<float> (0.1f * w, 0.06f * h),
                     juce::Point<float> (0.98f * w, 0.98f * h), juce::Point<float> (0.02f * w, 0.5f * h),
                     juce::Point<float> (0.2f * w, 0.85f * h) })
    {
        SCOPED_TRACE (at.toString());
        EXPECT_EQ (banner.getComponentAt (at), &banner);
    }

    auto* onButton = banner.getComponentAt (juce::Point<float> (0.5f * w, 0.85f * h));
    ASSERT_NE (onButton, nullptr);
    EXPECT_TRUE (banner.download.isParentOf (onButton));
}

TEST_F (BannerTest, DownloadOpensTheInstallerLinkAndLeavesTheBanner)
{
    std::vector<juce::URL> opened;
    Links::ScopedLauncher launcher ([&] (const juce::URL& url) { opened.push_back (url); return true; });

    reported ("1.1.0");
    BannerEditor editor (server);
    auto& toggle = editor.banner()->download.button.toggle;
    const auto centre = toggle.getLocalBounds().toFloat().getCentre();

    Links::Addresses addresses;
    addresses.downloadFolder = "https://downloads.example.test/";
    {
        Links::ScopedAddresses scoped (addresses);
        Mouse mouse (toggle);
        mouse.down (centre);
        mouse.up (centre);
    }

    ASSERT_EQ (opened.size(), 1u);
    EXPECT_EQ (opened[0].toString (false), "https://downloads.example.test/Orvex-Arp.exe");
    ASSERT_NE (editor.banner(), nullptr);
    EXPECT_EQ (server.dismissed, Version());

    // Anything but a web address never reaches the launcher.
    for (auto* folder : { "file:///etc/", "javascript:alert(1)//", "ftp://downloads.example.test/", "" })
    {
        SCOPED_TRACE (folder);
        addresses.downloadFolder = folder;
        Links::ScopedAddresses scoped (addresses);
        editor.banner()->updateButton();
    }
    EXPECT_EQ (opened.size(), 1u);
}

TEST_F (BannerTest, ClosingAnEditorDropsItsBannerAndNoLaterNotificationReachesIt)
{
    reported ("1.1.0");
    auto editor = std::make_unique<BannerEditor> (server);
    juce::Component::SafePointer<OutOfDate> banner (editor->banner());
    editor.reset();
    EXPECT_EQ (banner.getComponent(), nullptr);
    server.broadcaster.notify(); // must not touch the closed editor
}

TEST_F (BannerTest, LooksRightInTheCentreOfTheEditor)
{
    reported ("1.1.0");
    BannerEditor editor (server);
    const auto image = snap (editor.editor);
    Kelo::Test::saveSnapshot (image, "banner/OutOfDate.png");

    // The dark purple fill covers the slot; the editor around it stays untouched.
    EXPECT_EQ (image.getPixelAt (260, 740).withAlpha ((juce::uint8) 255), juce::Colour (30, 8, 40));
    EXPECT_EQ (image.getPixelAt (100, 100).getAlpha(), 0);
}
