// Counts every heap allocation of this test binary: the global operator new is replaced here (and
// only here), so the count includes the game, the engine pieces, the headless host and the
// standard library.
#pragma once

#include <cstdint>

namespace zorblent::alloc {

std::int64_t Allocations();

}  // namespace zorblent::alloc
