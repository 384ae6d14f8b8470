/*
 * Runs a small HTTP/1.1 server on the loopback address for tests. The constructor binds a
 * listening socket to a port the system picks and starts a thread in run(), which accepts
 * connections one at a time and passes each to serve(). serve() reads the request head, parses it,
 * records it under requestLock so getRequests and getNumRequests can copy it from other threads,
 * then sends, trickles, withholds or drops the handler's Reply. Each wait polls in 20 ms steps and
 * checks the atomic stopping flag, so the destructor's join returns soon after the flag is set.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>

namespace Kelo::Test
{
namespace
{
using Clock = std::chrono::steady_clock;

// A head that reaches 64 KiB ends the reading loop even without its blank line.
constexpr size_t maxRequestBytes = 64 * 1024;
constexpr int requestReadTimeoutMs = 2000;

// Binds to port 0 so the kernel chooses a free port, then reads it back with getsockname. The
// listen flag decides whether connections are accepted. On any failure it closes the socket,
// returns -1 and leaves boundPort unwritten.
int openLoopbackSocket (int& boundPort, bool listen)
{
    const int fd = socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;

    const int yes = 1;
    setsockopt (fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof (yes));

    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    address.sin_port = 0;

    socklen_t length = sizeof (address);
    // The || chain stops at the first failing call, so getsockname runs only after a successful
    // bind and, when asked for, listen.
    if (bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0
        || (listen && ::listen (fd, 16) != 0)
        || getsockname (fd, reinterpret_cast<sockaddr*> (&address), &length) != 0)
    {
        close (fd);
        return -1;
    }

    boundPort = ntohs (address.sin_port);
    return fd;
}

std::string lower (std::string s)
{
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform (s.begin(), s.end(), s.begin(), [] (unsigned char c) { return (char) std::tolower (c); });
    return s;
}

// Strips spaces and tabs at the start, and those plus \r at the end, so "  text/html " gives
// "text/html" and an all-blank string gives "".
std::string trim (const std::string& s)
{
    const auto first = s.find_first_not_of (" \t");
    const auto last = s.find_last_not_of (" \t\r");
    return first == std::string::npos ? std::string() : s.substr (first, last - first + 1);
}
} // namespace

std::string LoopbackHttpServer::Request::header (const std::string& name) const
{
    // Both sides are lowercased, so "content-type" finds "Content-Type". The first match wins when
    // a header repeats.
    for (const auto& [key, value] : headers)
        if (lower (key) == lower (name))
            return value;

    return {};
}

LoopbackHttpServer::LoopbackHttpServer (Handler h, int lifetimeMs, int connections)
    : handler (std::move (h)), maxLifetimeMs (lifetimeMs), maxConnections (connections)
{
    // The thread starts only when the socket opened, so isListening() tells whether anything will
    // be served.
    listenFd = openLoopbackSocket (port, true);
    if (listenFd >= 0)
        thread = std::thread ([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The flag is set before the join so that every loop in run, serve and sendAll leaves within
    // one poll step. The listening socket is closed only after the join, because the thread still
    // polls it.
    stopping = true;
    if (thread.joinable())
        thread.join();
    if (listenFd >= 0)
        close (listenFd);
}

std::string LoopbackHttpServer::getBaseAddress() const
{
    return "http://127.0.0.1:" + std::to_string (port);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::getRequests() const
{
    const std::lock_guard<std::mutex> guard (requestLock);
    return requests;
}

int LoopbackHttpServer::getNumRequests() const
{
    const std::lock_guard<std::mutex> guard (requestLock);
    return (int) requests.size();
}

int LoopbackHttpServer::findClosedPort()
{
    int freePort = 0;
    // The socket is bound but never listens and is closed at once. Connecting to the port is
    // refused, unless something else takes it in the meantime.
    const int fd = openLoopbackSocket (freePort, false);
    if (fd >= 0)
        close (fd);
    return freePort;
}

bool LoopbackHttpServer::shouldStop() const
{
    return stopping.load();
}

void LoopbackHttpServer::run()
{
    const auto end = Clock::now() + std::chrono::milliseconds (maxLifetimeMs);

    // served counts only accepted connections, so poll timeouts and failed accepts do not use up
    // maxConnections.
    for (int served = 0; served < maxConnections && ! shouldStop() && Clock::now() < end;)
    {
        pollfd p { listenFd, POLLIN, 0 };
        if (poll (&p, 1, 20) <= 0)
            continue;

        const int fd = accept4 (listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;

        ++served;
        serve (fd);
        close (fd);
    }

    stopping = true;
}

// Loops over partial sends. It returns false on a send error, on a closed peer, or when a stop
// cuts the loop short.
bool LoopbackHttpServer::sendAll (int fd, const char* data, size_t size)
{
    while (size > 0 && ! shouldStop())
    {
        // No SIGPIPE when the client has already hung up.
        const auto sent = send (fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= (size_t) sent;
    }
    return size == 0;
}

void LoopbackHttpServer::serve (int fd)
{
    std::string text;
    const auto readEnd = Clock::now() + std::chrono::milliseconds (requestReadTimeoutMs);

    // Reads until the blank line that ends the head. On a 2 s timeout, a stop or a closed peer it
    // returns without recording anything.
    while (text.find ("\r\n\r\n") == std::string::npos && text.size() < maxRequestBytes)
    {
        if (shouldStop() || Clock::now() > readEnd)
            return;

        pollfd p { fd, POLLIN, 0 };
        if (poll (&p, 1, 20) <= 0)
            continue;

        char buffer[4096];
        const auto n = recv (fd, buffer, sizeof (buffer), 0);
        if (n <= 0)
            return;
        text.append (buffer, (size_t) n);
    }

    Request request;
    {
        const auto headEnd = text.find ("\r\n\r\n");
        size_t lineStart = 0;
        bool first = true;

        while (lineStart < headEnd)
        {
            auto lineEnd = text.find ("\r\n", lineStart);
            const auto line = text.substr (lineStart, lineEnd - lineStart);
            lineStart = lineEnd + 2;

            // "GET /a?b=1 HTTP/1.1" gives method "GET" and target "/a?b=1". A line without a space
            // becomes the whole method with an empty target.
            if (first)
            {
                first = false;
                const auto space1 = line.find (' ');
                const auto space2 = line.find (' ', space1 + 1);
                request.method = line.substr (0, space1);
                if (space1 != std::string::npos)
                    request.target = line.substr (space1 + 1, space2 - space1 - 1);
                continue;
            }

            // Header lines without a colon are dropped.
            const auto colon = line.find (':');
            if (colon != std::string::npos)
                request.headers.emplace_back (trim (line.substr (0, colon)), trim (line.substr (colon + 1)));
        }
    }

    {
        // The request is recorded before the handler runs, so replies that close or stay quiet
        // still count.
        const std::lock_guard<std::mutex> guard (requestLock);
        requests.push_back (request);
    }

    // Without a handler the default Reply is 200 with an empty application/json body.
    const auto reply = handler ? handler (request) : Reply();

    if (reply.closeAtOnce)
        return;

    if (reply.stayQuiet)
    {
        // Drains input so that a client hang-up is noticed, and answers nothing.
        while (! shouldStop())
        {
            pollfd p { fd, POLLIN, 0 };
            if (poll (&p, 1, 20) > 0)
            {
                char buffer[256];
                if (recv (fd, buffer, sizeof (buffer), 0) <= 0)
                    return; // the client gave up
            }
        }
        return;
    }

    std::string head = "HTTP/1.1 " + std::to_string (reply.status) + (reply.status == 200 ? " OK" : " Status") + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    if (reply.sendContentLength)
        head += "Content-Length: " + std::to_string (reply.body.size()) + "\r\n";
    // One request per connection, so every reply closes it.
    head += "Connection: close\r\n\r\n";

    if (! sendAll (fd, head.data(), head.size()))
        return;

    if (reply.bytesPerPiece <= 0)
    {
        sendAll (fd, reply.body.data(), reply.body.size());
        return;
    }

    // A 10-byte body at 4 bytes per piece goes out as 4, 4 and 2 bytes, with pauseMs after each
    // piece, the last one included.
    for (size_t at = 0; at < reply.body.size() && ! shouldStop(); at += (size_t) reply.bytesPerPiece)
    {
        const auto piece = std::min ((size_t) reply.bytesPerPiece, reply.body.size() - at);
        if (! sendAll (fd, reply.body.data() + at, piece))
            return;
        std::this_thread::sleep_for (std::chrono::milliseconds (reply.pauseMs));
    }
}

} // namespace Kelo::Test
