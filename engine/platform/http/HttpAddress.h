#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The parts of a web address that the address rules look at, and the rules themselves.
///
/// Only two kinds of address are ever fetched: https to any host, and plain http to this machine's loopback
/// (127.x.x.x, [::1] or localhost) for tests and local servers. Every other scheme (file, ftp, ...) is refused
/// before anything is opened, and so are addresses the parsers of different libraries could read differently:
/// control characters, spaces, backslashes, credentials before an '@'.
class HttpAddress {
public:
    /// The scheme, lower case ("https").
    std::string scheme;
    /// The host, lower case; an IPv6 literal keeps its brackets ("[::1]").
    std::string host;
    /// The port, 0 when the address names none.
    int port = 0;

    /// Reads `url` into `out`; false, with the reason in `outError`, when it is no address we would fetch.
    static bool Parse(std::string_view url, HttpAddress& out, std::string& outError);
    /// Parse plus the scheme rules above; false, with the reason, when `url` must not be fetched.
    static bool Check(std::string_view url, std::string& outError);
    /// `url` made safe to print in a message: control and non-ASCII bytes as '?', cut after 160 characters.
    static std::string Printable(std::string_view url);

    /// True when the host is this machine's loopback address.
    bool IsLoopback() const;
};

}  // namespace engine
