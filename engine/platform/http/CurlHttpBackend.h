#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/http/HttpBackend.h"

namespace engine {

/// The desktop back end: libcurl's multi interface, driven from Poll on the main thread (no threads of ours,
/// no blocking). Every transfer is a GET with certificate and host checks on, only its own scheme allowed, the
/// timeouts and body cap of its options, and redirects followed by us (not by curl) so that each hop passes
/// HttpAddress::Check and keeps the scheme.
class CurlHttpBackend final : public HttpBackend {
public:
    /// Settings of the back end itself (tests point name lookups at a loopback resolver with them).
    struct Settings {
        /// When set, host names are looked up over DNS-over-HTTPS at this address instead of the system's
        /// resolver (tests use a closed loopback port, so that an unknown name fails without leaving the machine).
        std::string dnsOverHttpsUrl;
    };

    /// A back end with the default settings.
    CurlHttpBackend();
    /// A back end with `settings`.
    explicit CurlHttpBackend(Settings settings);
    ~CurlHttpBackend() override;
    CurlHttpBackend(const CurlHttpBackend&) = delete;
    CurlHttpBackend& operator=(const CurlHttpBackend&) = delete;

    void Start(const std::shared_ptr<HttpTransfer>& transfer) override;
    void Abort(const HttpTransfer& transfer) override;
    void AbortAll() override;
    void Poll() override;
    void Drain(double maxSeconds) override;
    int ActiveCount() const override;

private:
    struct Active;

    void Perform();
    void Publish();
    void Finish(Active& active, int curlResult);
    bool Redirect(Active& active, const std::string& target);
    void Release(Active& active);
    void Configure(Active& active);

    Settings settings;
    void* multi = nullptr;
    std::vector<std::unique_ptr<Active>> active;
};

}  // namespace engine
