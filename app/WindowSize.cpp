/*
 * Parses and range-checks a window size, writing the two sides only when the whole text is valid.
 */
#include "app/WindowSize.h"

#include <charconv>

namespace app {

bool ParseWindowSize(const std::string& text, int& outWidth, int& outHeight, std::string& outError) {
    const std::size_t x = text.find('x');
    int width = 0;
    int height = 0;
    // The first x needs text on both sides, which also rules out an empty string.
    bool ok = x != std::string::npos && x > 0 && x + 1 < text.size();
    if (ok) {
        auto [wEnd, wErr] = std::from_chars(text.data(), text.data() + x, width);
        auto [hEnd, hErr] = std::from_chars(text.data() + x + 1, text.data() + text.size(), height);
        // Each number must end exactly where its part ends: "1280x720p" stops at the p and fails.
        // Overflow comes back as an error code.
        ok = wErr == std::errc() && wEnd == text.data() + x && hErr == std::errc() &&
             hEnd == text.data() + text.size() && width >= kMinWindowSide && width <= kMaxWindowSide &&
             height >= kMinWindowSide && height <= kMaxWindowSide;
    }
    if (!ok) {
        outError = "--window: expected WIDTHxHEIGHT with each side a whole number from " +
                   std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide) +
                   " (like 1280x720), got \"" + text + "\"";
        return false;
    }
    outWidth = width;
    outHeight = height;
    return true;
}

}  // namespace app
