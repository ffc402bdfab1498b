#pragma once

#include <string_view>

namespace engine {

/// Called when an engine invariant breaks. The default prints and aborts; tests may replace it.
using AssertHandler = void (*)(std::string_view condition, std::string_view file, int line);

/// Installs a handler for broken invariants; returns the previous one.
AssertHandler SetAssertHandler(AssertHandler handler);
/// Reports a broken invariant through the current handler.
void ReportAssert(std::string_view condition, std::string_view file, int line);

}  // namespace engine

/// Checks a programmer invariant (never data from files or players: those are reported through the log).
#define ENGINE_ASSERT(cond)                                    \
    do {                                                       \
        if (!(cond))                                           \
            ::engine::ReportAssert(#cond, __FILE__, __LINE__); \
    } while (false)
