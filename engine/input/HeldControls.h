// The keys and gamepad buttons held down, each with the game's key it stands for, made into the
// frame's held and went-down masks. Every control goes through here alike, so a key of the
// keyboard and a gamepad's button that stand for the same side steer the same way, and letting go
// of one while the other is held keeps the side held. A control keeps the key it stood for when
// it went down until it comes up, even if what it stands for changes meanwhile (a rebinding).
#pragma once

#include <array>
#include <cstdint>

#include "platform/FrameInput.h"

namespace zorblent {

// A gamepad's buttons the game reads, by their place on a pad of the usual layout: A is the
// bottom face button, B the right one.
enum class PadButton : std::uint8_t { A, B, Start, LeftShoulder, RightShoulder, DpadLeft, DpadRight };

// The game's key of a pad button: the shoulders and the d-pad's sides steer, A confirms, B and
// Start go back.
Key PadButtonKey(PadButton button);

// What a control is: a keyboard's key by its code, a pad's button (by the pad's id and the
// button), or one of the game's keys named directly (a host that maps keys itself, a test).
struct ControlId {
    enum class Device : std::uint8_t { Keyboard, Pad, GameKey };
    Device device = Device::Keyboard;
    std::int64_t pad = 0;
    int code = 0;

    friend bool operator==(const ControlId&, const ControlId&) = default;
};

class HeldControls {
public:
    // More than two hands hold at once; a control beyond them is not followed.
    static constexpr int kCapacity = 24;

    // `id` went down standing for `key` (`repeat`: the system's key repeat, which is no new press).
    void Down(ControlId id, Key key, bool repeat);
    void Up(ControlId id);
    // Every button of a pad that went away comes up.
    void ReleasePad(std::int64_t pad);
    void Clear();

    std::uint32_t Held() const;
    // The keys that went down since the last take.
    std::uint32_t Down() const { return m_down; }
    std::uint32_t TakeDown();

private:
    struct Entry {
        ControlId id;
        Key key = Key::Space;
    };
    std::array<Entry, kCapacity> m_entries{};
    int m_count = 0;
    std::uint32_t m_down = 0;
};

}  // namespace zorblent
