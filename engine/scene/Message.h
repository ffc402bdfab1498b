#pragma once

#include <string_view>
#include <variant>

namespace engine {

class Object;

/// The argument of a message sent to the components of an object by method name (animation events use it).
using MessageArg = std::variant<std::monostate, float, int, std::string_view, Object*>;

}  // namespace engine
