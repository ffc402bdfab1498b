#pragma once

#include <initializer_list>
#include <string>

namespace engine {

/// Appends `value` with exactly `decimals` digits after the point (0..9): first rounded to the seven significant
/// digits a float holds, then to the decimals, halves going away from zero; no sign when the text is all zeros;
/// NaN and infinities read "NaN", "Infinity" and "-Infinity". It never depends on the process locale, so logs and
/// traces read the same everywhere.
void AppendFixed(std::string& text, float value, int decimals);

/// Text form of a tuple of floats, "(a, b, c)", each written by AppendFixed().
std::string FormatFloatTuple(std::initializer_list<float> values, int decimals);

}  // namespace engine
