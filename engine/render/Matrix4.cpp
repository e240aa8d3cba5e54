/*
 * Builds and multiplies the 4 x 4 transforms that take points to clip space. The builders start
 * from the identity a new Matrix4 holds and write only the cells that differ; the projection
 * clears it first. In a product the right-hand matrix acts on the point first.
 */
#include "engine/render/Matrix4.h"

#include <cmath>

namespace zorblent {

namespace {

constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

}  // namespace

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, column);
            r.at(row, column) = sum;
        }
    }
    return r;
}

std::array<float, 4> Matrix4::Apply(Vec3 p) const {
    std::array<float, 4> r{};
    for (int row = 0; row < 4; ++row)
        r[static_cast<std::size_t>(row)] = at(row, 0) * p.x + at(row, 1) * p.y + at(row, 2) * p.z + at(row, 3);
    return r;
}

Matrix4 Matrix4::Translation(Vec3 t) {
    Matrix4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Matrix4 Matrix4::EulerZXY(Vec3 degrees) {
    const float x = degrees.x * kDegreesToRadians, y = degrees.y * kDegreesToRadians, z = degrees.z * kDegreesToRadians;
    Matrix4 rx, ry, rz;
    rx.at(1, 1) = std::cos(x), rx.at(1, 2) = -std::sin(x), rx.at(2, 1) = std::sin(x), rx.at(2, 2) = std::cos(x);
    ry.at(0, 0) = std::cos(y), ry.at(0, 2) = std::sin(y), ry.at(2, 0) = -std::sin(y), ry.at(2, 2) = std::cos(y);
    rz.at(0, 0) = std::cos(z), rz.at(0, 1) = -std::sin(z), rz.at(1, 0) = std::sin(z), rz.at(1, 1) = std::cos(z);
    return ry * rx * rz;
}

Matrix4 Matrix4::Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0f / std::tan(verticalFovDegrees * kDegreesToRadians * 0.5f);
    Matrix4 r;
    // The identity's 1 at (3, 3) has to go: w must be z alone for the perspective divide.
    r.m.fill(0.0f);
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // With near 1 and far 3 this row is 2z - 3: z = 1 gives -1 over w = 1, and z = 3 gives 3 over
    // w = 3, so 1.
    r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    r.at(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    r.at(3, 2) = 1.0f;
    return r;
}

}  // namespace zorblent
