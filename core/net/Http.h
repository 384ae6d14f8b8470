#pragma once

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <utility>
#include <vector>

namespace Kelo::HTTP
{
/** Status text of a request whose stream could not be opened. */
extern const char* const couldNotConnect;

/** Status text of a reply that opened but was refused: larger than the request allows,
    slower than its time-out, or cut off before its end. The body is then empty. */
extern const char* const replyRefused;

/** One request to a web server. Only http and https addresses are requested. */
struct RequestURL
{
    explicit RequestURL (const juce::String& address);
    virtual ~RequestURL() = default;

    RequestURL (const RequestURL&) = default;
    RequestURL& operator= (const RequestURL&) = default;

    juce::URL url;
    std::vector<std::pair<juce::String, juce::String>> headers;

    /** Bounds the connection and, separately, the reading of the reply. Zero or less means
        the default. */
    int timeoutMs = 60000;

    juce::String method = "GET";

    /** 0: the URL's parameters go into the address as a query string; 1: into POST data. */
    int parameterHandling = 0;

    /** Replies with a longer body are refused. */
    juce::int64 maxBodyBytes = 1024 * 1024;
};

struct URLResponse
{
    juce::StringPairArray headers;
    int statusCode = 0;
    juce::MemoryBlock body;

    /** "Error" before the request, "OK" when the reply was read, else couldNotConnect or
        replyRefused. "OK" says nothing about statusCode, which callers judge themselves. */
    juce::String statusText = "Error";
    juce::String error;
};

/** The extra-header text JUCE takes: "name: value\n" per pair, in order. */
juce::String makeExtraHeaders (const std::vector<std::pair<juce::String, juce::String>>& headers);

/** Performs the request and blocks until the reply is read or refused: at most about twice
    timeoutMs. Called on a worker thread, never on the message or audio thread. */
URLResponse performRequest (const RequestURL& request);

/** Performs the request on the worker pool and calls back on the message thread. Nothing ties
    the request to an owner: the callback must only refer to what outlives it. */
void asyncRequest (const RequestURL& request, std::function<void (const URLResponse&)> callback);

/** As above, but calls back only for a reply whose status text is "OK", with the body parsed
    as JSON (null when it is not JSON). */
void asyncRequest (const RequestURL& request, std::function<void (const nlohmann::json&)> callback);

} // namespace Kelo::HTTP
