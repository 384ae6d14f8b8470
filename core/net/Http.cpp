#include "core/net/Http.h"

#include "core/json/Json.h"
#include "core/links/Launcher.h"
#include "core/threads/Threads.h"

#include <chrono>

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

    const int timeoutMs = request.timeoutMs > 0 ? request.timeoutMs : defaultTimeoutMs;
    const auto handling = request.parameterHandling == 1 ? juce::URL::ParameterHandling::inPostData
                                                         : juce::URL::ParameterHandling::inAddress;

    const auto options = juce::URL::InputStreamOptions (handling)
                             .withExtraHeaders (makeExtraHeaders (request.headers))
                             .withConnectionTimeoutMs (timeoutMs)
                             .withResponseHeaders (&response.headers)
                             .withStatusCode (&response.statusCode)
                             .withHttpRequestCmd (request.method)
                             .withNumRedirectsToFollow (maxRedirects);

    auto stream = request.url.createInputStream (options);

    if (stream == nullptr)
    {
        fail (response, couldNotConnect);
        return response;
    }

    response.statusText = "OK";

    const auto limit = juce::jmax ((juce::int64) 0, request.maxBodyBytes);

    if (stream->getTotalLength() > limit)
    {
        fail (response, replyRefused);
        return response;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    juce::MemoryOutputStream out;
    char buffer[readChunkBytes];

    for (;;)
    {
        if (std::chrono::steady_clock::now() > deadline || poolJobShouldStop())
        {
            fail (response, replyRefused);
            return response;
        }

        const int n = stream->read (buffer, (int) sizeof (buffer));

        if (n <= 0)
            break;

        if ((juce::int64) out.getDataSize() + n > limit)
        {
            fail (response, replyRefused);
            return response;
        }

        out.write (buffer, (size_t) n);
    }

    // A transfer that broke off (dropped connection, stalled below the network library's
    // speed floor) ends like a finished one: only the stream's error tells them apart.
    if (auto* web = dynamic_cast<juce::WebInputStream*> (stream.get()); web != nullptr && web->isError())
    {
        fail (response, replyRefused);
        return response;
    }

    response.body = out.getMemoryBlock();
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
