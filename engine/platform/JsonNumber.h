#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

/// The JSON layer's rules for numbers: how floats are written and how number members are read.
///
/// Floats are written as their shortest text that reads back to the same value, always recognisably a float:
/// `1.0`, `0.1`, `100000000000000.0`, and an exponent only past 15 integer digits for a double (7 for a float) or
/// below 0.0001 (`1E+20`, `1.5E-05`). NaN and the infinities are written as the strings "NaN", "Infinity" and
/// "-Infinity". The readers throw FormatError with a message that starts with `where` (a member name or JSON path).
class JsonNumber {
public:
    /// Appends the JSON token for `value` (a number, or a quoted string for NaN and the infinities) to `out`.
    static void Append(std::string& out, double value);
    /// Appends the JSON token for `value`, using the shortest text that reads back to the same 32-bit float.
    static void Append(std::string& out, float value);
    /// The JSON token for `value`.
    static std::string Format(double value);
    /// The JSON token for `value` as a 32-bit float.
    static std::string Format(float value);

    /// Reads a 32-bit integer member: only a JSON integer in range will do; 1.0 and 1.5 are "not a valid integer".
    static std::int32_t ReadInt32(const nlohmann::ordered_json& value, std::string_view where);
    /// Reads a 64-bit integer member: a JSON integer in range, or a float rounded half to even.
    static std::int64_t ReadInt64(const nlohmann::ordered_json& value, std::string_view where);
    /// Reads an unsigned 64-bit integer member: a non-negative JSON integer, or a float rounded half to even.
    static std::uint64_t ReadUInt64(const nlohmann::ordered_json& value, std::string_view where);
    /// Reads a double member: any JSON number, or the strings "NaN", "Infinity" and "-Infinity".
    static double ReadDouble(const nlohmann::ordered_json& value, std::string_view where);
    /// Reads a 32-bit float member as ReadDouble does, narrowed to float.
    static float ReadFloat(const nlohmann::ordered_json& value, std::string_view where);
};

}  // namespace engine
