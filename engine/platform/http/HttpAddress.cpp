/*
 * Decides whether an address may be fetched, working on the text alone: no name is looked up and
 * no state is kept. Check looks at the scheme, has Parse split the address into scheme, host and
 * port, then lets https through and plain http only when IsLoopback accepts the host. Parse
 * returns false with a reason at the first thing it does not accept, so its later steps can rely
 * on the earlier ones. Printable prepares text for the error messages.
 */
#include "engine/platform/http/HttpAddress.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

constexpr std::size_t kMaxUrlLength = 2048;
constexpr std::size_t kMaxPrintable = 160;

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which a plain char can hold. Check calls this before Parse has refused non-ASCII bytes.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Four dotted decimal parts of 0 to 255, nothing else: the only IPv4 form we call loopback (curl also reads
// "127.1" or hexadecimal forms, which therefore stay non-loopback and are refused for plain http).
bool IsDottedQuadStartingWith127(std::string_view host) {
    int parts = 0;
    std::size_t i = 0;
    int first = -1;
    while (i <= host.size()) {
        std::size_t end = host.find('.', i);
        if (end == std::string_view::npos)
            end = host.size();
        std::string_view part = host.substr(i, end - i);
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); }))
            return false;
        // At most three digits get here, so std::stoi can neither fail nor overflow.
        int value = std::stoi(std::string(part));
        if (value > 255)
            return false;
        if (parts == 0)
            first = value;
        ++parts;
        i = end + 1;
        if (end == host.size())
            break;
    }
    return parts == 4 && first == 127;
}

}  // namespace

bool HttpAddress::Parse(std::string_view url, HttpAddress& out, std::string& outError) {
    // Cleared first so that a reused `out` carries nothing over. After a failure it may hold the
    // parts read so far.
    out = HttpAddress{};
    if (url.empty()) {
        outError = "the address is empty";
        return false;
    }
    if (url.size() > kMaxUrlLength) {
        outError = "the address is longer than " + std::to_string(kMaxUrlLength) + " characters";
        return false;
    }
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7f || c == '\\') {
            outError = "the address holds a space, a control character, a backslash or a non-ASCII byte";
            return false;
        }
    }
    std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0) {
        outError = "the address has no scheme (expected https://...)";
        return false;
    }
    out.scheme = Lower(url.substr(0, schemeEnd));
    std::string_view rest = url.substr(schemeEnd + 3);
    std::string_view authority = rest.substr(0, std::min(rest.find_first_of("/?#"), rest.size()));
    // Only the authority is searched, so an '@' in the path or query is accepted.
    if (authority.find('@') != std::string_view::npos) {
        outError = "the address carries credentials before an '@'";
        return false;
    }
    std::string_view hostPart = authority;
    std::string_view portPart;
    // An IPv6 literal has colons of its own, so the port is looked for only after the ']':
    // "[::1]:8080" splits into "[::1]" and "8080".
    if (!authority.empty() && authority.front() == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            outError = "the address has an unclosed '[' in its host";
            return false;
        }
        hostPart = authority.substr(0, close + 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                outError = "the address has text after its bracketed host";
                return false;
            }
            portPart = after.substr(1);
        }
    } else if (std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
        // The first colon splits, so "a:1:2" leaves "1:2" as the port, which the digit test below
        // refuses.
        hostPart = authority.substr(0, colon);
        portPart = authority.substr(colon + 1);
    }
    if (hostPart.empty() || hostPart == "[]") {
        outError = "the address has no host";
        return false;
    }
    out.host = Lower(hostPart);
    // A colon with nothing after it, as in "host:", reads like no port at all and leaves 0.
    if (!portPart.empty()) {
        // Five digits at most keep std::stoi in range; "99999" passes here and fails the range
        // test below.
        if (portPart.size() > 5 ||
            !std::all_of(portPart.begin(), portPart.end(), [](unsigned char c) { return std::isdigit(c); })) {
            outError = "the address has a port that is no number from 1 to 65535";
            return false;
        }
        out.port = std::stoi(std::string(portPart));
        if (out.port < 1 || out.port > 65535) {
            outError = "the address has a port that is no number from 1 to 65535";
            return false;
        }
    }
    return true;
}

bool HttpAddress::Check(std::string_view url, std::string& outError) {
    // The scheme first: "file:///etc/passwd" is refused for being a file, not for having no host.
    if (std::size_t end = url.find("://"); end != std::string_view::npos && end > 0) {
        const std::string scheme = Lower(url.substr(0, end));
        if (scheme != "https" && scheme != "http") {
            // Printable is needed because the scheme has not been through Parse's length and
            // character checks yet.
            outError = "the scheme \"" + Printable(scheme) + "\" is not allowed (only https, or http to 127.0.0.1)";
            return false;
        }
    }
    HttpAddress address;
    if (!Parse(url, address, outError))
        return false;
    if (address.scheme == "https")
        return true;
    if (address.scheme == "http") {
        if (address.IsLoopback())
            return true;
        outError = "plain http is only allowed to this machine (127.0.0.1, [::1], localhost); use https";
        return false;
    }
    outError = "the scheme \"" + Printable(address.scheme) + "\" is not allowed (only https, or http to 127.0.0.1)";
    return false;
}

std::string HttpAddress::Printable(std::string_view url) {
    std::string out;
    // The extra 3 bytes are for the "..." of a cut text: a 200-byte address comes out as 160
    // characters plus the dots.
    out.reserve(std::min(url.size(), kMaxPrintable) + 3);
    for (std::size_t i = 0; i < url.size() && i < kMaxPrintable; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        out.push_back(c < 0x20 || c >= 0x7f ? '?' : static_cast<char>(c));
    }
    if (url.size() > kMaxPrintable)
        out += "...";
    return out;
}

bool HttpAddress::IsLoopback() const {
    // These are exact comparisons, so they rely on Parse having lowered the host; another spelling
    // of the IPv6 loopback, such as "[0:0:0:0:0:0:0:1]", does not match.
    return host == "localhost" || host == "[::1]" || IsDottedQuadStartingWith127(host);
}

}  // namespace engine
