#pragma once

// Counts the heap allocations of one benchmark program (tests/support/CountedAllocation.h says what is counted).
// Include it in exactly one source file of a program (each benchmark program is one file).

#include "tests/support/CountedAllocation.h"

namespace bench {

/// Heap allocations made since the program started (malloc and friends; operator new under sanitizers).
using counting::allocations;
/// True when C allocations are counted too, not only operator new.
using counting::kCountsMalloc;
/// While true, every counted allocation writes its call stack to standard error.
using counting::traceAllocations;

}  // namespace bench
