// What the runner asks of an autoplay bot, a stand-in player for rounds: it is attached to the
// host once the game has started (it adds its touches through the host's beforeFrame hook, so its
// input is recorded like a player's) and the script switches it with "autoplay on", "autoplay off"
// or "autoplay miss-after SECONDS" (play well, then miss on purpose after that long in a round).
#pragma once

namespace zorblent {

class HeadlessHost;

enum class AutoplayMode { Off, On, MissAfter };

class AutoplayControl {
public:
    virtual ~AutoplayControl() = default;
    virtual void Attach(HeadlessHost& host) = 0;
    virtual void SetMode(AutoplayMode mode, float missAfterSeconds) = 0;
};

}  // namespace zorblent
