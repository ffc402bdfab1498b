#pragma once

#include <string_view>

/// The C++ spelling of type T as the compiler prints it ("KelGlobalSingletonBase<Foo, Foo>", "engine::Transform").
///
/// Used where a type has no registered name of its own: instances of the singleton templates and records.
template <class T>
constexpr std::string_view KelTypeName() {
    std::string_view text = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    std::size_t start = text.find(marker);
    if (start == std::string_view::npos)
        return text;
    start += marker.size();
    // g++ ends the argument list with "]" or continues with "; other = ..."; template brackets never hold ';'.
    std::size_t end = text.find_first_of(";]", start);
    return text.substr(start, end - start);
}
