// Requests go only to a server the test starts on 127.0.0.1.
#include "core/net/Http.h"
#include "core/threads/Threads.h"

#include <juce_events/juce_events.h>

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

using namespace Kelo;
using Kelo::Test::LoopbackHttpServer;

namespace
{
using Reply = LoopbackHttpServer::Reply;

// Copies exactly body.getSize() bytes, so the text needs no terminating zero and may hold any
// byte.
std::string bodyText (const HTTP::URLResponse& r)
{
    return std::string (static_cast<const char*> (r.body.getData()), r.body.getSize());
}

// Builds a server handler that answers every request with the same reply. The reply is captured by
// value, so it outlives the argument.
LoopbackHttpServer::Handler always (Reply reply)
{
    return [reply] (const LoopbackHttpServer::Request&) { return reply; };
}

// Uses the steady clock so a change of wall-clock time cannot skew the measured duration.
int elapsedMs (std::chrono::steady_clock::time_point start)
{
    return (int) std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - start).count();
}
} // namespace

TEST (HttpRequest, DefaultRequestSendsAGetWithQueryParametersAndEveryExtraHeader)
{
    LoopbackHttpServer server (always ({ 200, R"({"a":1})" }));
    ASSERT_TRUE (server.isListening());

    HTTP::RequestURL request (server.getBaseAddress() + "/echo");
    // Parameters keep their call order, as the target checked below shows.
    request.url = request.url.withParameter ("product", "Orvex-arp").withParameter ("n", "2");
    request.headers = { { "X-First", "one" }, { "X-Second", "two words" } };

    EXPECT_EQ (request.method, "GET");
    EXPECT_EQ (request.timeoutMs, 60000);
    EXPECT_EQ (request.parameterHandling, 0);
    // Each header becomes "Name: value" followed by a newline, in the order given, with any spaces
    // inside a value kept.
    EXPECT_EQ (HTTP::makeExtraHeaders (request.headers), "X-First: one\nX-Second: two words\n");

    const auto response = HTTP::performRequest (request);

    EXPECT_EQ (response.statusText, "OK");
    EXPECT_EQ (response.error, "");
    EXPECT_EQ (response.statusCode, 200);
    EXPECT_EQ (bodyText (response), R"({"a":1})");
    // Keys without regard to case. (JUCE's curl back end drops the first header line, so a
    // later one is checked.)
    EXPECT_EQ (response.headers["connection"], "close");

    // The server records each request it receives, so one entry shows that a single request was
    // made.
    const auto seen = server.getRequests();
    ASSERT_EQ (seen.size(), 1u);
    EXPECT_EQ (seen[0].method, "GET");
    EXPECT_EQ (seen[0].target, "/echo?product=Orvex-arp&n=2");
    EXPECT_EQ (seen[0].header ("X-First"), "one");
    EXPECT_EQ (seen[0].header ("X-Second"), "two words");
}

TEST (HttpRequest, AnOpenedStreamIsOkWhateverTheStatusCode)
{
    // statusText "OK" only says the stream opened. 404 and 500 still count as OK, with the code
    // and body passed through for the caller to judge.
    for (int status : { 200, 404, 500 })
    {
        LoopbackHttpServer server (always ({ status, "body " + std::to_string (status), "text/plain" }));
        const auto response = HTTP::performRequest (HTTP::RequestURL (server.getBaseAddress() + "/x"));

        EXPECT_EQ (response.statusText, "OK") << status;
        EXPECT_EQ (response.statusCode, status);
        EXPECT_EQ (bodyText (response), "body " + std::to_string (status));
    }
}

TEST (HttpRequest, CustomMethodReachesTheServer)
{
    LoopbackHttpServer server (always ({ 204, "" }));
    HTTP::RequestURL request (server.getBaseAddress() + "/thing");
    // The method string is passed on as given, as the server's record shows.
    request.method = "DELETE";

    const auto response = HTTP::performRequest (request);

    EXPECT_EQ (response.statusText, "OK");
    EXPECT_EQ (response.statusCode, 204);
    ASSERT_EQ (server.getNumRequests(), 1);
    EXPECT_EQ (server.getRequests()[0].method, "DELETE");
}

TEST (HttpRequest, NoConnectionOrNoWebAddressGivesCouldNotConnectAndNothingElse)
{
    // The lambda runs at once to build a reply whose only change is closeAtOnce, so the connection
    // opens and closes without a reply.
    LoopbackHttpServer hangsUp (always ([] { Reply r; r.closeAtOnce = true; return r; }()));
    LoopbackHttpServer untouched (always ({ 200, "never" }));
    // findClosedPort supplies a port with no listener, for the refused-connection case.
    const auto closedPort = std::to_string (LoopbackHttpServer::findClosedPort());
    const auto localFile = juce::File::createTempFile ("txt");
    // The file exists and has content, so an empty response shows it was not read, rather than
    // that it was missing.
    localFile.replaceWithText ("secret");

    struct Case
    {
        const char* name;
        juce::String address;
    };

    const Case cases[] = {
        { "nothing listens on the port", "http://127.0.0.1:" + closedPort + "/x" },
        { "the server hangs up without a reply", juce::String (hangsUp.getBaseAddress()) + "/x" },
        { "a local file is not fetched", juce::URL (localFile).toString (false) },
        { "another protocol is not used", "ftp://127.0.0.1:" + juce::String (untouched.getPort()) + "/x" },
        { "no host", "http:///x" },
        { "not an address", "just words" },
    };

    for (const auto& c : cases)
    {
        const auto response = HTTP::performRequest (HTTP::RequestURL (c.address));

        EXPECT_EQ (response.statusText, "Could not connect") << c.name;
        EXPECT_EQ (response.error, "Could not connect") << c.name;
        EXPECT_EQ (response.statusCode, 0) << c.name;
        EXPECT_EQ (response.body.getSize(), 0u) << c.name;
    }

    // The ftp case used this server's port; the empty request record shows nothing reached it.
    EXPECT_EQ (untouched.getNumRequests(), 0);
    localFile.deleteFile();
}

TEST (HttpRequest, HugeSlowOrBrokenRepliesAreRefusedWithinTheirBounds)
{
    struct Case
    {
        const char* name;
        Reply reply;
        int timeoutMs;
        juce::int64 maxBodyBytes;
        const char* expected;
    };

    // 200 KiB, that is 204800 bytes, over three times the 65536-byte limit used by the two
    // big-body cases.
    const std::string big (200 * 1024, 'x');

    auto withoutLength = [] (Reply r) { r.sendContentLength = false; return r; };
    auto trickled = [] (Reply r, int bytes, int pauseMs) { r.bytesPerPiece = bytes; r.pauseMs = pauseMs; return r; };
    auto quiet = [] { Reply r; r.stayQuiet = true; return r; };

    // Worked bounds: 1000 bytes pass at a limit of 1000, but 1001 do not. The trickle sends 20000
    // bytes in 40-byte pieces with 100 ms pauses, about 500 pieces or 50 s, against a 1000 ms
    // time-out. The stall sends 10 bytes every 400 ms, which is 25 bytes a second. A server that
    // never answers counts as no connection, not as a refused reply.
    const Case cases[] = {
        { "a body of exactly the limit is read", { 200, std::string (1000, 'y') }, 5000, 1000, "OK" },
        { "a body one byte over the announced limit", { 200, std::string (1001, 'y') }, 5000, 1000, "Reply refused" },
        { "a huge body announced by its length", { 200, big }, 5000, 64 * 1024, "Reply refused" },
        { "a huge body without a length", withoutLength ({ 200, big }), 5000, 64 * 1024, "Reply refused" },
        // Fast enough for the network library's speed floor, too slow for the deadline.
        { "a body trickling past the time-out", trickled ({ 200, std::string (20000, 'z') }, 40, 100), 1000, 1 << 20, "Reply refused" },
        // Below the speed floor: the library stops it, and the cut body is not taken as whole.
        { "a body stalling after its first bytes", trickled ({ 200, std::string (2000, 'z') }, 10, 400), 1000, 1 << 20, "Reply refused" },
        { "a server that never answers", quiet(), 1000, 1 << 20, "Could not connect" },
    };

    for (const auto& c : cases)
    {
        LoopbackHttpServer server (always (c.reply));
        HTTP::RequestURL request (server.getBaseAddress() + "/big");
        request.timeoutMs = c.timeoutMs;
        request.maxBodyBytes = c.maxBodyBytes;

        const auto start = std::chrono::steady_clock::now();
        const auto response = HTTP::performRequest (request);

        EXPECT_EQ (response.statusText, c.expected) << c.name;
        // A failure must repeat its status as the error and carry no body, so a cut-off body is
        // not passed on.
        if (response.statusText != "OK")
        {
            EXPECT_EQ (response.error, c.expected) << c.name;
            EXPECT_EQ (response.body.getSize(), 0u) << c.name;
        }
        // Generous: the point is that it ends, not how fast.
        EXPECT_LT (elapsedMs (start), 15000) << c.name;
    }
}

TEST (HttpRequest, AsyncRequestCallsBackOnTheMessageThread)
{
    LoopbackHttpServer server (always ({ 200, R"({"version":"1.2.0"})" }));

    // The optional tells "no callback yet" apart from a callback that carried an empty response.
    std::optional<HTTP::URLResponse> received;
    bool onMessageThread = false;

    HTTP::asyncRequest (HTTP::RequestURL (server.getBaseAddress() + "/v"), [&] (const HTTP::URLResponse& r) {
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        received = r;
    });

    // The callback is posted to the message thread, so the loop must be pumped here, for up to 10
    // s, before it can run.
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return received.has_value(); }, 10000));
    EXPECT_TRUE (onMessageThread);
    EXPECT_EQ (received->statusText, "OK");
    EXPECT_EQ (bodyText (*received), R"({"version":"1.2.0"})");
}

TEST (HttpRequest, JsonVariantParsesTheBodyAndIsSilentWithoutAConnection)
{
    LoopbackHttpServer json (always ({ 200, R"({"version":"1.2.0"})" }));
    LoopbackHttpServer text (always ({ 404, "<html>not json</html>", "text/html" }));
    // An address on a port with no listener, used by both failing requests below.
    const auto closed = "http://127.0.0.1:" + std::to_string (LoopbackHttpServer::findClosedPort()) + "/v";

    std::optional<nlohmann::json> parsed, unparsed;
    int silentCalls = 0;
    bool closedDone = false;

    // The JSON form of asyncRequest parses the body. Valid JSON arrives as an object and non-JSON
    // text as null, while a failed connection does not call back.
    HTTP::asyncRequest (HTTP::RequestURL (json.getBaseAddress() + "/v"), [&] (const nlohmann::json& v) { parsed = v; });
    HTTP::asyncRequest (HTTP::RequestURL (text.getBaseAddress() + "/v"), [&] (const nlohmann::json& v) { unparsed = v; });
    HTTP::asyncRequest (HTTP::RequestURL (closed), [&] (const nlohmann::json&) { ++silentCalls; });
    // The same failing request with the record callback tells when the first has finished too.
    HTTP::asyncRequest (HTTP::RequestURL (closed), [&] (const HTTP::URLResponse&) { closedDone = true; });

    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return parsed && unparsed && closedDone; }, 10000));
    // The silent request may still run on another pool thread: once the pool is idle, every
    // request has posted its answer, and the dispatch runs them.
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([] { return Threads::getPool().getNumJobs() == 0; }, 10000));
    // Runs the messages already queued, including any answer the silent request may have posted.
    ASSERT_TRUE (Kelo::Test::dispatchPendingMessages());

    EXPECT_EQ ((*parsed)["version"], "1.2.0");
    EXPECT_TRUE (unparsed->is_null());
    // Zero calls, after the pool went idle and the queue was drained, show the failed JSON request
    // stays silent rather than arriving late.
    EXPECT_EQ (silentCalls, 0);
}
