#pragma once

#include <cstdint>
#include <memory>

#include "engine/platform/http/HttpBackend.h"

namespace engine {

/// The process-wide HTTP back end and its frame hook. The desktop build runs libcurl's multi interface, on the
/// main thread and without blocking; a browser build puts its fetch back end here instead. Callers only see
/// HttpRequest.
class Http {
public:
    /// Holds only static members.
    Http() = delete;

    /// The back end in use (made on first use).
    static HttpBackend& Backend();
    /// Replaces the back end; transfers of the old one are stopped first. Null restores the build's default.
    static void SetBackend(std::unique_ptr<HttpBackend> backend);
    /// Moves every transfer on and publishes the finished ones; the frame loop calls it once a frame. Costs
    /// nothing while no transfer runs.
    static void Poll();
    /// Makes every Poll first wait for the transfers in flight (each bounded by its own timeouts), so that a
    /// transfer started in one frame has ended by the next and a headless run's frames come out the same on any
    /// machine and network speed. For headless runs that were given a server to talk to; a windowed game never
    /// waits.
    static void SetWaitForTransfers(bool wait);
    /// Stops every transfer (runtime reset).
    static void AbortAll();
    /// Transfers started since the process began (refused addresses are not counted: nothing was opened).
    static std::uint64_t StartedCount();

private:
    friend class HttpRequest;
    static void CountStart();
};

}  // namespace engine
