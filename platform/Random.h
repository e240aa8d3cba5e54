// The engine's shared random generator. One instance is handed to the game; the game re-seeds it
// (the beat colour does so every frame) and the track draws from it, so a run is reproduced exactly
// by the same seeds and the same per-frame tick counts. xorshift128: small, fast, portable.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Math.h"

namespace zorblent {

class Random {
public:
    explicit Random(int seed = 0) { InitState(seed); }

    void InitState(int seed);

    // The generator's whole state, so a round can be replayed from the draw it began with.
    using State = std::array<std::uint32_t, 4>;
    State GetState() const { return {m_x, m_y, m_z, m_w}; }
    // An all-zero state would draw zeros for ever; it is refused (false) and the state kept.
    bool SetState(const State& state);

    // Uniform in [0, 1] (both ends reachable).
    float Value();
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // A colour with hue, saturation and value drawn uniformly from the ranges; alpha 1.
    Color ColorHSV(float hueMin, float hueMax, float satMin, float satMax, float valMin, float valMax);
    // A uniformly distributed point on the unit sphere.
    Vec3 OnUnitSphere();

private:
    std::uint32_t Next();
    std::uint32_t m_x = 0, m_y = 0, m_z = 0, m_w = 0;
};

}  // namespace zorblent
