#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/http/HttpOptions.h"
#include "engine/platform/http/HttpTransfer.h"

namespace engine {

/// One HTTP GET, owned by whoever started it (usually a routine, which waits for IsDone()).
///
///     engine::HttpRequest request = engine::HttpRequest::Get(url, engine::HttpOptions::Text());
///     co_await engine::WaitUntil([&] { return request.IsDone(); });
///     if (!request.Succeeded()) Report(request.Error());
///
/// The request never calls anyone back: its result appears during Http::Poll, which the frame loop runs once a
/// frame just before routines resume, so a routine waiting for it resumes in the frame the transfer ended.
/// Destroying the request, or Abort(), stops the transfer at once: nothing more is read and its result never
/// changes. A routine that is stopped (its owner destroyed) destroys its request with its frame, and so stops
/// the transfer too.
///
/// Addresses go through HttpAddress::Check first; a refused address is done at once (never opened), failed,
/// with the reason in Error(). A status of 400 or more fails with the status in Error(); so does a body larger
/// than the options allow, a transfer that times out or a redirect that breaks the rules.
class HttpRequest {
public:
    /// A request that was never started: done, failed, with no body.
    HttpRequest() = default;
    /// Starts a GET of `url` with `options` on the current back end.
    static HttpRequest Get(std::string_view url, const HttpOptions& options = HttpOptions::Text());

    HttpRequest(HttpRequest&& other) noexcept = default;
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    /// Stops the transfer if it still runs.
    ~HttpRequest();

    /// True once the transfer ended (or was never started, or was aborted).
    bool IsDone() const { return transfer == nullptr || transfer->done; }
    /// True when a 2xx answer arrived whole and within the limits.
    bool Succeeded() const { return transfer != nullptr && transfer->succeeded; }
    /// The HTTP status of the last answer, 0 when none arrived.
    long ResponseCode() const { return transfer != nullptr ? transfer->responseCode : 0; }
    /// What went wrong, naming the address; "" while running and on success.
    const std::string& Error() const;
    /// The body (complete only when Succeeded()).
    const std::vector<std::uint8_t>& Body() const;
    /// The body as text.
    std::string_view Text() const;
    /// The address asked for.
    const std::string& Url() const;

    /// Stops the transfer: it is done and failed with "aborted" (nothing changes once it is done).
    void Abort();

private:
    std::shared_ptr<HttpTransfer> transfer;
};

}  // namespace engine
