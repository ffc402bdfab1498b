/*
 * Converts JSON values into field types and reports mismatches through the ReadContext. Each
 * ReadValue overload assigns its output only after the input has passed the checks, so a failed
 * read leaves the old value in place. ReadStructFields differs: it writes field by field, and the
 * good fields stay written when another one fails. Vectors, quaternions and colours go through
 * ReadFloats with a local array, and the text form of enumerations is left to EnumInfo::Parse.
 */
#include "engine/reflect/FieldIO.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace engine {
namespace {

// A file's number becomes a float field: past the float range it would turn into an infinity.
bool FitsFloat(double value) {
    return std::isfinite(value) && std::fabs(value) <= static_cast<double>(FLT_MAX);
}

// `out` needs room for maxCount floats. Items ahead of a bad one are already written when this
// fails, so callers pass a scratch array; slots past the end of a shorter list keep what the
// caller put there.
bool ReadFloats(const Json& j, float* out, std::size_t minCount, std::size_t maxCount, ReadContext& ctx,
                const char* what) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        ctx.Error(std::string("expected ") + what);
        return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            ctx.Error(std::string("expected ") + what + " (item " + std::to_string(i) + " is not a number)");
            return false;
        }
        if (!FitsFloat(j[i].get<double>())) {
            ctx.Error(std::string("expected ") + what + " (item " + std::to_string(i) +
                      " is outside the 32-bit float range)");
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

bool ReadValue(const Json& j, bool& out, ReadContext& ctx) {
    if (!j.is_boolean()) {
        ctx.Error("expected true or false");
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool ReadValue(const Json& j, int& out, ReadContext& ctx) {
    // True for signed and unsigned JSON integers but not for floating-point ones, so 3.0 is
    // refused.
    if (!j.is_number_integer()) {
        ctx.Error("expected a whole number");
        return false;
    }
    // An unsigned number past the signed range would read as a negative one.
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)) {
        ctx.Error("the number is out of range for a 32-bit integer");
        return false;
    }
    // The check above leaves only values that fit a long long, so this conversion cannot wrap.
    long long v = j.get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) {
        ctx.Error("the number is out of range for a 32-bit integer");
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool ReadValue(const Json& j, std::uint32_t& out, ReadContext& ctx) {
    // The signed branch refuses negatives: -1 would otherwise wrap to 4294967295.
    const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= UINT32_MAX
                                             : j.is_number_integer() && j.get<long long>() >= 0;
    if (!fits) {
        ctx.Error("expected a whole number from 0 to 4294967295");
        return false;
    }
    out = j.get<std::uint32_t>();
    return true;
}

bool ReadValue(const Json& j, float& out, ReadContext& ctx) {
    if (!j.is_number()) {
        ctx.Error("expected a number");
        return false;
    }
    if (!FitsFloat(j.get<double>())) {
        ctx.Error("the number is outside the 32-bit float range");
        return false;
    }
    out = j.get<float>();
    return true;
}

bool ReadValue(const Json& j, double& out, ReadContext& ctx) {
    if (!j.is_number()) {
        ctx.Error("expected a number");
        return false;
    }
    out = j.get<double>();
    return true;
}

bool ReadValue(const Json& j, std::string& out, ReadContext& ctx) {
    if (!j.is_string()) {
        ctx.Error("expected a text string");
        return false;
    }
    out = j.get<std::string>();
    return true;
}

bool ReadValue(const Json& j, Vector2& out, ReadContext& ctx) {
    float v[2];
    if (!ReadFloats(j, v, 2, 2, ctx, "a list of 2 numbers [x, y]"))
        return false;
    out = Vector2(v[0], v[1]);
    return true;
}

bool ReadValue(const Json& j, Vector3& out, ReadContext& ctx) {
    float v[3];
    if (!ReadFloats(j, v, 3, 3, ctx, "a list of 3 numbers [x, y, z]"))
        return false;
    out = Vector3(v[0], v[1], v[2]);
    return true;
}

bool ReadValue(const Json& j, Vector4& out, ReadContext& ctx) {
    float v[4];
    if (!ReadFloats(j, v, 4, 4, ctx, "a list of 4 numbers [x, y, z, w]"))
        return false;
    out = Vector4(v[0], v[1], v[2], v[3]);
    return true;
}

bool ReadValue(const Json& j, Quaternion& out, ReadContext& ctx) {
    // The key must be known to exist, because indexing a const JSON object with a missing key is
    // undefined. An object without it falls through to ReadFloats, whose error names both accepted
    // forms.
    if (j.is_object() && j.contains("euler")) {
        // Puts "euler" on the path while the inner vector is read, so its errors point there.
        ReadPathScope scope(ctx, "euler");
        Vector3 e;
        if (!ReadValue(j["euler"], e, ctx))
            return false;
        out = Quaternion::Euler(e.x, e.y, e.z);
        return true;
    }
    float v[4];
    if (!ReadFloats(j, v, 4, 4, ctx, "a rotation: [x, y, z, w] or {\"euler\": [x, y, z]}"))
        return false;
    out = Quaternion(v[0], v[1], v[2], v[3]);
    return true;
}

bool ReadValue(const Json& j, Color& out, ReadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {0, 0, 0, 1};
            bool ok = true;
            // Each step reads the two digits after position i into channel i / 2: i = 0 takes
            // characters 1 and 2 for red, i = 6 takes 7 and 8 for alpha. Seven characters end the
            // loop at i = 6, so alpha stays 1. "#FF8000" gives 1, 128/255, 0, 1.
            for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
                int hi = HexDigit(s[i + 1]);
                int lo = HexDigit(s[i + 2]);
                // One bad digit keeps `ok` false for the rest of the loop, and the text then ends
                // in the same error as one of the wrong length.
                ok = ok && hi >= 0 && lo >= 0;
                if (ok)
                    c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                out = Color(c[0], c[1], c[2], c[3]);
                return true;
            }
        }
        ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return false;
    }
    // Alpha starts at 1 so that a list of three numbers gives an opaque colour.
    float v[4] = {0, 0, 0, 1};
    if (!ReadFloats(j, v, 3, 4, ctx, "a colour [r, g, b] or [r, g, b, a]"))
        return false;
    out = Color(v[0], v[1], v[2], v[3]);
    return true;
}

bool ReadEnumValue(const Json& j, const EnumInfo& info, std::int64_t& out, ReadContext& ctx) {
    // An integer is taken without asking whether a member has it; the ReadValue template for
    // enumerations then checks that it fits the underlying type.
    if (j.is_number_integer()) {
        // A larger unsigned number would turn negative in the signed 64-bit result.
        if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            ctx.Error("the number is outside the range of " + info.Name());
            return false;
        }
        out = j.get<std::int64_t>();
        return true;
    }
    // Stays empty for JSON of another kind, and for a list given to a plain enumeration; Parse
    // refuses empty text, so these end in the error below.
    std::string text;
    if (j.is_string()) {
        text = j.get<std::string>();
    } else if (j.is_array() && info.IsFlags()) {
        for (const Json& item : j) {
            if (!item.is_string())
                break;
            // Builds the form that Parse splits: ["A", "B"] becomes "A, B".
            if (!text.empty())
                text += ", ";
            text += item.get<std::string>();
        }
        // An empty list means no flags set; left as empty text it would be refused.
        if (j.empty())
            text = "0";
    }
    if (auto v = info.Parse(text)) {
        out = *v;
        return true;
    }
    std::string names;
    for (const auto& m : info.Members())
        names += (names.empty() ? "" : ", ") + m.name;
    ctx.Error("expected a member of " + info.Name() + " (" + names + ")");
    return false;
}

const TypeInfo& ReferenceTargetType(const TypeInfo* declared) {
    if (declared != nullptr)
        return *declared;
    // Looked up once, on the first call without a declared type, and kept. "Component" must be
    // registered by then, since the result is dereferenced.
    static const TypeInfo* component = TypeRegistry::Find("Component");
    return *component;
}

// Visits the keys present in the JSON, so a field that is not mentioned keeps its value. `owner`
// must point at an object of `type`, because the field readers receive it untyped.
bool ReadStructFields(const Json& j, void* owner, const TypeInfo& type, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected an object with the fields of " + type.Name());
        return false;
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadPathScope scope(ctx, it.key());
        const FieldInfo* f = type.FindField(it.key());
        if (f == nullptr) {
            // An unknown key is only a warning and does not make the result false.
            ctx.Warning("unknown field \"" + it.key() + "\" of " + type.Name() + " is ignored");
            continue;
        }
        // The read stands left of && so that it runs even after an earlier failure; one pass then
        // reports the problems of all fields.
        ok = f->read(owner, it.value(), ctx) && ok;
    }
    return ok;
}

}  // namespace engine
