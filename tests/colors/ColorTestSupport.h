// Helpers shared by the colour tests: a tolerant colour comparison (the sine and the HSV
// conversions need only display precision) and colours written as 8-bit hex like the catalogue.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/Math.h"

namespace zorblent {

inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

inline testing::AssertionResult ColorNear(Color actual, Color expected, float tolerance = 1e-3f) {
    const bool near = std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
                      std::fabs(actual.b - expected.b) <= tolerance && std::fabs(actual.a - expected.a) <= tolerance;
    if (near) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << testing::PrintToString(actual) << ", expected "
                                       << testing::PrintToString(expected);
}

inline Color Mid(Color a, Color b) {
    return Lerp(a, b, 0.5f);
}

}  // namespace zorblent
