#include "devtools/Autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/track/PatternTable.h"

namespace zorblent {

namespace {

constexpr int kMaxPlanFrames = 4096;
// Bands are first drawn with room to spare, then wider, up to just inside the game's 0.99.
constexpr std::array<float, 3> kTolerances = {0.7f, 0.9f, 0.985f};
constexpr float kMissMargin = 0.995f;
constexpr float kMinSides = 3.0f;
constexpr int kRaiseReachSteps = kPatternLength;  // a larger shape this far ahead widens the limit
constexpr int kPassedSlots = 2;
constexpr float kForcedSteps = 32.0f;  // the forced expansion spreads its rise over two measures
// Before the first frame there is no last frame to go by: a frame at sixty a second is assumed.
constexpr float kFirstFrameDelta = 1.0f / 60.0f;

int TrackStep(const Game& game, float roundTime) {
    return SaturatingInt(roundTime / game.m_musicSixteenthTime + static_cast<float>(Game::m_trackLength));
}

int ShapeAt(const Game& game, int step) {
    const int index = step % Game::m_trackLength;
    return game.m_track[static_cast<std::size_t>(index < 0 ? index + Game::m_trackLength : index)];
}

// Where the polygon goes in the next frame if nothing is pressed: it settles on a whole count, the
// nearest one after a long press, else the one it was heading for.
float Settle(const Game& game, float travel) {
    const float x = game.m_playerSides;
    float target = game.m_desiredPlayerSides;
    if (std::fabs(game.m_oldPlayerSides - x) > 1.0f) target = std::nearbyint(x);
    const float moved = x < target ? std::fmin(x + travel, target) : std::fmax(x - travel, target);
    return Clamp(moved, kMinSides, game.m_playerSidesMax);
}

float Distance(float x, float lo, float hi) {
    return x < lo ? lo - x : (x > hi ? x - hi : 0.0f);
}

}  // namespace

Autoplay::Autoplay(AutoplaySettings settings) : m_settings(settings) {
    m_plan.resize(kMaxPlanFrames + 1);
    m_findings.reserve(64);
}

void Autoplay::Reset() {
    m_planFrames = 0;
    m_planNext = 0;
    m_findings.clear();
    m_lastFindingIndex = -1;
    m_slips = 0;
}

void Autoplay::Step(const Game& game, AutoplayTouches& touches, float frameDelta) {
    const bool running = !game.m_applicationPaused && game.m_platform.time.TimeScale() > 0.0f;
    if (running && game.m_gameState == GameState::Playing) {
        PlayRound(game, touches, frameDelta);
        return;
    }
    m_planFrames = 0;
    if (running && game.m_gameState == GameState::Tutorial)
        PlayTutorial(game, touches);
    else
        Apply(game, touches, Choice::None);
}

// The tutorial wants one press each way.
void Autoplay::PlayTutorial(const Game& game, AutoplayTouches& touches) {
    if (!game.m_tutorialTappedLeft)
        Apply(game, touches, Choice::Left);
    else if (!game.m_tutorialTappedRight)
        Apply(game, touches, Choice::Right);
    else
        Apply(game, touches, Choice::None);
}

void Autoplay::PlayRound(const Game& game, AutoplayTouches& touches, float frameDelta) {
    const float roundDelta = frameDelta * game.m_platform.time.TimeScale() * (game.m_slowMotion ? 0.5f : 1.0f);
    if (roundDelta <= 0.0f) return;
    // At four sides per beat the polygon travels one side per step.
    const float travel = roundDelta / game.m_musicSixteenthTime;
    ++m_planNext;
    if (!PlanStillHolds(game, roundDelta)) Replan(game, roundDelta, travel);
    if (m_planFrames == 0) {
        Apply(game, touches, Choice::None);
        return;
    }
    Apply(game, touches, Decide(game, m_plan[static_cast<std::size_t>(m_planNext)], travel));
}

// The bands do not depend on where the polygon is, only on the shapes and the frames to come, so
// a plan serves until half its look-ahead is used up, unless the clock or the limit surprise it.
bool Autoplay::PlanStillHolds(const Game& game, float roundDelta) const {
    if (m_planNext > m_planFrames || m_planNext > m_planFrames / 2 + 1 || roundDelta != m_planDelta) return false;
    const PlanFrame& next = m_plan[static_cast<std::size_t>(m_planNext)];
    return next.time == game.m_timer + roundDelta && next.inputMax == game.m_playerSidesMax;
}

void Autoplay::Replan(const Game& game, float roundDelta, float stepTravel) {
    m_planDelta = roundDelta;
    m_planNext = 1;
    int frames = BuildPlan(game, roundDelta);
    m_planFrames = frames;
    if (frames == 0) return;
    int conflict = 0;
    for (float tolerance : kTolerances) {
        if (SolveBands(frames, tolerance, stepTravel, &conflict)) return;
    }
    NoteFinding(game, conflict, frames);
    // Play what can still be played: the shapes before the stretch that cannot be matched.
    while (!SolveBands(frames, kTolerances.back(), stepTravel, &conflict) && conflict > 1) frames = conflict;
    m_planFrames = frames;
}

// Lays out the coming frames as the game will run them: the round clock, the shape judged in each,
// the side limit, and where the round will widen it and drive the polygon.
int Autoplay::BuildPlan(const Game& game, float roundDelta) {
    const float step = game.m_musicSixteenthTime;
    const float forcedSpan = 2.0f * game.m_musicMeasureTime;
    const float progressPerFrame = roundDelta / step / kForcedSteps;
    // Compared as floats: a vanishing delta makes the quotient infinite, which no int holds.
    const float wanted = std::ceil(static_cast<float>(m_settings.lookAheadSteps) * step / roundDelta);
    const int frames = wanted < static_cast<float>(kMaxPlanFrames) ? static_cast<int>(wanted) : kMaxPlanFrames;

    float t = game.m_timer;
    int previousStep = TrackStep(game, t);
    int lastJudged = game.m_lastTrackIndex;
    float max = game.m_playerSidesMax;
    float forcedTime = game.m_forcePlayerMaxSidesTime;
    float forcedMax = max;
    float progress = 1.0f;
    if (game.IsPlayerForcedToMaxSides()) {
        const float span = max - game.m_forcePlayerMaxSidesStart;
        progress =
            span > 0.0f ? Clamp((game.m_playerSides - game.m_forcePlayerMaxSidesStart) / span, 0.0f, 1.0f) : 1.0f;
    }

    for (int f = 1; f <= frames; ++f) {
        t += roundDelta;
        PlanFrame& p = m_plan[static_cast<std::size_t>(f)];
        p = PlanFrame{};
        p.time = t;
        p.inputMax = max;
        if (forcedTime >= 0.0f && t - forcedTime < forcedSpan) {
            const float next = std::fmin(progress + progressPerFrame, 1.0f);
            p.forced = true;
            p.forcedMax = forcedMax;
            p.forcedRatio = progress < 1.0f ? (1.0f - next) / (1.0f - progress) : 0.0f;
            progress = next;
        }
        const int current = TrackStep(game, t);
        const int firstNew = f == 1 ? current - kPassedSlots : previousStep + kRaiseReachSteps + 1;
        for (int s = firstNew; s <= current + kRaiseReachSteps; ++s) {
            const auto sides = static_cast<float>(ShapeAt(game, s));
            if (sides <= max) continue;
            max = sides;
            forcedTime = t;
            forcedMax = max;
            progress = 0.0f;
        }
        const int index = current % Game::m_trackLength;
        p.shape = ShapeAt(game, current);
        if (p.shape >= 3 && index != lastJudged) {
            p.judged = true;
            p.trackIndex = index;
            lastJudged = index;
            if (m_settings.missAfterSeconds >= 0.0f && t >= m_settings.missAfterSeconds && !p.forced) {
                p.missOnPurpose = true;
                return f;  // the round ends here; nothing after it matters
            }
        }
        previousStep = current;
    }
    return frames;
}

bool Autoplay::SolveBands(int frames, float tolerance, float stepTravel, int* conflictFrame) {
    for (int f = frames; f >= 1; --f) {
        PlanFrame& p = m_plan[static_cast<std::size_t>(f)];
        float lo = kMinSides;
        float hi = p.forced ? p.forcedMax : p.inputMax;
        if (p.judged) {
            const auto n = static_cast<float>(p.shape);
            if (!p.missOnPurpose) {
                lo = std::fmax(lo, n - tolerance);
                hi = std::fmin(hi, n + tolerance);
            } else if (hi - n >= n - kMinSides) {
                lo = n + kMissMargin;
            } else {
                hi = n - kMissMargin;
            }
        }
        if (f < frames) {
            // What this frame may hold so that the next frame's band can be reached.
            const PlanFrame& next = m_plan[static_cast<std::size_t>(f + 1)];
            if (!next.forced) {
                lo = std::fmax(lo, next.lo - stepTravel);
                hi = std::fmin(hi, next.hi + stepTravel);
            } else if (next.forcedRatio > 0.0f) {
                const float m = next.forcedMax;
                lo = std::fmax(lo, m - (m - next.lo) / next.forcedRatio);
                hi = std::fmin(hi, m - (m - next.hi) / next.forcedRatio);
            } else if (next.forcedMax < next.lo || next.forcedMax > next.hi) {
                hi = lo - 1.0f;
            }
        }
        if (lo > hi) {
            *conflictFrame = f;
            return false;
        }
        p.lo = lo;
        p.hi = hi;
    }
    return true;
}

// Lets go when the polygon can settle inside the next band with room to spare, else takes the
// press that brings it nearest the middle of the band.
Autoplay::Choice Autoplay::Decide(const Game& game, const PlanFrame& next, float stepTravel) {
    if (next.forced) return Choice::None;
    const float x = game.m_playerSides;
    const float max = next.inputMax;
    const std::array<std::pair<Choice, float>, 3> options = {{
        {Choice::None, Settle(game, stepTravel)},
        {Choice::Left, Clamp(x - stepTravel, kMinSides, max)},
        {Choice::Right, Clamp(x + stepTravel, kMinSides, max)},
    }};
    const float spare = std::fmin(stepTravel, (next.hi - next.lo) * 0.5f);
    if (Distance(options[0].second, next.lo + spare, next.hi - spare) == 0.0f) return Choice::None;

    const float middle = (next.lo + next.hi) * 0.5f;
    Choice best = Choice::None;
    float bestScore = 1e9f;
    bool inside = false;
    for (const auto& [choice, reached] : options) {
        const float outside = Distance(reached, next.lo, next.hi);
        const float score = outside > 0.0f ? 100.0f + outside : std::fabs(reached - middle);
        if (score < bestScore) {
            bestScore = score;
            best = choice;
            inside = outside == 0.0f;
        }
    }
    if (!inside) ++m_slips;
    return best;
}

void Autoplay::Apply(const Game& game, AutoplayTouches& touches, Choice choice) {
    if (choice == m_held) return;
    if (m_held != Choice::None) touches.TouchEnd(m_finger);
    m_held = choice;
    if (choice == Choice::None) return;
    const CanvasMetrics& screen = game.m_platform.canvas;
    const float x = static_cast<float>(screen.screenWidth) * (choice == Choice::Left ? 0.25f : 0.75f);
    const float y = static_cast<float>(screen.screenHeight) * 0.5f;
    touches.TouchBegin(++m_finger, x, y);
}

void Autoplay::SetMissAfter(float seconds) {
    m_settings.missAfterSeconds = seconds;
    m_planFrames = 0;
}

void AutoplayBot::SetMode(AutoplayMode mode, float missAfterSeconds) {
    m_mode = mode;
    m_player.SetMissAfter(mode == AutoplayMode::MissAfter ? missAfterSeconds : -1.0f);
}

void AutoplayBot::Play(const Game& game, AutoplayTouches& touches) {
    if (m_mode == AutoplayMode::Off) {
        m_player.LetGo(game, touches);
        return;
    }
    const float lastDelta = game.m_platform.time.Input().unscaledDeltaTime;
    m_player.Step(game, touches, lastDelta > 0.0f ? lastDelta : kFirstFrameDelta);
}

void Autoplay::NoteFinding(const Game& game, int frame, int frames) {
    int index = -1;
    for (int f = frame + 1; f <= frames && index < 0; ++f) {
        const PlanFrame& p = m_plan[static_cast<std::size_t>(f)];
        if (p.judged) index = p.trackIndex;
    }
    if (index < 0 || index == m_lastFindingIndex) return;
    m_lastFindingIndex = index;
    AutoplayFinding finding;
    finding.stage = game.m_difficulty;
    finding.trackIndex = index;
    finding.roundTime = game.m_timer;
    const int start = index / kPatternLength * kPatternLength;
    for (int s = start; s < start + kPatternLength; ++s) {
        const int sides = ShapeAt(game, s);
        finding.steps.push_back(sides >= 3 ? static_cast<char>('0' + sides) : '.');
    }
    m_findings.push_back(std::move(finding));
}

}  // namespace zorblent
