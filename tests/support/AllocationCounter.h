// Counts every heap allocation of a test binary: the global operator new is replaced here, for
// every test binary, so a count includes the game, the engine pieces, the hosts and the standard
// library. Tests of the promise that a frame allocates nothing read it before and after.
#pragma once

#include <cstdint>

namespace zorblent::alloc {

std::int64_t Allocations();

}  // namespace zorblent::alloc
