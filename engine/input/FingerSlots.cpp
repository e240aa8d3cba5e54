/*
 * Hands out the lowest free finger number, where slot i stands for number i + 1 and an id counts
 * only while its m_used flag is set, so lifting a finger can leave the old id in place.
 */
#include "engine/input/FingerSlots.h"

namespace zorblent {

int FingerSlots::Held(std::int64_t id) const {
    for (int i = 0; i < m_count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (m_used[at] && m_ids[at] == id) return i + 1;
    }
    return -1;
}

int FingerSlots::Down(std::int64_t id) {
    // A down for a finger already followed (a missed up) keeps its number.
    if (const int held = Held(id); held >= 0) return held;
    for (int i = 0; i < m_count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (!m_used[at]) {
            m_used[at] = true;
            m_ids[at] = id;
            return i + 1;
        }
    }
    return -1;
}

int FingerSlots::Up(std::int64_t id) {
    const int held = Held(id);
    if (held >= 0) m_used[static_cast<std::size_t>(held - 1)] = false;
    return held;
}

}  // namespace zorblent
