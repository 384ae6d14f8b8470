// The update check against a version server the test starts on 127.0.0.1.
#include "core/net/VersionServers.h"

#include "core/files/Files.h"
#include "core/json/Json.h"
#include "core/links/Addresses.h"
#include "core/threads/Threads.h"

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include <unistd.h>

using namespace Kelo;
using Kelo::Test::LoopbackHttpServer;

namespace
{
using Reply = LoopbackHttpServer::Reply;

// Fixture that moves the user and common application data folders into a new temporary root and,
// when serve is called, points the version server address at a local HTTP server.
class VersionServersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // getNonexistentChildFile gives each test its own folder, so settings files from one test
        // never reach another.
        root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("versions", "", false);
        ASSERT_TRUE (root.createDirectory());
        // Each override redirects its special location for as long as it lives.
        user = std::make_unique<Files::ScopedLocationOverride> (juce::File::userApplicationDataDirectory, root.getChildFile ("User"));
        common = std::make_unique<Files::ScopedLocationOverride> (juce::File::commonApplicationDataDirectory, root.getChildFile ("Common"));
    }

    void TearDown() override
    {
        // Released in reverse order of creation: the address override before the server it names,
        // and the location overrides before root is deleted.
        addresses.reset();
        server.reset();
        common.reset();
        user.reset();
        root.deleteRecursively();
    }

    /** Starts the version server with this reply and points the update check at it. */
    void serve (Reply reply)
    {
        // Every request adds one to served before the fixed reply goes back, and settle waits on
        // that count.
        server = std::make_unique<LoopbackHttpServer> ([this, reply] (const LoopbackHttpServer::Request&) {
            ++served;
            return reply;
        });
        ASSERT_TRUE (server->isListening());
        // The address is known only once the server listens, so the update check is pointed at it
        // afterwards.
        useAddress (server->getBaseAddress());
    }

    void useAddress (const juce::String& address)
    {
        Links::Addresses a;
        a.versionServer = address;
        // The old override is dropped first, so only one ScopedAddresses is alive at a time.
        addresses.reset();
        addresses = std::make_unique<Links::ScopedAddresses> (a);
    }

    /** Waits until the server has answered n requests and their replies were handled: the
        worker jobs that read them have ended, and the messages those jobs posted have run. */
    void settle (int n)
    {
        // served alone is not enough, because the pool job reading the reply may still be running;
        // the wait is limited to 10 s.
        ASSERT_TRUE (Kelo::Test::runMessageLoopUntil (
            [&] { return served.load() >= n && Threads::getPool().getNumJobs() == 0; }, 10000));
        // Runs the messages that the finished jobs posted, such as notifications, before the test
        // checks any state.
        ASSERT_TRUE (Kelo::Test::dispatchPendingMessages());
    }

    // The tests expect per-product settings files in this folder under the redirected user
    // location.
    juce::File settingsFolder() const { return root.getChildFile ("User/Brinlode/Orvex-arp"); }

    juce::File root;
    std::unique_ptr<Files::ScopedLocationOverride> user, common;
    std::unique_ptr<LoopbackHttpServer> server;
    std::unique_ptr<Links::ScopedAddresses> addresses;
    std::atomic<int> served { 0 };
};

struct NotificationCounter
{
    explicit NotificationCounter (Events::Broadcaster& b)
    {
        // count tallies broadcasts, so a test can check that a reply notifies exactly once.
        listener.callback = [this] { ++count; };
        b.add (listener);
    }

    Events::Listener listener;
    int count = 0;
};

// Builds a response by hand for readVersionReply, with statusText set to OK and only the status
// and body varying.
HTTP::URLResponse reply (int status, const std::string& body)
{
    HTTP::URLResponse r;
    r.statusText = "OK";
    r.statusCode = status;
    r.body.append (body.data(), body.size());
    return r;
}
} // namespace

TEST_F (VersionServersTest, FirstGetAsksOnceAndAReplySetsLatestAndNotifiesOnce)
{
    // A Reply gives the status and then the body; a content type can follow as a third member, as
    // in the HTML case below.
    serve ({ 200, R"({"version":"1.2.0"})" });

    auto& entry = Versions::Servers::get ("ProductA");
    NotificationCounter counter (entry.broadcaster);
    EXPECT_EQ (entry.latest, Version());

    // Calling get alone starts the request, since nothing else is called before the notification
    // arrives.
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return counter.count > 0; }, 10000));
    // A second get for the same product returns the same entry without asking again, as the single
    // recorded request confirms.
    EXPECT_EQ (&Versions::Servers::get ("ProductA"), &entry);
    settle (1);

    EXPECT_EQ (entry.latest, (Version { 1, 2, 0 }));
    EXPECT_EQ (counter.count, 1);
    ASSERT_EQ (server->getNumRequests(), 1);
    EXPECT_EQ (server->getRequests()[0].method, "GET");
    // The product name goes in a query parameter of a GET request to /getVersion.
    EXPECT_EQ (server->getRequests()[0].target, "/getVersion?product=ProductA");
}

TEST_F (VersionServersTest, RefusedRepliesLeaveLatestAsItWasAndNotifyNobody)
{
    // The body holds a valid version, yet its 100 KiB of padding makes the whole reply too large,
    // so only its size can get it refused.
    const std::string huge = R"({"version":"9.9.9","pad":")" + std::string (100 * 1024, 'x') + "\"}";

    // Each reply breaks one rule: a version given as a number, an HTML page, an oversized body, or
    // an error status.
    const Reply replies[] = {
        { 200, R"({"version":2})" },
        { 200, "<html>maintenance</html>", "text/html" },
        { 200, huge },
        { 503, R"({"version":"9.9.9"})" },
    };

    for (const auto& r : replies)
    {
        // Each round starts a new server, and served restarts at 0 so that settle (1) waits for
        // this round's request.
        served = 0;
        serve (r);

        Version latest { 1, 1, 0 };
        int calls = 0;
        // Each refused reply must leave latest at 1.1.0 and the callback uncalled.
        Versions::setLatestVersion ("ProductB", latest, [&] { ++calls; });
        settle (1);

        // The first 40 characters of the body name the case that failed.
        EXPECT_EQ (latest, (Version { 1, 1, 0 })) << r.body.substr (0, 40);
        EXPECT_EQ (calls, 0) << r.body.substr (0, 40);
    }
}

TEST (VersionReply, OnlyAVersionTextInASuccessfulJsonObjectIsTaken)
{
    struct Case
    {
        const char* name;
        HTTP::URLResponse response;
        bool taken;
        Version expected;
    };

    // Status 0 with a non-OK statusText is a reply that never opened, even though its body holds a
    // valid version.
    auto notOpened = [] { auto r = reply (0, R"({"version":"1.2.0"})"); r.statusText = "Could not connect"; return r; }();

    // One or two numbers are padded with zeros, so "3.1" gives 3.1.0. A version with anything
    // other than one to three unsigned parts and no blanks is refused, and so is any status
    // outside 2xx.
    const Case cases[] = {
        { "three numbers", reply (200, R"({"version":"1.2.0"})"), true, { 1, 2, 0 } },
        { "one number", reply (200, R"({"version":"2"})"), true, { 2, 0, 0 } },
        { "two numbers", reply (200, R"({"version":"3.1"})"), true, { 3, 1, 0 } },
        { "other members beside it", reply (200, R"({"name":"x","version":"1.0.4"})"), true, { 1, 0, 4 } },
        { "any 2xx status", reply (203, R"({"version":"1.0.4"})"), true, { 1, 0, 4 } },
        { "a number instead of a text", reply (200, R"({"version":2})"), false, {} },
        { "not JSON", reply (200, "<html>oops</html>"), false, {} },
        { "an empty body", reply (200, ""), false, {} },
        { "an array", reply (200, R"([{"version":"1.2.0"}])"), false, {} },
        { "no version member", reply (200, R"({"latest":"1.2.0"})"), false, {} },
        { "a word", reply (200, R"({"version":"abc"})"), false, {} },
        { "letters in a part", reply (200, R"({"version":"1.2.x"})"), false, {} },
        { "a sign", reply (200, R"({"version":"-1.0.0"})"), false, {} },
        { "blanks", reply (200, R"({"version":" 1.2.0"})"), false, {} },
        { "four parts", reply (200, R"({"version":"1.2.3.4"})"), false, {} },
        { "an empty part", reply (200, R"({"version":"1..3"})"), false, {} },
        { "a part too long for a number", reply (200, R"({"version":"12345678901.0.0"})"), false, {} },
        { "an error status", reply (500, R"({"version":"9.9.9"})"), false, {} },
        { "a redirect status left unfollowed", reply (302, R"({"version":"9.9.9"})"), false, {} },
        { "a reply that did not open", notOpened, false, {} },
    };

    for (const auto& c : cases)
    {
        // 7.7.7 marks the value as untouched, so a refused reply must leave v as it was.
        Version v { 7, 7, 7 };
        EXPECT_EQ (Versions::readVersionReply (c.response, v), c.taken) << c.name;
        EXPECT_EQ (v, c.taken ? c.expected : (Version { 7, 7, 7 })) << c.name;
    }
}

TEST (VersionRequest, ServerAddressMustBeHttpsOrThisMachine)
{
    struct Case
    {
        const char* address;
        const char* expectedUrl; // null: no request at all
    };

    const Case cases[] = {
        { "https://versions.brinlode.com", "https://versions.brinlode.com/getVersion?product=Orvex-arp" },
        { "https://versions.brinlode.com/api/", "https://versions.brinlode.com/api/getVersion?product=Orvex-arp" },
        { "http://127.0.0.1:8080", "http://127.0.0.1:8080/getVersion?product=Orvex-arp" },
        { "http://localhost:8080/", "http://localhost:8080/getVersion?product=Orvex-arp" },
        { "", nullptr },
        { "   ", nullptr },
        { "http://versions.brinlode.com", nullptr },
        { "http://127.0.0.1.example.com", nullptr },
        { "http://127.evil.com", nullptr },
        { "ftp://versions.brinlode.com", nullptr },
        { "file:///etc", nullptr },
    };

    for (const auto& c : cases)
    {
        Links::Addresses a;
        a.versionServer = c.address;
        // The override lasts for one round of the loop.
        const Links::ScopedAddresses scoped (a);

        const auto request = Versions::makeVersionRequest ("Orvex-arp");

        if (c.expectedUrl == nullptr)
        {
            EXPECT_EQ (request, nullptr) << c.address;
            continue;
        }

        ASSERT_NE (request, nullptr) << c.address;
        EXPECT_EQ (request->url.toString (true), c.expectedUrl);
        EXPECT_EQ (request->method, "GET");
        // Every request has a 60 s timeout and the reply size cap taken from Versions.
        EXPECT_EQ (request->timeoutMs, 60000);
        EXPECT_EQ (request->maxBodyBytes, Versions::maxReplyBytes);
    }
}

TEST_F (VersionServersTest, SettingsFileGivesDismissedAndEnabledAndDefaultsOtherwise)
{
    // With an empty address, get makes no request, so only the settings file is read.
    useAddress ({}); // no requests: only the file matters here

    struct Case
    {
        const char* name;
        const char* content; // null: no file
        Version dismissed;
        bool enabled;
    };

    const Case cases[] = {
        { "no file", nullptr, {}, true },
        { "only enabled false", R"({"enabled": false})", {}, false },
        { "both members", R"({"dismissed": "1.4.2", "enabled": true})", { 1, 4, 2 }, true },
        { "an empty object", "{}", {}, true },
        { "an empty array", "[]", {}, true },
        { "not JSON", "dismissed=9.9.9", {}, true },
        { "an empty file", "", {}, true },
    };

    int index = 0;
    for (const auto& c : cases)
    {
        // Each case needs its own product name, because get returns the entry already made for a
        // name.
        const auto product = "Settings" + juce::String (index++);

        if (c.content != nullptr)
        {
            // The file is named after the product plus -Version.json, inside the settings folder.
            ASSERT_TRUE (Files::writeTextFile (settingsFolder().getChildFile (product + "-Version.json"), c.content));
        }

        // A missing file or an unreadable value falls back to an empty dismissed and enabled true.
        auto& entry = Versions::Servers::get (product);
        EXPECT_EQ (entry.dismissed, c.dismissed) << c.name;
        EXPECT_EQ (entry.enabled, c.enabled) << c.name;
        EXPECT_EQ (entry.latest, Version()) << c.name;
    }
}

TEST_F (VersionServersTest, DismissIsStoredAndCheckForUpdatesForgetsItAndAsksAgain)
{
    serve ({ 200, R"({"version":"1.2.0"})" });
    const Version running { 1, 0, 3 };

    auto& entry = Versions::Servers::get ("ProductC");
    NotificationCounter counter (entry.broadcaster);
    settle (1);
    ASSERT_EQ (counter.count, 1);
    EXPECT_TRUE (entry.isUpdateAvailable (running));

    // Dismissing notifies listeners once more, hides the update and writes the dismissed version
    // to the settings file.
    EXPECT_TRUE (entry.dismissLatest());
    EXPECT_EQ (counter.count, 2);
    EXPECT_FALSE (entry.isUpdateAvailable (running));

    const auto file = Versions::getSettingsFile ("ProductC");
    EXPECT_EQ (file, settingsFolder().getChildFile ("ProductC-Version.json"));
    // Both members are written, enabled included, even though only the dismissal changed.
    EXPECT_EQ (Json::readFile (file), (nlohmann::json { { "dismissed", "1.2.0" }, { "enabled", true } }));
    EXPECT_TRUE (file.loadFileAsString().contains ("\n    \"dismissed\"")); // indented by 4

    // enabled is set false first so the test can see checkForUpdates set it back to true, as well
    // as clear dismissed and delete the file.
    entry.enabled = false;
    entry.checkForUpdates();
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (entry.dismissed, Version());
    EXPECT_TRUE (entry.enabled);

    // The second request's reply brings the third notification and makes the update available
    // again.
    settle (2);
    EXPECT_EQ (server->getNumRequests(), 2);
    EXPECT_EQ (counter.count, 3);
    EXPECT_TRUE (entry.isUpdateAvailable (running));
}

TEST_F (VersionServersTest, SettingsFileLivesInTheCommonFolderOnceThatExists)
{
    EXPECT_EQ (Versions::getSettingsFile ("P"), settingsFolder().getChildFile ("P-Version.json"));
    // getSettingsFile only works out a path and never creates the common folder.
    EXPECT_FALSE (root.getChildFile ("Common/Brinlode/Orvex-arp").exists()); // never created here

    const auto commonFolder = root.getChildFile ("Common/Brinlode/Orvex-arp");
    ASSERT_TRUE (commonFolder.createDirectory());
    EXPECT_EQ (Versions::getSettingsFile ("P"), commonFolder.getChildFile ("P-Version.json"));

    // Running as root, a read-only folder is still writable, so the fallback would look the same.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere: the read-only fallback cannot be seen";

    // Once the common folder is read-only, the file goes back to the user folder.
    commonFolder.setReadOnly (true);
    EXPECT_EQ (Versions::getSettingsFile ("P"), settingsFolder().getChildFile ("P-Version.json"));
    commonFolder.setReadOnly (false);
}

TEST (UpdateBanner, ShowsOnlyWhenEnabledAndLatestIsNewerThanRunningAndDismissed)
{
    struct Case
    {
        bool enabled;
        Version running, dismissed, latest;
        bool shows;
    };

    // An update shows only when enabled is true and latest is newer than both the running version
    // and dismissed; an empty latest means no reply has come yet.
    const Case cases[] = {
        { true, { 1, 0, 3 }, {}, { 1, 2, 0 }, true },
        { false, { 1, 0, 3 }, {}, { 1, 2, 0 }, false },
        { true, { 1, 0, 3 }, {}, {}, false },                 // no reply yet
        { true, { 1, 0, 3 }, {}, { 1, 0, 3 }, false },        // already running it
        { true, { 1, 0, 3 }, { 1, 2, 0 }, { 1, 2, 0 }, false },  // dismissed this one
        { true, { 1, 0, 3 }, { 1, 1, 0 }, { 1, 2, 0 }, true },   // dismissed an older one
        { true, { 2, 0, 0 }, {}, { 1, 2, 0 }, false },        // running a newer build
    };

    for (const auto& c : cases)
    {
        // A fresh Server for each case, with its fields set by hand.
        Versions::Server s ("Banner");
        s.enabled = c.enabled;
        s.dismissed = c.dismissed;
        s.latest = c.latest;
        EXPECT_EQ (s.isUpdateAvailable (c.running), c.shows)
            << c.enabled << " " << c.running.toString() << " " << c.dismissed.toString() << " " << c.latest.toString();
    }
}
