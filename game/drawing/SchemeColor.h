// How a colour scheme colours one shape of the track, and how an unusable scheme is greyed out.
// Pure functions of their arguments, so the drawing pass, the tests and the benchmark share them.
//
// A shape's colour depends on its ordinal s along the track (alternating and cycling schemes), on
// the track's scroll position p in steps (fades, cycles and the psychedelic hues move as the track
// scrolls) and, for HueShift, on the round clock measured in measures of the stage's music.
#pragma once

#include "game/drawing/ColorCatalogue.h"
#include "platform/Math.h"

namespace zorblent {

// The colour of shape s at scroll position p (steps), with the round clock `timer` and the length
// of one measure `measureTime` (both seconds). Opaque white for a mode value the game does not know.
Color SchemeColor(const ColorData& scheme, float p, int s, float timer, float measureTime);

// Nearly grey, with the brightness squeezed into 0.375..0.625: what a scheme the player cannot use
// right now (not owned, switched off, or on a locked stage) looks like. Alpha 1.
Color WashOut(Color color);

}  // namespace zorblent
