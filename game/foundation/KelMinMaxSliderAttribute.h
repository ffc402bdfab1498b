#pragma once

/// Editor annotation: shows a field as a range slider between `min` and `max`; no run-time behaviour.
struct KelMinMaxSliderAttribute {
    /// The annotation with its bounds.
    constexpr KelMinMaxSliderAttribute(float min, float max) : min(min), max(max) {}

    /// The lower bound of the slider.
    float min;
    /// The upper bound of the slider.
    float max;
};
