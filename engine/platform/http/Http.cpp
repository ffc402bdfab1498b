/*
 * Keeps one process-wide record behind the static calls: the back end, the count of starts and the
 * waiting switch. HttpRequest reaches the back end through Backend, which makes it when there is
 * none; Poll and AbortAll leave a missing one unmade, since nothing can be running yet. Results
 * reach requests only through the back end's Poll, called from here.
 */
#include "engine/platform/http/Http.h"

#include "engine/platform/http/CurlHttpBackend.h"
#include "engine/platform/http/FetchHttpBackend.h"

namespace engine {
namespace {

struct HttpState {
    std::unique_ptr<HttpBackend> backend;
    std::uint64_t started = 0;
    bool waitForTransfers = false;
};

// Longer than any transfer's own limits, which end it first.
constexpr double kLongestWaitSeconds = 120.0;

HttpState& State() {
    static HttpState* state = new HttpState();  // outlives requests destroyed by static destructors at exit
    return *state;
}

std::unique_ptr<HttpBackend> MakeDefaultBackend() {
#ifdef __EMSCRIPTEN__
    return std::make_unique<FetchHttpBackend>();
#else
    return std::make_unique<CurlHttpBackend>();
#endif
}

}  // namespace

HttpBackend& Http::Backend() {
    HttpState& s = State();
    if (s.backend == nullptr)
        s.backend = MakeDefaultBackend();
    return *s.backend;
}

void Http::SetBackend(std::unique_ptr<HttpBackend> backend) {
    HttpState& s = State();
    // The old transfers are ended while their back end still exists, so that no request waits on
    // one that is gone.
    if (s.backend != nullptr)
        s.backend->AbortAll();
    s.backend = backend != nullptr ? std::move(backend) : MakeDefaultBackend();
}

void Http::Poll() {
    HttpState& s = State();
    if (s.backend == nullptr || s.backend->ActiveCount() == 0)
        return;
    // Drain only runs the transfers; the Poll after it is still needed to publish what ended.
    if (s.waitForTransfers)
        s.backend->Drain(kLongestWaitSeconds);
    s.backend->Poll();
}

void Http::SetWaitForTransfers(bool wait) {
    State().waitForTransfers = wait;
}

void Http::AbortAll() {
    HttpState& s = State();
    if (s.backend != nullptr)
        s.backend->AbortAll();
}

std::uint64_t Http::StartedCount() {
    return State().started;
}

void Http::CountStart() {
    ++State().started;
}

}  // namespace engine
