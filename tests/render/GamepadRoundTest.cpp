// A gamepad plays a round through the desktop's pads and SDL's game-controller layer, with SDL's
// virtual pad plugged in and pulled out as a player's would be, and the same presses made with the
// keyboard play the same round to the same end. The pad is plugged in on the welcome screen, after
// the game started; pulled out in a round, it pauses the round.
#include <gtest/gtest.h>

#include <functional>

#include "tests/render/SessionWorld.h"

#if ZORBLENT_DESKTOP_GAMEPADS
#include <SDL.h>

#include "hosts/desktop/SdlGamepads.h"
#endif

namespace zorblent {
namespace {

// One press of the script: from `frame` on, for `frames` frames, a side or confirm is held.
enum class Press { Left, Right, Confirm };
struct Held {
    int frame;
    int frames;
    Press press;
};

// Into the stage select and the first round's tutorial, both sides to leave it, then taps either
// way until the round is missed.
std::vector<Held> Script() {
    std::vector<Held> script = {
        {0, 2, Press::Confirm}, {40, 2, Press::Confirm}, {80, 12, Press::Left}, {100, 12, Press::Right}};
    for (int i = 0; i < 40; ++i) script.push_back({300 + 37 * i, 3 + i % 9, i % 3 == 0 ? Press::Left : Press::Right});
    return script;
}

// Plays the script on `world` with `hold` pressing and letting go; the frames it took.
int Play(SessionWorld& world, const std::function<void(Press, bool)>& hold, int mostFrames) {
    const std::vector<Held> script = Script();
    int frame = 0;
    bool played = false;
    for (; frame < mostFrames; ++frame) {
        for (const Held& h : script) {
            if (h.frame == frame) hold(h.press, true);
            if (h.frame + h.frames == frame) hold(h.press, false);
        }
        world.Frames(1);
        const GameState state = world.session.View().state;
        played = played || state == GameState::Playing;
        if (played && state != GameState::Playing) break;
    }
    return frame;
}

#if ZORBLENT_DESKTOP_GAMEPADS

class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "scripted pad";
        m_index = SDL_JoystickAttachVirtualEx(&desc);
        if (m_index >= 0) m_joystick = SDL_JoystickOpen(m_index);
    }
    ~VirtualPad() { Unplug(); }
    bool Plugged() const { return m_joystick != nullptr; }
    void Set(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(m_joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
    }
    void Unplug() {
        if (m_joystick == nullptr) return;
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
        SDL_JoystickDetachVirtual(m_index);
    }

private:
    int m_index = -1;
    SDL_Joystick* m_joystick = nullptr;
};

// SDL's events, as the desktop's loop hands them over before each frame.
void Pump(SdlGamepads& pads) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) pads.Handle(event);
}

TEST(GamepadRound, APadSteersARoundExactlyAsTheKeysDoAndPullingItOutPauses) {
    // Only the virtual pad: no real device of the machine running the test takes part.
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    SessionWorld byKeys, byPad;
    std::string error;
    ASSERT_TRUE(byKeys.Start(&error)) << error;
    ASSERT_TRUE(byPad.Start(&error)) << error;
    SdlGamepads pads(byPad.session);
    ASSERT_TRUE(pads.Start(&error)) << error;
    ASSERT_TRUE(byKeys.Welcomed());
    ASSERT_TRUE(byPad.Welcomed());

    auto pad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad->Plugged()) << SDL_GetError();
    Pump(pads);
    ASSERT_EQ(pads.Count(), 1) << "plugged in on the welcome screen";

    constexpr int kMostFrames = 60 * 90;
    const int keyFrames = Play(
        byKeys,
        [&](Press p, bool down) {
            const int code = p == Press::Left ? keycode::kA : p == Press::Right ? keycode::kD : keycode::kReturn;
            byKeys.session.KeyboardKey(code, down, false);
        },
        kMostFrames);
    const int padFrames = Play(
        byPad,
        [&](Press p, bool down) {
            // The shoulder for one side and the d-pad for the other: both are the pad's sides.
            pad->Set(p == Press::Left    ? SDL_CONTROLLER_BUTTON_LEFTSHOULDER
                     : p == Press::Right ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT
                                         : SDL_CONTROLLER_BUTTON_A,
                     down);
            Pump(pads);
        },
        kMostFrames);
    ASSERT_LT(keyFrames, kMostFrames) << "the keys' round ended";
    EXPECT_EQ(padFrames, keyFrames);
    EXPECT_NE(byKeys.session.LastRoundDigest(), 0u);
    EXPECT_EQ(byPad.session.LastRoundDigest(), byKeys.session.LastRoundDigest());

    // Again from the game over (and the tip after it) by A, and the pad pulled out with a side
    // held in the round.
    for (int i = 0; i < 10 && byPad.session.View().state != GameState::Playing; ++i) {
        byPad.Frames(60);
        for (const bool down : {true, false}) {
            pad->Set(SDL_CONTROLLER_BUTTON_A, down);
            Pump(pads);
            byPad.Frames(1);
        }
    }
    ASSERT_EQ(byPad.session.View().state, GameState::Playing);
    pad->Set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Pump(pads);
    byPad.Frames(1);
    EXPECT_TRUE(byPad.world.time.Input().KeyHeld(Key::LeftArrow));
    pad.reset();
    Pump(pads);
    byPad.Frames(1);
    EXPECT_EQ(pads.Count(), 0);
    EXPECT_TRUE(byPad.session.View().roundPaused) << "a round without its pad waits for the player";
    EXPECT_EQ(byPad.world.time.Input().keysHeld, 0u) << "what the pad held is let go";
}

#else

TEST(GamepadRound, APadSteersARoundExactlyAsTheKeysDoAndPullingItOutPauses) {
    GTEST_SKIP() << "the desktop host is not built: its pads are not there to test";
}

#endif

}  // namespace
}  // namespace zorblent
