#include "game/progress/KeyBindings.h"

#include <utility>

namespace zorblent {

namespace {

// What each action's chosen key stands for in the frame's input. Back's is Escape's own key, so
// the game treats both alike.
constexpr std::array<Key, kBoundActionCount> kActionKeys = {Key::A, Key::D, Key::Space, Key::Escape};

// The keys whose meaning is fixed, read when no chosen key claims them.
constexpr std::pair<int, Key> kFixedKeys[] = {
    {keycode::kLeftArrow, Key::LeftArrow},
    {keycode::kRightArrow, Key::RightArrow},
    {keycode::kReturn, Key::Return},
    {keycode::kKeypadEnter, Key::Return},
    {keycode::kAppBack, Key::Escape},
    {keycode::kG, Key::G},
    {keycode::kU, Key::U},
    {keycode::kF, Key::F},
    {keycode::kC, Key::C},
};

}  // namespace

bool KeyBindings::Bind(BoundAction action, int code) {
    if (!Bindable(code) || code == keycode::kNone) return false;
    const int old = KeyOf(action);
    for (int& key : m_keys)
        if (key == code) key = old;
    m_keys[Index(action)] = code;
    return true;
}

bool KeyBindings::Restore(const std::array<int, kBoundActionCount>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!Bindable(keys[i])) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (keys[i] != keycode::kNone && keys[i] == keys[j]) return false;
    }
    m_keys = keys;
    return true;
}

std::optional<Key> KeyBindings::Resolve(int code) const {
    if (code == keycode::kNone) return std::nullopt;
    if (code == keycode::kEscape) return Key::Escape;
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i] == code) return kActionKeys[i];
    for (const auto& [fixed, key] : kFixedKeys)
        if (fixed == code) return key;
    return std::nullopt;
}

}  // namespace zorblent
