// How readable a colour is on another, by the usual accessibility measure: the ratio of the two
// colours' relative luminances (each plus 0.05), from 1 (the same) to 21 (black on white). Body
// texts want 4.5 at least, large titles 3.
#pragma once

#include "platform/Math.h"

namespace zorblent {

inline constexpr float kBodyContrast = 4.5f;
inline constexpr float kLargeTitleContrast = 3.0f;

float RelativeLuminance(Color c);
float ContrastRatio(Color a, Color b);
// `top` drawn with its alpha over an opaque `bottom`; the result is opaque.
Color Over(Color top, Color bottom);
// The ink mixed toward white just enough to reach `minimum` on `background` (the ink itself when
// it already does); its alpha is kept.
Color LiftToContrast(Color ink, Color background, float minimum);

}  // namespace zorblent
