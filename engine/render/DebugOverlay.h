#pragma once

#include <string_view>

namespace engine {

/// Text for components' debug-overlay hooks: each call adds one line to the debug view's overlay panel.
/// Calls outside those hooks, or while the debug view is off, are ignored.
class DebugOverlay {
public:
    /// Adds one line of UTF-8 text.
    static void Label(std::string_view text);
    /// Adds one line formatted like printf (no allocation).
    static void Labelf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    /// True while labels are taken (inside the debug-overlay hooks).
    static bool Open();
};

}  // namespace engine
