/*
 * Produces repeatable pseudo-random numbers from four 32-bit words of state. Floats, integers,
 * colours and sphere points all draw through Next, which shifts the words along and mixes a new
 * last one. The number and order of draws therefore decide every later result.
 */
#include "platform/Random.h"

#include <cmath>

namespace zorblent {

void Random::InitState(int seed) {
    // Mersenne-style seeding spreads a small seed over the four words.
    m_x = static_cast<std::uint32_t>(seed);
    m_y = m_x * 1812433253u + 1u;
    m_z = m_y * 1812433253u + 1u;
    m_w = m_z * 1812433253u + 1u;
    if ((m_x | m_y | m_z | m_w) == 0) m_w = 1;
}

bool Random::SetState(const State& state) {
    if ((state[0] | state[1] | state[2] | state[3]) == 0) return false;
    m_x = state[0];
    m_y = state[1];
    m_z = state[2];
    m_w = state[3];
    return true;
}

std::uint32_t Random::Next() {
    const std::uint32_t t = m_x ^ (m_x << 11);
    m_x = m_y;
    m_y = m_z;
    m_z = m_w;
    m_w = m_w ^ (m_w >> 19) ^ t ^ (t >> 8);
    return m_w;
}

float Random::Value() {
    // 23 random bits over 2^23 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(Next() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without drawing, so the state does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint32_t span = static_cast<std::uint32_t>(maxExclusive - minInclusive);
    return minInclusive + static_cast<int>(Next() % span);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

Color Random::ColorHSV(float hueMin, float hueMax, float satMin, float satMax, float valMin, float valMax) {
    // Separate statements fix the draw order as hue, saturation, value; as call arguments their
    // order would be unspecified.
    const float h = Range(hueMin, hueMax);
    const float s = Range(satMin, satMax);
    const float v = Range(valMin, valMax);
    return HsvToRgb(h, s, v);
}

Vec3 Random::OnUnitSphere() {
    // Equal bands of height on a sphere have equal area, so a uniform z spreads the points evenly.
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 6.2831853f);
    const float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

}  // namespace zorblent
