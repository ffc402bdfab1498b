#include "engine/platform/FormatError.h"

#include <algorithm>

namespace engine {

std::string FormatError::Quote(std::string_view text) {
    // Messages end up in logs and terminals; a damaged file can hold anything, so keep them short and printable.
    constexpr std::size_t kMaxShown = 64;
    std::string quoted;
    quoted.reserve(std::min(text.size(), kMaxShown) + 5);
    quoted += '"';
    for (std::size_t i = 0; i < text.size() && i < kMaxShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        quoted += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    }
    quoted += '"';
    if (text.size() > kMaxShown)
        quoted += "...";
    return quoted;
}

}  // namespace engine
