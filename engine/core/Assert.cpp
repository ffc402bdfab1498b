/*
 * Routes broken invariants to one replaceable, process-wide handler, which is the aborting default
 * until another is set.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

void DefaultHandler(std::string_view condition, std::string_view file, int line) {
    // The precision arguments bound the output, since a string_view need not end in a null
    // character.
    std::fprintf(stderr, "assertion failed: %.*s at %.*s:%d\n", static_cast<int>(condition.size()), condition.data(),
                 static_cast<int>(file.size()), file.data(), line);
    std::abort();
}

AssertHandler& Current() {
    static AssertHandler handler = &DefaultHandler;
    return handler;
}

}  // namespace

// Passing null brings back the default, so Current() is never null.
AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler previous = Current();
    Current() = handler != nullptr ? handler : &DefaultHandler;
    return previous;
}

void ReportAssert(std::string_view condition, std::string_view file, int line) {
    Current()(condition, file, line);
}

}  // namespace engine
