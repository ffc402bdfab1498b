#pragma once

#include <string>

namespace app {

/// Smallest and largest window side the --window option takes, in pixels.
inline constexpr int kMinWindowSide = 64;
inline constexpr int kMaxWindowSide = 8192;

/// Reads "WIDTHxHEIGHT" (for example "1280x720") into the two sides; false with `outError` naming --window and
/// what was expected when the text is not two whole numbers from 64 to 8192 joined by an x.
bool ParseWindowSize(const std::string& text, int& outWidth, int& outHeight, std::string& outError);

}  // namespace app
