// Heap allocations made so far by this test binary (its main replaces operator new).
#pragma once

#include <atomic>

namespace zorblent {
extern std::atomic<long> g_allocations;
inline long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace zorblent
