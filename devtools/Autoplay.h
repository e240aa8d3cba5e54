// A stand-in player for any host: it plays a round only through the public input, deciding before
// every frame whether to hold the left half of the screen, the right half, or nothing, as a person
// would, and it reads the track only as far as a player sees it (the look-ahead on screen).
//
// Each frame it looks some forty steps ahead and works backwards from the shapes it sees: for every
// coming frame, the band of side counts from which all later shapes can still be matched at the
// speed of the polygon, including the stretches where the round widens the side limit and drives
// the polygon on its own. It then takes the input that keeps the polygon inside the next band,
// letting go when the polygon can settle where it is. When even the widest band is empty, no input
// could match what is coming: that is noted as a finding with the track steps involved.
//
// With `missAfterSeconds` set it steers away from the first shape judged at or after that round
// time, so a round ends there on purpose.
//
// Use: call Step(game, touches, delta) before each frame of that delta, with the host's touch
// screen (AutoplayTouches). Outside a round it lets go of the screen, so one more Step after a
// round ends leaves no finger down. Nothing is allocated after construction.
#pragma once

#include <string>
#include <vector>

#include "devtools/AutoplayControl.h"
#include "game/Game.h"

namespace zorblent {

struct AutoplaySettings {
    float missAfterSeconds = -1.0f;  // below 0: never miss on purpose
    int lookAheadSteps = 40;         // at most what the screen shows (125 steps ahead of the current one)
};

// A stretch of track that no input could have matched.
struct AutoplayFinding {
    Difficulty stage = Difficulty::Easy;
    int trackIndex = 0;      // the first shape of the stretch that cannot be reached
    float roundTime = 0.0f;  // round clock when it was seen
    std::string steps;       // the 32 steps from the pattern start before it, "." for empty
};

class Autoplay {
public:
    explicit Autoplay(AutoplaySettings settings = {});

    // Decides and applies this frame's touches.
    void Step(const Game& game, AutoplayTouches& touches, float frameDelta);

    // Lets go of the screen at once.
    void LetGo(const Game& game, AutoplayTouches& touches) { Apply(game, touches, Choice::None); }
    // From the next frame on, misses on purpose from this round time (below 0: never).
    void SetMissAfter(float seconds);

    const std::vector<AutoplayFinding>& Findings() const { return m_findings; }
    // Frames in which none of the three choices stayed inside the next band (the plan slipped).
    int Slips() const { return m_slips; }
    void Reset();

private:
    enum class Choice { None, Left, Right };

    // One coming frame of the plan.
    struct PlanFrame {
        float time = 0.0f;      // round clock in this frame
        float inputMax = 0.0f;  // side limit while this frame's input is applied
        bool judged = false;    // a shape is judged in this frame
        bool missOnPurpose = false;
        int shape = 0;
        int trackIndex = -1;
        bool forced = false;  // the polygon is driven, not steered, in this frame
        float forcedMax = 0.0f;
        float forcedRatio = 0.0f;  // remaining distance to forcedMax kept by this frame
        float lo = 0.0f;           // band of side counts after this frame's input
        float hi = 0.0f;
    };

    void PlayTutorial(const Game& game, AutoplayTouches& touches);
    void PlayRound(const Game& game, AutoplayTouches& touches, float frameDelta);
    // The plan made earlier still holds while the game runs as it foresaw.
    bool PlanStillHolds(const Game& game, float roundDelta) const;
    void Replan(const Game& game, float roundDelta, float stepTravel);
    int BuildPlan(const Game& game, float roundDelta);
    // Works the bands backwards with shapes matched within `tolerance`. False when some band is
    // empty; then `conflictFrame` is the frame where it emptied.
    bool SolveBands(int frames, float tolerance, float stepTravel, int* conflictFrame);
    Choice Decide(const Game& game, const PlanFrame& next, float stepTravel);
    void Apply(const Game& game, AutoplayTouches& touches, Choice choice);
    void NoteFinding(const Game& game, int frame, int frames);

    AutoplaySettings m_settings;
    std::vector<PlanFrame> m_plan;
    int m_planFrames = 0;  // frames 1..m_planFrames of m_plan are laid out
    int m_planNext = 0;    // the plan frame that the coming frame will be
    float m_planDelta = 0.0f;
    std::vector<AutoplayFinding> m_findings;
    int m_lastFindingIndex = -1;
    int m_slips = 0;
    Choice m_held = Choice::None;
    int m_finger = 100;
};

// The autoplayer as the hosts' scripts switch it ("autoplay on", "autoplay off", "autoplay
// miss-after SECONDS"). It assumes each frame lasts as long as the last one.
class AutoplayBot : public AutoplayControl {
public:
    void SetMode(AutoplayMode mode, float missAfterSeconds) override;
    void Play(const Game& game, AutoplayTouches& touches) override;
    const Autoplay& Player() const { return m_player; }

private:
    Autoplay m_player;
    AutoplayMode m_mode = AutoplayMode::Off;
};

}  // namespace zorblent
