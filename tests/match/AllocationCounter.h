#pragma once

#include <cstddef>

namespace match_test {

/// Number of calls to the global operator new so far in this test program.
std::size_t AllocationCount();

}  // namespace match_test
