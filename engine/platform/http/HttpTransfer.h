#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/http/HttpOptions.h"

namespace engine {

/// The shared record of one transfer between its HttpRequest and the back end that runs it. Back ends fill it
/// in and set `done` last, only inside HttpBackend::Poll (so a result never appears in the middle of a frame).
struct HttpTransfer {
    /// The address asked for (redirects do not change it; `finalUrl` tells where the body came from).
    std::string url;
    /// Where the body came from after redirects.
    std::string finalUrl;
    /// The transfer's limits.
    HttpOptions options;
    /// Set once the transfer ended, one way or the other; nothing changes afterwards.
    bool done = false;
    /// True when a 2xx answer arrived whole and within the limits.
    bool succeeded = false;
    /// The last HTTP status received, 0 when none arrived.
    long responseCode = 0;
    /// What went wrong, naming the address ("" on success).
    std::string error;
    /// The body received; emptied when the transfer fails, so a partial or refused body is never read as one.
    std::vector<std::uint8_t> body;
};

}  // namespace engine
