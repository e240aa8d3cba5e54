#include "engine/render/FieldView.h"

#include <algorithm>
#include <cmath>

namespace zorblent {

namespace {

constexpr float kNearPlane = 0.3f;
constexpr float kFarPlane = 1000.0f;

}  // namespace

Matrix4 FieldTransform(const Scene& scene, const CanvasMetrics& canvas, int width, int height) {
    const Camera& camera = scene.camera;
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    // The field of view spans the interface canvas's width (the window's width on a phone held
    // upright; the letterboxed portrait canvas on a wide window), so the player keeps its size
    // next to the interface laid out around it, and the field still fills the whole window.
    const float span = std::clamp(canvas.size.x * canvas.scale, 1.0f, static_cast<float>(std::max(width, 1)));
    const float halfSpan = std::tan(camera.fieldOfViewDegrees * 0.5f * 3.14159265f / 180.0f);
    const float verticalFov = 2.0f * std::atan(halfSpan * static_cast<float>(height) / span) * 180.0f / 3.14159265f;
    return Matrix4::Perspective(verticalFov, aspect, kNearPlane, kFarPlane) *
           Matrix4::Translation({-camera.position.x, -camera.position.y, -camera.position.z}) *
           Matrix4::EulerZXY(scene.meshHolder.localEulerDegrees);
}

}  // namespace zorblent
