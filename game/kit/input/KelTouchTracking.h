#pragma once

/// Helpers for components that follow one finger by its id.
class KelTouchTracking {
public:
    /// True when the finger `fingerId` is listed this frame as a touch that was already down before it
    /// (moved, stationary, ended or cancelled); a finger that began this frame under a reused id is not.
    static bool IsListed(int fingerId);
};
