// The desktop build's HTTP back end; the browser build's is FetchHttpBackend.cpp.
#ifndef __EMSCRIPTEN__

#include "engine/platform/http/CurlHttpBackend.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/platform/http/HttpAddress.h"
#include "engine/platform/http/HttpTransferAborts.h"

namespace engine {

// Runs HTTP GETs by stepping one libcurl multi handle from the caller's thread. Start builds an
// entry holding an easy handle; Perform moves the network along and hands ended transfers to
// Finish, which either lets Redirect send the same handle out again or stages a result in the
// entry. Publish then copies staged results into the shared HttpTransfer and drops the entry, so
// callers see changes to the outcome fields during Poll, though the body grows earlier. Entries
// live behind unique_ptr because curl keeps raw pointers to them while the vector grows and is
// reordered.
struct CurlHttpBackend::Active {
    std::shared_ptr<HttpTransfer> transfer;
    CURL* easy = nullptr;
    std::string currentUrl;
    std::string scheme;
    int redirects = 0;
    bool tooLarge = false;
    // Curl is done with it; the staged result waits for the next Poll.
    bool finished = false;
    bool succeeded = false;
    long responseCode = 0;
    std::string error;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

// The static local makes curl's process-wide setup run once, however many back ends are built, and
// remembers a failure for later ones.
bool GlobalInit() {
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ok;
}

long Milliseconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0)
        return 1;
    return static_cast<long>(std::min(seconds, 86400.0) * 1000.0);
}

}  // namespace

CurlHttpBackend::CurlHttpBackend() : CurlHttpBackend(Settings{}) {}

CurlHttpBackend::CurlHttpBackend(Settings value) : settings(std::move(value)) {
    if (GlobalInit())
        multi = curl_multi_init();
}

// Entries go first, since releasing an unfinished one takes its easy handle out of the multi
// handle, which must still exist.
CurlHttpBackend::~CurlHttpBackend() {
    AbortAll();
    if (multi != nullptr)
        curl_multi_cleanup(static_cast<CURLM*>(multi));
}

// Failures here are not reported to the caller directly: the entry is already in the list, so it
// is marked finished and the next Poll delivers its error like that of a transfer that failed on
// the network.
void CurlHttpBackend::Start(const std::shared_ptr<HttpTransfer>& transfer) {
    auto owned = std::make_unique<Active>();
    Active& a = *owned;
    a.transfer = transfer;
    a.currentUrl = transfer->url;
    HttpAddress address;
    std::string reason;
    HttpAddress::Parse(a.currentUrl, address, reason);
    a.scheme = address.scheme;
    active.push_back(std::move(owned));
    if (multi == nullptr || (a.easy = curl_easy_init()) == nullptr) {
        a.finished = true;
        a.error = DescribeTransfer(a.currentUrl) + ": the HTTP client could not start (libcurl failed to initialise)";
        return;
    }
    Configure(a);
    if (curl_multi_add_handle(static_cast<CURLM*>(multi), a.easy) != CURLM_OK) {
        a.finished = true;
        a.error = DescribeTransfer(a.currentUrl) + ": the HTTP client could not start the transfer";
    }
}

void CurlHttpBackend::Configure(Active& a) {
    CURL* e = a.easy;
    const HttpOptions& o = a.transfer->options;
    curl_easy_setopt(e, CURLOPT_URL, a.currentUrl.c_str());
    // Perform reads this pointer back to get from a curl message to its entry.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &a);
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    // Keeps curl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, a.errorBuffer);
    // Only the address's own scheme, and no redirects by curl: we follow them ourselves after checking them.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, a.scheme.c_str());
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, a.scheme.c_str());
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes curl require that the certificate names the host being contacted.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(o.connectTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(o.timeoutSeconds));
    // Together with the next option this ends a transfer that stays below the given speed for the
    // given time. Zero would switch the check off, hence the minimum of 1; the time is rounded up
    // to whole seconds, so 2.5 becomes 3.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, std::max(1L, o.lowSpeedBytesPerSecond));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(std::ceil(o.lowSpeedSeconds))));
    // Lets curl give up early on an announced length above the cap; the write callback below
    // counts the bytes that really arrive.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
    // Loopback servers are reached directly even when a proxy is configured for everything else.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "DodgeballArena/1.0");
    if (!settings.dnsOverHttpsUrl.empty())
        curl_easy_setopt(e, CURLOPT_DOH_URL, settings.dnsOverHttpsUrl.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &a);
    // The unary plus turns the lambda into a plain function pointer, which a variadic C call such
    // as this one needs.
    curl_easy_setopt(
        e, CURLOPT_WRITEFUNCTION, +[](char* data, std::size_t size, std::size_t count, void* user) {
            auto& self = *static_cast<Active*>(user);
            std::size_t bytes = size * count;
            std::vector<std::uint8_t>& body = self.transfer->body;
            // With a cap of 100 and 90 bytes stored, 10 more are accepted and 20 are refused
            // whole. The flag lets Finish tell this from other write errors.
            if (body.size() + bytes > self.transfer->options.maxBodyBytes) {
                self.tooLarge = true;
                return std::size_t{0};  // curl ends the transfer with a write error
            }
            body.insert(body.end(), reinterpret_cast<const std::uint8_t*>(data),
                        reinterpret_cast<const std::uint8_t*>(data) + bytes);
            return bytes;
        });
}

void CurlHttpBackend::Abort(const HttpTransfer& transfer) {
    AbortTransfer(active, transfer, [this](Active& a) { Release(a); });
}

void CurlHttpBackend::AbortAll() {
    AbortAllTransfers(active, [this](Active& a) { Release(a); });
}

// May be called repeatedly, as the handle is nulled after cleanup. A finished entry is no longer
// in the multi handle, so only an unfinished one is removed from it before being freed.
void CurlHttpBackend::Release(Active& a) {
    if (a.easy == nullptr)
        return;
    if (!a.finished && multi != nullptr)
        curl_multi_remove_handle(static_cast<CURLM*>(multi), a.easy);
    curl_easy_cleanup(a.easy);
    a.easy = nullptr;
}

// Performing first lets a transfer that ends in this call be published by the same call.
void CurlHttpBackend::Poll() {
    Perform();
    Publish();
}

// Works the network until no entry is unfinished or the time is up, with at least one Perform. It
// does not publish: results stay staged until the next Poll.
void CurlHttpBackend::Drain(double maxSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(Milliseconds(maxSeconds));
    for (;;) {
        Perform();
        bool unfinished = std::any_of(active.begin(), active.end(), [](const auto& a) { return !a->finished; });
        auto now = Clock::now();
        if (!unfinished || now >= deadline || multi == nullptr)
            return;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        // Sleeps until a socket has activity, for 50 ms at most, so the deadline is rechecked
        // regularly. The minimum of 1 avoids a busy loop when under a millisecond is left.
        curl_multi_poll(static_cast<CURLM*>(multi), nullptr, 0, static_cast<int>(std::clamp<long long>(left, 1, 50)),
                        nullptr);
    }
}

// Finished entries still count until Publish removes them.
int CurlHttpBackend::ActiveCount() const {
    return static_cast<int>(active.size());
}

void CurlHttpBackend::Perform() {
    if (multi == nullptr)
        return;
    auto* m = static_cast<CURLM*>(multi);
    int running = 0;
    curl_multi_perform(m, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &queued)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        Active* a = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&a));
        // The result is passed by value because Finish may remove the handle, after which curl's
        // message is no longer valid.
        if (a != nullptr)
            Finish(*a, static_cast<int>(msg->data.result));
    }
}

// Turns curl's result and the HTTP status into success or an error text. Curl reports CURLE_OK for
// a 404 too, so the status has to be checked separately.
void CurlHttpBackend::Finish(Active& a, int curlResult) {
    auto code = static_cast<CURLcode>(curlResult);
    curl_easy_getinfo(a.easy, CURLINFO_RESPONSE_CODE, &a.responseCode);
    const std::string what = DescribeTransfer(a.currentUrl);
    if (code == CURLE_OK) {
        if (a.responseCode >= 300 && a.responseCode < 400) {
            char* location = nullptr;
            // Curl gives the target as an absolute URL, even if the server sent a relative one.
            curl_easy_getinfo(a.easy, CURLINFO_REDIRECT_URL, &location);
            if (location != nullptr) {
                // True means Redirect has dealt with the handle, so it must not be removed below.
                // On false the error is set and the entry finishes as failed.
                if (Redirect(a, location))
                    return;
            } else {
                a.error = what + ": HTTP status " + std::to_string(a.responseCode) + " without a Location to follow";
            }
        } else if (a.responseCode >= 400) {
            a.error = what + ": HTTP status " + std::to_string(a.responseCode);
        } else if (a.responseCode >= 200 && a.responseCode < 300) {
            a.succeeded = true;
        } else {
            a.error = what + ": unexpected HTTP status " + std::to_string(a.responseCode);
        }
    } else if (a.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        a.error = what + ": the body is larger than " + std::to_string(a.transfer->options.maxBodyBytes) + " bytes";
    } else {
        std::string detail = a.errorBuffer[0] != '\0' ? std::string(a.errorBuffer) : curl_easy_strerror(code);
        if (code == CURLE_OPERATION_TIMEDOUT)
            a.error = what + ": timed out (" + detail + ")";
        else
            a.error = what + ": " + detail;
    }
    // Drops partial data and the text of error pages, so a failed transfer delivers an empty body.
    if (!a.succeeded)
        a.transfer->body.clear();
    curl_multi_remove_handle(static_cast<CURLM*>(multi), a.easy);
    a.finished = true;
}

bool CurlHttpBackend::Redirect(Active& a, const std::string& target) {
    const std::string what = DescribeTransfer(a.transfer->url);
    std::string reason;
    HttpAddress address;
    // Counts before comparing: with a limit of 3 the fourth redirect is refused, and with 0 the
    // first.
    if (++a.redirects > a.transfer->options.maxRedirects) {
        a.error = what + ": more than " + std::to_string(a.transfer->options.maxRedirects) + " redirects";
        return false;
    }
    if (!HttpAddress::Check(target, reason) || !HttpAddress::Parse(target, address, reason)) {
        a.error = what + ": redirect to " + HttpAddress::Printable(target) + " refused: " + reason;
        return false;
    }
    // Refuses a move from http to https as well as the reverse; the handle's allowed protocols
    // were set for the first scheme.
    if (address.scheme != a.scheme) {
        a.error = what + ": redirect to " + HttpAddress::Printable(target) + " refused: it changes the scheme";
        return false;
    }
    auto* m = static_cast<CURLM*>(multi);
    // A completed handle has to leave the multi handle and be added again before curl will run it
    // for the new URL.
    curl_multi_remove_handle(m, a.easy);
    a.currentUrl = target;
    a.transfer->finalUrl = target;
    // Bytes of the redirect's own response must not end up in front of the final body or count
    // towards its cap.
    a.transfer->body.clear();
    a.tooLarge = false;
    a.errorBuffer[0] = '\0';
    curl_easy_setopt(a.easy, CURLOPT_URL, a.currentUrl.c_str());
    if (curl_multi_add_handle(m, a.easy) != CURLM_OK) {
        a.error = what + ": the HTTP client could not follow the redirect";
        a.finished = true;
        return true;  // already removed from the multi handle
    }
    return true;
}

// The stable partition keeps unfinished entries in front and publishes the finished ones in the
// order they were started.
void CurlHttpBackend::Publish() {
    auto firstDone = std::stable_partition(active.begin(), active.end(), [](const auto& a) { return !a->finished; });
    for (auto it = firstDone; it != active.end(); ++it) {
        Active& a = **it;
        HttpTransfer& t = *a.transfer;
        t.responseCode = a.responseCode;
        t.succeeded = a.succeeded;
        t.error = a.error;
        if (a.easy != nullptr) {
            curl_easy_cleanup(a.easy);
            a.easy = nullptr;
        }
        // Set last, once the result fields above are filled in.
        t.done = true;
    }
    active.erase(firstDone, active.end());
}

}  // namespace engine

#endif
