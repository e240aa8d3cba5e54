// What of the mesh is hidden before it is drawn. The play field is painted back to front, and the
// shapes near the camera are so large that several of them each cover the whole window: anything
// painted before the last of those never shows. Under a software renderer those shapes are most
// of the frame's cost (at 720x1280 a round paints about thirteen windows' worth of pixels where
// two would do), so the renderer starts at that shape.
//
// A triangle counts as covering only when it is opaque and, clipped to the camera's near and far
// planes, it contains the window with a pixel to spare, so rounding in the rasteriser cannot
// leave a pixel of an earlier shape showing.
#pragma once

#include "engine/render/Matrix4.h"
#include "engine/render/MeshBuffers.h"

namespace zorblent {

// The first index of the mesh's index list worth drawing for a `width` x `height` window seen
// through `mvp`: that of the last opaque triangle covering the whole window, or -1 when none does.
int FirstVisibleIndex(const MeshBuffers& mesh, const Matrix4& mvp, int width, int height);

// True when the triangle (clip-space corners) contains the window and a pixel's margin around it.
bool CoversWindow(const std::array<float, 4> (&corners)[3], int width, int height);

}  // namespace zorblent
