// The system's ids of the fingers on a touch screen (any number a platform gives a finger) mapped
// to the game's finger numbers, 1 and up after the mouse's 0: a finger keeps its number from the
// moment it goes down until it is lifted, and a finger beyond the numbers there are is not followed.
#pragma once

#include <array>
#include <cstdint>

namespace zorblent {

class FingerSlots {
public:
    static constexpr int kMost = 16;
    // `count` numbers, 1..count (at most kMost).
    explicit FingerSlots(int count) : m_count(count < kMost ? count : kMost) {}

    // The number of a finger going down: a free one, or -1 when all are taken.
    int Down(std::int64_t id);
    // The number of a finger that is down, or -1 for one not followed.
    int Held(std::int64_t id) const;
    // The number of a finger being lifted, which is free again; -1 for one not followed.
    int Up(std::int64_t id);
    // Every finger lifted at once (the app was paused).
    void Clear() { m_used.fill(false); }

private:
    int m_count;
    std::array<std::int64_t, kMost> m_ids{};
    std::array<bool, kMost> m_used{};
};

}  // namespace zorblent
