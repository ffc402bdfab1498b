#include "tests/support/LoopbackHttpServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace test {

struct LoopbackHttpServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Guards `stopping`, `replies`, `hits` and `total`; `port` is set before the thread starts and
    // needs no lock. It is mutable so that the const counters can take it.
    mutable std::mutex mutex;
    std::condition_variable released;
    bool stopping = false;
    std::map<std::string, Reply> replies;
    std::map<std::string, int> hits;
    int total = 0;

    // Copies the reply under the lock and builds the response from the copy, so a Serve call
    // meanwhile cannot change it halfway. The request is counted before the lookup, so a path that
    // answers 404 has hits too.
    void Handle(const httplib::Request& request, httplib::Response& response) {
        Reply reply;
        bool found = false;
        {
            std::unique_lock lock(mutex);
            ++hits[request.path];
            ++total;
            if (auto it = replies.find(request.path); it != replies.end()) {
                reply = it->second;
                found = true;
            }
            if (found && reply.stall) {
                // Hold the connection without a byte until the test ends (bounded, so a broken test cannot hang).
                released.wait_for(lock, std::chrono::seconds(30), [this] { return stopping; });
                response.status = 503;
                return;
            }
        }
        if (!found) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        response.status = reply.status;
        if (!reply.location.empty())
            response.set_header("Location", reply.location);
        response.set_content(reply.body, reply.contentType.c_str());
    }
};

LoopbackHttpServer::LoopbackHttpServer() : impl(std::make_unique<Impl>()) {
    Impl& s = *impl;
    // Only GET is routed here, so a POST is not counted.
    s.server.Get(".*", [&s](const httplib::Request& rq, httplib::Response& rs) { s.Handle(rq, rs); });
    s.port = s.server.bind_to_any_port("127.0.0.1");
    if (s.port <= 0)
        throw std::runtime_error("cannot bind a loopback port for the test server");
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
    // Stopping a server whose loop has not begun could leave the destructor's join waiting for
    // good.
    while (!s.server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // Set under the lock, so a stalled request cannot test the flag, miss the notification and
        // then sleep on.
        std::lock_guard lock(impl->mutex);
        impl->stopping = true;
    }
    impl->released.notify_all();
    impl->server.stop();
    if (impl->thread.joinable())
        impl->thread.join();
}

void LoopbackHttpServer::Serve(const std::string& path, Reply reply) {
    std::lock_guard lock(impl->mutex);
    impl->replies[path] = std::move(reply);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(impl->port) + path;
}

int LoopbackHttpServer::Port() const {
    return impl->port;
}

int LoopbackHttpServer::Hits(const std::string& path) const {
    std::lock_guard lock(impl->mutex);
    auto it = impl->hits.find(path);
    return it != impl->hits.end() ? it->second : 0;
}

int LoopbackHttpServer::TotalHits() const {
    std::lock_guard lock(impl->mutex);
    return impl->total;
}

// Red depends on `shade`: 2 gives 140, while 5 gives 290, which wraps to 34. Green climbs from 120
// to 219 along the pixels and starts over every 100.
std::vector<std::uint8_t> MakePng(int width, int height, int shade) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = static_cast<std::uint8_t>(40 + 50 * shade);
        pixels[i + 1] = static_cast<std::uint8_t>(120 + (i / 3) % 100);
        pixels[i + 2] = 200;
    }
    std::vector<std::uint8_t> png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &png, width, height, 3, pixels.data(), width * 3);
    return png;
}

// Port 0 lets the system choose; getsockname then reads the choice back, in network byte order.
RefusingPort::RefusingPort() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    // Bound but never listening: connections to it are refused, and nobody else can take the port meanwhile.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot reserve a loopback port");
    port = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort() {
    if (fd >= 0)
        ::close(fd);
}

}  // namespace test
