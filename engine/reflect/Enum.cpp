/*
 * Builds the name and value table of a reflected enumeration and converts values to text and back.
 * The constructor splits one comma-separated string of names and pairs each with the value at the
 * same position. Lookups scan the table in declaration order, and both ToText and Parse rely on
 * them.
 */
#include "engine/reflect/Enum.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Assert.h"

namespace engine {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// The whole text must be one decimal number: from_chars stops at the first foreign character, so
// "12a" gives none, as do "+5" and a number past 64 bits.
std::optional<std::int64_t> ParseNumber(std::string_view s) {
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

}  // namespace

EnumInfo::EnumInfo(std::string name, bool isFlags, std::string_view memberNames, std::vector<std::int64_t> values)
    : name(std::move(name)), isFlags(isFlags) {
    std::size_t i = 0;
    while (!memberNames.empty()) {
        std::size_t comma = memberNames.find(',');
        std::string_view one = Trim(memberNames.substr(0, comma));
        ENGINE_ASSERT(i < values.size());
        members.push_back(Member{std::string(one), values[i++]});
        // The last name has no comma after it; npos + 1 wraps to 0, so going on would read the
        // same name again.
        if (comma == std::string_view::npos)
            break;
        memberNames.remove_prefix(comma + 1);
    }
    ENGINE_ASSERT(i == values.size());
}

std::optional<std::int64_t> EnumInfo::ValueOf(std::string_view memberName) const {
    for (const Member& m : members) {
        if (m.name == memberName)
            return m.value;
    }
    return std::nullopt;
}

const EnumInfo::Member* EnumInfo::MemberWithValue(std::int64_t value) const {
    for (const Member& m : members) {
        if (m.value == value)
            return &m;
    }
    return nullptr;
}

std::string EnumInfo::ToText(std::int64_t value) const {
    if (const Member* m = MemberWithValue(value))
        return m->name;
    if (!isFlags || value == 0)
        return std::to_string(value);
    // Single-bit members in ascending order; any bit left over means the value has no name form.
    std::vector<const Member*> bits;
    for (const Member& m : members) {
        // A power of two shares no bit with its predecessor: 4 & 3 is 0 and passes, 6 & 5 is 4 and
        // is left out.
        if (m.value != 0 && (m.value & (m.value - 1)) == 0)
            bits.push_back(&m);
    }
    std::sort(bits.begin(), bits.end(), [](const Member* a, const Member* b) { return a->value < b->value; });
    std::int64_t covered = 0;
    std::string text;
    for (const Member* m : bits) {
        if ((value & m->value) == 0 || (covered & m->value) != 0)
            continue;
        covered |= m->value;
        if (!text.empty())
            text += ", ";
        text += m->name;
    }
    // With A = 1 and B = 4, the value 5 gives "A, B", while 7 leaves bit 2 uncovered and gives
    // "7".
    if (covered != value)
        return std::to_string(value);
    return text;
}

std::optional<std::int64_t> EnumInfo::Parse(std::string_view text) const {
    text = Trim(text);
    if (text.empty())
        return std::nullopt;
    // A number is accepted even when no member has that value.
    if (auto number = ParseNumber(text))
        return number;
    std::int64_t result = 0;
    while (true) {
        std::size_t comma = text.find(',');
        std::string_view one = Trim(text.substr(0, comma));
        std::optional<std::int64_t> v = ValueOf(one);
        if (!v)
            return std::nullopt;
        // Names combine bit by bit, 1 and 4 to 5; one unknown name fails the whole text.
        result |= *v;
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return result;
}

}  // namespace engine
