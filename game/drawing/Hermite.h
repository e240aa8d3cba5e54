// Smoothstep easing between two values.
#pragma once

#include "platform/Math.h"

namespace zorblent {

// Eases from start to end as value goes from 0 to 1. Only the eased factor is clamped, not value:
// past 1 the cubic turns back (1.2 gives 0.864) and far outside it pins to an end (3 gives start,
// -1 gives end).
inline float Hermite(float start, float end, float value) {
    const float t = value * value * (3.0f - 2.0f * value);
    return Lerp(start, end, t);
}

}  // namespace zorblent
