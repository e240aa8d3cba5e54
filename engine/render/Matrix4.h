// The few 4 x 4 matrix operations the play field needs, column-major as GL expects. World space is
// the scene's: x right, y up, z away from the viewer (the camera looks along +z).
#pragma once

#include <array>

#include "platform/Math.h"

namespace zorblent {

struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
    Matrix4 operator*(const Matrix4& o) const;
    // The point's clip-space coordinates (x, y, z, w).
    std::array<float, 4> Apply(Vec3 p) const;

    static Matrix4 Translation(Vec3 t);
    // Rotation by Euler angles in degrees, applied about z first, then x, then y.
    static Matrix4 EulerZXY(Vec3 degrees);
    // Perspective projection for a camera looking along +z; depth maps near..far to -1..1.
    static Matrix4 Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
};

}  // namespace zorblent
