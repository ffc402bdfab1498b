#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/http/HttpBackend.h"

struct emscripten_fetch_t;

namespace engine {

/// The browser build's back end: the browser's own fetch (through the compiler's fetch interface), which
/// runs on the page's event loop and reports back between frames; Poll publishes what ended. The browser
/// follows redirects itself and applies its own origin rules, so only the first address passes
/// HttpAddress::Check here; the timeout and the body cap of the options hold as on the desktop. Drain cannot
/// wait in a page (answers arrive only between frames) and returns at once.
class FetchHttpBackend final : public HttpBackend {
public:
    FetchHttpBackend();
    ~FetchHttpBackend() override;
    FetchHttpBackend(const FetchHttpBackend&) = delete;
    FetchHttpBackend& operator=(const FetchHttpBackend&) = delete;

    void Start(const std::shared_ptr<HttpTransfer>& transfer) override;
    void Abort(const HttpTransfer& transfer) override;
    void AbortAll() override;
    void Poll() override;
    void Drain(double maxSeconds) override;
    int ActiveCount() const override;

private:
    struct Active;

    static void OnSuccess(emscripten_fetch_t* fetch);
    static void OnError(emscripten_fetch_t* fetch);
    static void OnProgress(emscripten_fetch_t* fetch);
    Active* Find(const emscripten_fetch_t* fetch);
    void Close(Active& active);

    std::vector<std::unique_ptr<Active>> active;
};

}  // namespace engine
