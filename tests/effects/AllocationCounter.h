#pragma once

#include <cstddef>

namespace effects_test {

/// Number of calls to the global operator new so far in this test program.
std::size_t AllocationCount();

}  // namespace effects_test
