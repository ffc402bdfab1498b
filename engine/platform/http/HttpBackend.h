#pragma once

#include <memory>

#include "engine/platform/http/HttpTransfer.h"

namespace engine {

/// What runs transfers for HttpRequest: libcurl on the desktop, the browser's fetch in a web build. Main thread
/// only; nothing here blocks except Drain.
///
/// Contract: Start takes a transfer whose address already passed HttpAddress::Check. The back end fills in the
/// transfer and sets `done` only inside Poll. After Abort, or once the transfer's last owner has let it go, the
/// back end never touches the transfer again (it may only drop its own reference).
class HttpBackend {
public:
    virtual ~HttpBackend() = default;

    /// Begins a transfer of `transfer->url`.
    virtual void Start(const std::shared_ptr<HttpTransfer>& transfer) = 0;
    /// Stops a transfer that has not finished: no more bytes are read and its result never changes.
    virtual void Abort(const HttpTransfer& transfer) = 0;
    /// Stops every transfer (a runtime reset).
    virtual void AbortAll() = 0;
    /// Moves the transfers on without waiting and publishes the ones that ended.
    virtual void Poll() = 0;
    /// Runs the transfers until none is left unfinished or `maxSeconds` passed; results still appear only at the
    /// next Poll. For tests and tools that must not spin frames while they wait for a server.
    virtual void Drain(double maxSeconds) = 0;
    /// Transfers started and not yet published by Poll.
    virtual int ActiveCount() const = 0;
};

}  // namespace engine
