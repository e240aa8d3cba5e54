// What a host's script runner asks of an autoplay bot, a stand-in player for rounds: the script
// switches it with "autoplay on", "autoplay off" or "autoplay miss-after SECONDS" (play well, then
// miss on purpose after that long in a round), and the host lets it play before every frame
// through its own touch screen, so its input is recorded like a player's.
#pragma once

namespace zorblent {

class Game;

// Where the player's fingers land: a host's touch input, in pixels from the bottom left of the
// game's screen. Touches begun before a frame take effect in that frame.
class AutoplayTouches {
public:
    virtual ~AutoplayTouches() = default;
    virtual void TouchBegin(int finger, float x, float y) = 0;
    virtual void TouchEnd(int finger) = 0;
};

enum class AutoplayMode { Off, On, MissAfter };

class AutoplayControl {
public:
    virtual ~AutoplayControl() = default;
    virtual void SetMode(AutoplayMode mode, float missAfterSeconds) = 0;
    // Decides and applies the coming frame's touches.
    virtual void Play(const Game& game, AutoplayTouches& touches) = 0;
};

}  // namespace zorblent
