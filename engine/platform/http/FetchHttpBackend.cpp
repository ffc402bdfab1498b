// The browser build's HTTP back end; the desktop's is CurlHttpBackend.cpp.
#ifdef __EMSCRIPTEN__

#include "engine/platform/http/FetchHttpBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <emscripten/em_asm.h>
#include <emscripten/fetch.h>

#include "engine/platform/http/HttpAddress.h"
#include "engine/platform/http/HttpTransferAborts.h"

namespace engine {

// Runs HTTP GETs through Emscripten's fetch API, where the browser does the network work and calls
// back. Start adds an entry and launches the request; OnSuccess, OnError or OnProgress finds that
// entry by its fetch pointer, stages the outcome in it and closes the fetch. Poll later copies
// staged outcomes into the shared HttpTransfer and drops the entries. Close clears the pointer
// before freeing the record, so a callback arriving for a closed fetch matches no entry and is
// ignored.
struct FetchHttpBackend::Active {
    std::shared_ptr<HttpTransfer> transfer;
    emscripten_fetch_t* fetch = nullptr;
    bool finished = false;
    bool succeeded = false;
    long responseCode = 0;
    std::string error;
};

namespace {

// A request timeout of 0 would mean no limit, so zero, negative, infinite and NaN values become 1
// ms. Longer times are capped at one day: 1.5 gives 1500, and 100000 gives 86400000.
unsigned long Milliseconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0)
        return 1;
    return static_cast<unsigned long>(std::min(seconds, 86400.0) * 1000.0);
}

}  // namespace

FetchHttpBackend::FetchHttpBackend() = default;

// The requests carry a raw pointer to this object, so they are closed before it goes away. Their
// transfers are not marked done.
FetchHttpBackend::~FetchHttpBackend() {
    for (auto& a : active)
        Close(*a);
}

// Of the transfer's options only the overall timeout is handed to the browser; the body cap is
// checked in the callbacks. A request that cannot start stays in the list as finished, and the
// next Poll reports its error.
void FetchHttpBackend::Start(const std::shared_ptr<HttpTransfer>& transfer) {
    auto entry = std::make_unique<Active>();
    Active& a = *entry;
    a.transfer = transfer;
    active.push_back(std::move(entry));

    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    // Collects the whole body in memory, so OnSuccess can copy it in one go.
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs = Milliseconds(transfer->options.timeoutSeconds);
    // The callbacks are plain functions without an object and get back to this one through the
    // pointer.
    attributes.userData = this;
    attributes.onsuccess = OnSuccess;
    attributes.onerror = OnError;
    attributes.onprogress = OnProgress;
    a.fetch = emscripten_fetch(&attributes, transfer->url.c_str());
    if (a.fetch == nullptr) {
        a.finished = true;
        a.error = DescribeTransfer(transfer->url) + ": the browser could not start the transfer";
    }
}

// Null is a normal answer: it means the entry was closed or aborted before the callback came.
FetchHttpBackend::Active* FetchHttpBackend::Find(const emscripten_fetch_t* fetch) {
    for (auto& a : active) {
        if (a->fetch == fetch)
            return a.get();
    }
    return nullptr;
}

void FetchHttpBackend::Close(Active& a) {
    emscripten_fetch_t* fetch = a.fetch;
    a.fetch = nullptr;
    if (fetch == nullptr)
        return;
    // Closing frees the fetch record, but the compiler's fetch leaves a request in flight running, and its
    // late answer would write into that freed memory: stop the request itself first. Closing in flight also
    // calls the error handler at once; with the pointer cleared above, that call finds nothing to change.
    if (fetch->readyState != 4) {
        EM_ASM(
            {
                var request = Fetch.xhrs[$0 - 1];
                if (request)
                    request.abort();
            },
            fetch->id);
    }
    emscripten_fetch_close(fetch);
}

// Checks the size before the status, so an oversized answer is reported as such whatever its
// status. The transfer's body is written only on success.
void FetchHttpBackend::OnSuccess(emscripten_fetch_t* fetch) {
    auto* self = static_cast<FetchHttpBackend*>(fetch->userData);
    Active* a = self->Find(fetch);
    if (a == nullptr)
        return;
    HttpTransfer& t = *a->transfer;
    a->responseCode = fetch->status;
    const std::string what = DescribeTransfer(t.url);
    if (fetch->numBytes > t.options.maxBodyBytes) {
        a->error = what + ": the body is larger than " + std::to_string(t.options.maxBodyBytes) + " bytes";
    } else if (fetch->status < 200 || fetch->status >= 300) {
        a->error = what + ": unexpected HTTP status " + std::to_string(fetch->status);
    } else {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(fetch->data);
        // The bytes belong to the fetch record, so they are copied before Close frees it.
        t.body.assign(bytes, bytes + fetch->numBytes);
        a->succeeded = true;
    }
    a->finished = true;
    self->Close(*a);
}

void FetchHttpBackend::OnError(emscripten_fetch_t* fetch) {
    auto* self = static_cast<FetchHttpBackend*>(fetch->userData);
    Active* a = self->Find(fetch);
    if (a == nullptr)
        return;
    const std::string what = DescribeTransfer(a->transfer->url);
    a->responseCode = fetch->status;
    // Status 0 means no HTTP answer was received; the browser does not tell the program why.
    if (fetch->status == 0)
        a->error = what + ": no answer (the browser refused the address, the network failed or it timed out)";
    else
        a->error = what + ": HTTP status " + std::to_string(fetch->status);
    a->finished = true;
    self->Close(*a);
}

void FetchHttpBackend::OnProgress(emscripten_fetch_t* fetch) {
    auto* self = static_cast<FetchHttpBackend*>(fetch->userData);
    Active* a = self->Find(fetch);
    if (a == nullptr || a->finished)
        return;
    const std::size_t cap = a->transfer->options.maxBodyBytes;
    // The announced length (or what came so far) already breaks the cap: stop reading now.
    if (fetch->totalBytes > cap || fetch->dataOffset + fetch->numBytes > cap) {
        // Status is read before Close, which frees the record.
        a->responseCode = fetch->status;
        a->error = DescribeTransfer(a->transfer->url) + ": the body is larger than " + std::to_string(cap) + " bytes";
        a->finished = true;
        self->Close(*a);
    }
}

void FetchHttpBackend::Abort(const HttpTransfer& transfer) {
    AbortTransfer(active, transfer, [this](Active& a) { Close(a); });
}

void FetchHttpBackend::AbortAll() {
    AbortAllTransfers(active, [this](Active& a) { Close(a); });
}

// Does no network work, only publishes what the callbacks staged, in start order. The final
// address is given as the requested one, and done is set after the other result fields.
void FetchHttpBackend::Poll() {
    auto firstDone = std::stable_partition(active.begin(), active.end(), [](const auto& a) { return !a->finished; });
    for (auto it = firstDone; it != active.end(); ++it) {
        Active& a = **it;
        HttpTransfer& t = *a.transfer;
        t.finalUrl = t.url;
        t.responseCode = a.responseCode;
        t.succeeded = a.succeeded;
        t.error = a.error;
        t.done = true;
    }
    active.erase(firstDone, active.end());
}

// Callbacks need the program to return to the browser's event loop, so waiting here would not
// bring a transfer any closer to its end.
void FetchHttpBackend::Drain(double) {}

// Includes finished entries that Poll has not yet published.
int FetchHttpBackend::ActiveCount() const {
    return static_cast<int>(active.size());
}

}  // namespace engine

#endif
