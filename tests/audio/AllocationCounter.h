// The number of allocations made so far by this test binary (operator new is replaced).
#pragma once

#include <atomic>

namespace zorblent {
long AllocationCount();
}
