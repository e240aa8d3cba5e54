/*
 * Keeps the held controls packed in the first `m_count` entries, in no fixed order, and works out
 * the held mask from them on request. Presses gather separately in `m_down` until TakeDown or
 * Clear, so a key pressed and released between two takes still shows as pressed.
 */
#include "engine/input/HeldControls.h"

#include <utility>

namespace zorblent {

namespace {

// The key's enum value is its bit number, so it must stay below 32.
std::uint32_t Bit(Key key) {
    return 1u << static_cast<unsigned>(key);
}

}  // namespace

Key PadButtonKey(PadButton button) {
    switch (button) {
        case PadButton::A:
            return Key::Return;
        case PadButton::B:
        case PadButton::Start:
            return Key::Escape;
        case PadButton::LeftShoulder:
        case PadButton::DpadLeft:
            return Key::LeftArrow;
        case PadButton::RightShoulder:
        case PadButton::DpadRight:
            return Key::RightArrow;
    }
    return Key::Escape;
}

void HeldControls::Down(ControlId id, Key key, bool repeat) {
    for (int i = 0; i < m_count; ++i)
        if (m_entries[static_cast<std::size_t>(i)].id == id) return;  // held already: a repeat
    if (m_count == kCapacity) return;
    m_entries[static_cast<std::size_t>(m_count++)] = {id, key};
    if (!repeat) m_down |= Bit(key);
}

void HeldControls::Up(ControlId id) {
    for (int i = 0; i < m_count; ++i) {
        if (!(m_entries[static_cast<std::size_t>(i)].id == id)) continue;
        // The last entry fills the gap, which keeps the entries packed without shifting the rest.
        m_entries[static_cast<std::size_t>(i)] = m_entries[static_cast<std::size_t>(--m_count)];
        return;
    }
}

void HeldControls::ReleasePad(std::int64_t pad) {
    // Runs backwards so that the entry moved into a gap is one already checked.
    for (int i = m_count - 1; i >= 0; --i) {
        const ControlId& id = m_entries[static_cast<std::size_t>(i)].id;
        if (id.device == ControlId::Device::Pad && id.pad == pad)
            m_entries[static_cast<std::size_t>(i)] = m_entries[static_cast<std::size_t>(--m_count)];
    }
}

void HeldControls::Clear() {
    m_count = 0;
    m_down = 0;
}

std::uint32_t HeldControls::Held() const {
    std::uint32_t held = 0;
    for (int i = 0; i < m_count; ++i) held |= Bit(m_entries[static_cast<std::size_t>(i)].key);
    return held;
}

std::uint32_t HeldControls::TakeDown() {
    return std::exchange(m_down, 0u);
}

}  // namespace zorblent
