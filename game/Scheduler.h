// Waits that the frame loop resumes: "after N seconds of the frame clock" or "at the end of the
// frame". A wait calls one Game member function when it is due. The pool is fixed, so scheduling
// never allocates; a full pool refuses the wait and says so.
#pragma once

#include <array>

namespace zorblent {

class Game;

class Scheduler {
public:
    using Step = void (Game::*)(int argument);
    static constexpr int kCapacity = 32;

    // Runs `step` once the frame clock has reached `frameClock + seconds`.
    bool After(float frameClock, float seconds, Step step, int argument = 0);
    // Runs `step` at the end of the current frame (after Tick's last step).
    bool AtEndOfFrame(Step step, int argument = 0);

    // Called by the frame loop: fires due timed waits (frame clock) or end-of-frame waits.
    void RunDue(Game& game, float frameClock);
    void RunEndOfFrame(Game& game);
    void Clear();
    int Pending() const;

private:
    struct Wait {
        Step step = nullptr;
        int argument = 0;
        float dueTime = 0.0f;
        bool endOfFrame = false;
        bool used = false;
    };
    bool Add(const Wait& wait);
    std::array<Wait, kCapacity> m_waits{};
};

}  // namespace zorblent
