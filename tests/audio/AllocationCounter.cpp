// Counts every allocation of this test binary, so a test can show that a stretch of code
// allocated nothing.
#include "tests/audio/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
}

long zorblent::AllocationCount() { return g_allocations.load(); }

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
