#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Kelo::Test
{
/** A tiny HTTP/1.1 server on 127.0.0.1 for network tests: it listens on a free port, answers
    one connection at a time from a handler, and records what it was asked. It never reaches
    out itself. It stops when destroyed, after maxLifetimeMs, or after maxConnections. */
class LoopbackHttpServer
{
public:
    struct Request
    {
        std::string method;
        std::string target; // path and query, as sent
        std::vector<std::pair<std::string, std::string>> headers;

        /** The first header of that name (any letter case), or empty. */
        std::string header (const std::string& name) const;
    };

    struct Reply
    {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        bool sendContentLength = true;

        /** Trickle: send the body in pieces of this many bytes with pauseMs between them. */
        int bytesPerPiece = 0;
        int pauseMs = 0;

        /** Close the connection without a word. */
        bool closeAtOnce = false;

        /** Read the request and then say nothing until the client gives up or the server stops. */
        bool stayQuiet = false;
    };

    using Handler = std::function<Reply (const Request&)>;

    explicit LoopbackHttpServer (Handler handler, int maxLifetimeMs = 60000, int maxConnections = 64);
    ~LoopbackHttpServer();

    LoopbackHttpServer (const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator= (const LoopbackHttpServer&) = delete;

    bool isListening() const { return listenFd >= 0; }
    int getPort() const { return port; }

    /** "http://127.0.0.1:<port>" */
    std::string getBaseAddress() const;

    std::vector<Request> getRequests() const;
    int getNumRequests() const;

    /** A port on 127.0.0.1 that nothing listens on (it was free a moment ago). */
    static int findClosedPort();

private:
    void run();
    void serve (int fd);
    bool sendAll (int fd, const char* data, size_t size);
    bool shouldStop() const;

    Handler handler;
    int listenFd = -1;
    int port = 0;
    const int maxLifetimeMs;
    const int maxConnections;

    mutable std::mutex requestLock;
    std::vector<Request> requests;

    std::atomic<bool> stopping { false };
    std::thread thread;
};

} // namespace Kelo::Test
