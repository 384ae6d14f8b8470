#include "core/net/Http.h"

#include "core/json/Json.h"
#include "core/links/Launcher.h"
#include "core/threads/Threads.h"

#include <chrono>
#include <memory>
#include <optional>

namespace Kelo::HTTP
{
const char* const couldNotConnect = "Could not connect";
const char* const replyRefused = "Reply refused";

namespace
{
constexpr int defaultTimeoutMs = 60000;
constexpr int maxRedirects = 5;

// Small reads: JUCE's read blocks until the whole count has arrived, so the chunk size
// bounds how long a trickling reply can hold the loop past its deadline.
constexpr int readChunkBytes = 256;

bool poolJobShouldStop()
{
    auto* job = juce::ThreadPoolJob::getCurrentThreadPoolJob();
    return job != nullptr && job->shouldExit();
}

void fail (URLResponse& response, const char* text)
{
    response.statusText = text;
    response.error = text;
    response.body.reset();
}
} // namespace

RequestURL::RequestURL (const juce::String& address) : url (address)
{
}

juce::String makeExtraHeaders (const std::vector<std::pair<juce::String, juce::String>>& headers)
{
    juce::String text;

    for (const auto& [name, value] : headers)
        text << name << ": " << value << "\n";

    return text;
}

namespace
{
int timeoutOf (const RequestURL& request) noexcept
{
    return request.timeoutMs > 0 ? request.timeoutMs : defaultTimeoutMs;
}

/** Opens the connection; the response headers and status code land in response as JUCE
    reads them. Null when the stream could not be opened. */
std::unique_ptr<juce::InputStream> openStream (const RequestURL& request, URLResponse& response)
{
    const auto handling = request.parameterHandling == 1 ? juce::URL::ParameterHandling::inPostData
                                                         : juce::URL::ParameterHandling::inAddress;

    const auto options = juce::URL::InputStreamOptions (handling)
                             .withExtraHeaders (makeExtraHeaders (request.headers))
                             .withConnectionTimeoutMs (timeoutOf (request))
                             .withResponseHeaders (&response.headers)
                             .withStatusCode (&response.statusCode)
                             .withHttpRequestCmd (request.method)
                             .withNumRedirectsToFollow (maxRedirects);

    return request.url.createInputStream (options);
}

/** The whole body, or nothing when the reply is refused: longer than limit, still arriving at
    the deadline, its pool job asked to stop, or broken off before its end. */
std::optional<juce::MemoryBlock> readBody (juce::InputStream& stream, juce::int64 limit, int timeoutMs)
{
    // The declared length refuses an oversized reply before anything is read; the count below
    // catches replies that declare none or lie about it.
    if (stream.getTotalLength() > limit)
        return std::nullopt;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    juce::MemoryOutputStream out;
    char buffer[readChunkBytes];

    for (;;)
    {
        if (std::chrono::steady_clock::now() > deadline || poolJobShouldStop())
            return std::nullopt;

        const int n = stream.read (buffer, (int) sizeof (buffer));

        if (n <= 0)
            break;

        if ((juce::int64) out.getDataSize() + n > limit)
            return std::nullopt;

        out.write (buffer, (size_t) n);
    }

    // A transfer that broke off (dropped connection, stalled below the network library's
    // speed floor) ends like a finished one: only the stream's error tells them apart.
    if (auto* web = dynamic_cast<juce::WebInputStream*> (&stream); web != nullptr && web->isError())
        return std::nullopt;

    return out.getMemoryBlock();
}
} // namespace

URLResponse performRequest (const RequestURL& request)
{
    URLResponse response;

    // Anything else would reach local files (JUCE opens file addresses itself) or other
    // protocols of the network library.
    if (! Links::isWebLink (request.url))
    {
        fail (response, couldNotConnect);
        return response;
    }

    const auto stream = openStream (request, response);

    if (stream == nullptr)
    {
        fail (response, couldNotConnect);
        return response;
    }

    response.statusText = "OK";

    if (auto body = readBody (*stream, juce::jmax ((juce::int64) 0, request.maxBodyBytes), timeoutOf (request)))
        response.body = std::move (*body);
    else
        fail (response, replyRefused);

    return response;
}

void asyncRequest (const RequestURL& request, std::function<void (const URLResponse&)> callback)
{
    // The job owns copies of both until the callback has run on the message thread.
    Threads::callOnPool ([request, callback = std::move (callback)] {
        auto response = performRequest (request);
        juce::MessageManager::callAsync ([response = std::move (response), callback] {
            if (callback)
                callback (response);
        });
    });
}

void asyncRequest (const RequestURL& request, std::function<void (const nlohmann::json&)> callback)
{
    asyncRequest (request, [callback = std::move (callback)] (const URLResponse& response) {
        if (response.statusText != "OK" || ! callback)
            return;

        callback (Json::parse (static_cast<const char*> (response.body.getData()), response.body.getSize()));
    });
}

} // namespace Kelo::HTTP
