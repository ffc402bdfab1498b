#pragma once

#include <cstddef>

namespace engine {

/// The limits of one HTTP transfer. Every field has a safe default; callers pick the preset that fits the body.
struct HttpOptions {
    /// Largest body accepted; a longer one fails the transfer (as soon as its announced length shows it).
    std::size_t maxBodyBytes = 64 * 1024;
    /// Longest wait for the connection (name lookup and TLS handshake included).
    double connectTimeoutSeconds = 10.0;
    /// Longest time for the whole transfer, each redirect hop counted afresh.
    double timeoutSeconds = 30.0;
    /// A transfer slower than lowSpeedBytesPerSecond for this long is given up.
    double lowSpeedSeconds = 10.0;
    /// See lowSpeedSeconds.
    long lowSpeedBytesPerSecond = 16;
    /// Redirects followed at most; each must keep the scheme and pass the address rules again.
    int maxRedirects = 3;

    /// The preset for a JSON or text answer (64 KiB).
    static HttpOptions Text() { return HttpOptions{}; }
    /// The preset for a picture (4 MiB).
    static HttpOptions Picture() {
        HttpOptions options;
        options.maxBodyBytes = 4 * 1024 * 1024;
        return options;
    }
};

}  // namespace engine
