// How the camera sees the play field: the transform from the mesh's space to clip space for a
// window, shared by the renderer and what plans its drawing.
#pragma once

#include "engine/render/Matrix4.h"
#include "platform/Layout.h"
#include "platform/Scene.h"

namespace zorblent {

// The mesh's transform to clip space in a `width` x `height` window laid out for `canvas`.
Matrix4 FieldTransform(const Scene& scene, const CanvasMetrics& canvas, int width, int height);

}  // namespace zorblent
