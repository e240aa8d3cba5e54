// The render tests count heap allocations: the interface must be built every frame without any.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/render/AllocationCounter.h"

namespace zorblent {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
    // Counted before the allocation, so a failed one counts too. Relaxed order is enough for a
    // plain tally.
    zorblent::g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which new must not, so an empty request takes one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Forwards, so an array is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
