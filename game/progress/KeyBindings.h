// The keyboard's keys for the four actions a player may rebind: the two sides (which also browse
// the menus), confirm and back. A key is named by its USB HID usage (the keyboard page, as SDL's
// scancodes and the browser's key codes number them), so a binding means the same key on every
// host and in the saved file.
//
// Each action has one key of the player's choosing on top of a fixed one that always works: the
// arrows for the sides, Return for confirm, Escape for back. Escape is never a player's key: it
// stays back whatever is bound, so a player can always leave a screen. A chosen key wins over a
// fixed meaning (a player who binds Left to Return steers with Return), and no two actions share
// a chosen key: binding one action to another's key makes the two trade keys.
#pragma once

#include <array>
#include <optional>

#include "platform/FrameInput.h"

namespace zorblent {

enum class BoundAction { Left, Right, Confirm, Back, Count };
inline constexpr int kBoundActionCount = static_cast<int>(BoundAction::Count);

// USB HID usages of the keys the game knows by their meaning.
namespace keycode {
inline constexpr int kNone = 0;
inline constexpr int kA = 4;
inline constexpr int kC = 6;
inline constexpr int kD = 7;
inline constexpr int kF = 9;
inline constexpr int kG = 10;
inline constexpr int kU = 24;
inline constexpr int kReturn = 40;
inline constexpr int kEscape = 41;
inline constexpr int kSpace = 44;
inline constexpr int kRightArrow = 79;
inline constexpr int kLeftArrow = 80;
inline constexpr int kKeypadEnter = 88;
inline constexpr int kAppBack = 270;  // a phone's or a remote's back key, beyond the keyboard page
// One past the highest code a host hands over.
inline constexpr int kEnd = 512;
}  // namespace keycode

class KeyBindings {
public:
    // A, D, Space and no extra back key: the keys the game has always read.
    static constexpr std::array<int, kBoundActionCount> kDefaults = {keycode::kA, keycode::kD, keycode::kSpace,
                                                                     keycode::kNone};

    int KeyOf(BoundAction action) const { return m_keys[Index(action)]; }
    const std::array<int, kBoundActionCount>& Keys() const { return m_keys; }

    // Binds `code` to `action`; another action holding it takes this action's old key. False,
    // nothing changed, for Escape and for a code no host hands over.
    bool Bind(BoundAction action, int code);
    // Takes a saved set as it stands; false, nothing taken, for a set with a key a binding refuses
    // or a key bound twice (a damaged file).
    bool Restore(const std::array<int, kBoundActionCount>& keys);
    void Reset() { m_keys = kDefaults; }

    // The game's key a keyboard key stands for; none for a key the game does not read.
    std::optional<Key> Resolve(int code) const;

    // Whether a player may choose `code` (none included: no extra key).
    static bool Bindable(int code) { return code >= 0 && code < keycode::kEnd && code != keycode::kEscape; }

private:
    static std::size_t Index(BoundAction action) { return static_cast<std::size_t>(action); }

    std::array<int, kBoundActionCount> m_keys = kDefaults;
};

}  // namespace zorblent
