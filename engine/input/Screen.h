#pragma once

namespace engine {

/// The size of what the game draws into, in pixels, and its pixel density. The window sets it from its
/// drawable size; headless runs keep the default portrait phone size of 720 x 1280 or set their own.
class Screen {
public:
    /// Width in pixels (at least 1).
    static int Width();
    /// Height in pixels (at least 1).
    static int Height();
    /// Dots per inch of the display (96 when unknown).
    static float Dpi();
    /// Sets the size; values below 1 are raised to 1 so that aspect ratios never divide by zero.
    static void SetSize(int width, int height);
    /// Sets the density; zero or negative values mean "unknown" and read as 96.
    static void SetDpi(float dpi);
    /// Back to 720 x 1280 at 96 dpi.
    static void Reset();

    /// The default size of a run without a window.
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;
    static constexpr float kDefaultDpi = 96.0f;
};

}  // namespace engine
