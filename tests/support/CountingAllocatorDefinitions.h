#pragma once

// Counting replacements of the global allocation functions for one test program: include this in exactly one
// source file of the program (tests/support/CountedAllocation.h says what is counted).

#include "tests/support/CountedAllocation.h"
#include "tests/support/CountingAllocator.h"

namespace test {
std::size_t AllocationCount() {
    return static_cast<std::size_t>(counting::allocations.load());
}
}  // namespace test
