// The play field's one mesh, rebuilt from scratch every frame out of filled regular polygons.
//
// Polygons are written as fans into fixed buffers of 640 vertices and 1536 indices that are
// allocated once, and the whole buffers are uploaded every frame. A polygon that does not fit whole
// is dropped, and so is every later polygon of that frame: what is drawn is always a prefix of what
// was asked for, never a frame with holes, and the drawing's order decides what is given up first.
// Such frames are counted in m_meshFramesWithDrops.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/Game.h"

namespace zorblent {
namespace {

// Side counts above six are stretched so that seven reads as a circle of 38 corners.
constexpr float kCircleFromSides = 6.0f;
constexpr float kCornersPerSideAboveCircle = 32.0f;

}  // namespace

void Game::CreateMeshBuffers() {
    m_meshVertices.assign(static_cast<std::size_t>(m_maxVertices), Vec3{});
    m_meshColors.assign(static_cast<std::size_t>(m_maxVertices), Color{});
    m_meshTriangles.assign(static_cast<std::size_t>(m_maxTriangles), 0);
    if (meshFilter == nullptr) return;
    m_mesh = &meshFilter->mesh;
    m_mesh->SetVertices(m_meshVertices.data(), m_meshVertices.size());
    m_mesh->SetColors(m_meshColors.data(), m_meshColors.size());
    m_mesh->SetTriangles(m_meshTriangles.data(), m_meshTriangles.size());
}

void Game::BeginUpdateMesh() {
    m_numMeshTriangles = 0;
    m_numMeshVertices = 0;
    m_numMeshColors = 0;
    m_meshFull = false;
    m_meshPolygonsDroppedThisFrame = 0;
}

void Game::DrawPolygon(float sides, float radius, float rotation, float depth, Color color) {
    // Written as "not above" so that a NaN draws nothing too.
    if (!(sides > 2.0f) || !(radius > 0.0f) || !(color.a > 0.0f)) return;
    if (sides > kCircleFromSides) sides = (sides - kCircleFromSides) * kCornersPerSideAboveCircle + kCircleFromSides;

    const float corners = std::ceil(sides);
    // Measured against the buffers themselves, so that nothing is written before they exist.
    const auto verticesLeft = static_cast<float>(static_cast<int>(m_meshVertices.size()) - m_numMeshVertices);
    const auto indicesLeft = static_cast<float>(static_cast<int>(m_meshTriangles.size()) - m_numMeshTriangles);
    const bool fits = corners <= verticesLeft && 3.0f * (corners - 2.0f) <= indicesLeft;
    if (m_meshFull || !fits) {
        m_meshFull = true;
        ++m_meshPolygonsDroppedThisFrame;
        return;
    }

    // The step uses the fractional count, so the last edge is shorter: a polygon morphing between
    // side counts grows its new corner out of the first one.
    const int n = static_cast<int>(corners);
    const float step = 2.0f * std::numbers::pi_v<float> / sides;
    const int first = m_numMeshVertices;
    for (int k = 0; k < n; ++k) {
        const float angle = rotation + static_cast<float>(k) * step;
        m_meshVertices[static_cast<std::size_t>(m_numMeshVertices++)] = {radius * std::cos(angle),
                                                                         radius * std::sin(angle), depth};
        m_meshColors[static_cast<std::size_t>(m_numMeshColors++)] = color;
        if (k < 2) continue;
        m_meshTriangles[static_cast<std::size_t>(m_numMeshTriangles++)] = first;
        m_meshTriangles[static_cast<std::size_t>(m_numMeshTriangles++)] = first + k;
        m_meshTriangles[static_cast<std::size_t>(m_numMeshTriangles++)] = first + k - 1;
    }
}

void Game::EndUpdateMesh() {
    // Unused indices become degenerate triangles (0, 0, 0); stale vertices stay but nothing
    // refers to them.
    std::fill(m_meshTriangles.begin() + m_numMeshTriangles, m_meshTriangles.end(), 0);
    if (m_meshPolygonsDroppedThisFrame > 0) ++m_meshFramesWithDrops;
    if (m_mesh == nullptr) return;
    m_mesh->SetVertices(m_meshVertices.data(), m_meshVertices.size());
    m_mesh->SetColors(m_meshColors.data(), m_meshColors.size());
    m_mesh->SetTriangles(m_meshTriangles.data(), m_meshTriangles.size());
}

}  // namespace zorblent
