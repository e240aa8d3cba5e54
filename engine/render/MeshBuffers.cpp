/*
 * Turns the scene's mesh into arrays GL can take and cuts its triangles into runs by opacity.
 * Prepare converts the vertices first, because a triangle's opacity is read from their byte
 * alphas, then walks the triangles in order, so the runs keep the painting order. Each call
 * replaces what the last one left.
 */
#include "engine/render/MeshBuffers.h"

#include <algorithm>
#include <cmath>

namespace zorblent {

namespace {

constexpr std::size_t kMaxVertices = 65535;
constexpr std::uint8_t kOpaque = 255;

std::uint8_t Byte(float v) {
    // Rounded, not cut: an alpha of 0.999 becomes 255 and counts as opaque.
    return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

}  // namespace

void MeshBuffers::Reserve(std::size_t vertices, std::size_t indices) {
    m_vertices.reserve(vertices);
    m_indices.reserve(indices);
    m_runs.reserve(indices / 3);
}

void MeshBuffers::Prepare(const Mesh& mesh) {
    // A vertex without a colour is dropped, and triangles naming it turn degenerate.
    const std::size_t vertexCount = std::min({mesh.vertices.size(), mesh.colors.size(), kMaxVertices});
    m_vertices.resize(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i) {
        const Vec3 p = mesh.vertices[i];
        const Color c = mesh.colors[i];
        m_vertices[i] = {p.x, p.y, p.z, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    }
    const std::size_t indexCount = mesh.triangles.size() / 3 * 3;
    m_indices.resize(indexCount);
    m_runs.clear();
    const auto n = static_cast<int>(vertexCount);
    for (std::size_t t = 0; t < indexCount; t += 3) {
        const int a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        const bool valid = a >= 0 && b >= 0 && c >= 0 && a < n && b < n && c < n;
        m_indices[t] = static_cast<std::uint16_t>(valid ? a : 0);
        m_indices[t + 1] = static_cast<std::uint16_t>(valid ? b : 0);
        m_indices[t + 2] = static_cast<std::uint16_t>(valid ? c : 0);
        if (!valid || (a == b && b == c)) continue;
        const auto alpha = [this](int v) { return m_vertices[static_cast<std::size_t>(v)].a; };
        const bool opaque = alpha(a) == kOpaque && alpha(b) == kOpaque && alpha(c) == kOpaque;
        // Opaque, degenerate, opaque makes one run: its count goes from 3 to 9, across the gap.
        if (m_runs.empty() || m_runs.back().opaque != opaque) m_runs.push_back({opaque, static_cast<int>(t), 0});
        // A run reaches its last real triangle; the degenerate ones between draw nothing in either.
        m_runs.back().indexCount = static_cast<int>(t + 3) - m_runs.back().firstIndex;
    }
}

}  // namespace zorblent
