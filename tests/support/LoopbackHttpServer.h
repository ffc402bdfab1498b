#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace test {

/// A real HTTP server on 127.0.0.1 and a port the system picks, running on its own thread from construction to
/// destruction. Tests tell it what to answer on each path and read back how often each path was asked for.
class LoopbackHttpServer {
public:
    /// What one path answers.
    struct Reply {
        /// The HTTP status.
        int status = 200;
        /// The body.
        std::string body;
        /// The Content-Type header.
        std::string contentType = "application/json";
        /// When set, a Location header (for redirects).
        std::string location;
        /// When true the server never answers (until it is destroyed): a stalled server.
        bool stall = false;
    };

    /// Starts listening; throws std::runtime_error when no loopback port can be bound.
    LoopbackHttpServer();
    /// Releases stalled answers and stops the server.
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    /// Makes `path` answer `reply` from now on (paths not served answer 404).
    void Serve(const std::string& path, Reply reply);
    /// "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(const std::string& path) const;
    /// The port listened on.
    int Port() const;
    /// How many requests reached `path`.
    int Hits(const std::string& path) const;
    /// How many requests reached the server at all.
    int TotalHits() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

/// A small opaque PNG of `width` x `height` pixels, a different colour per `shade`.
std::vector<std::uint8_t> MakePng(int width, int height, int shade = 0);
/// A port on 127.0.0.1 that refuses connections for as long as the returned holder lives.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    /// The port.
    int Port() const { return port; }

private:
    int fd = -1;
    int port = 0;
};

}  // namespace test
