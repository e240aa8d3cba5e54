// A round of the last stage for the benchmarks, and its richest frame.
#pragma once

#include <algorithm>

#include "hosts/headless/WalkToRound.h"

namespace zorblent::bench {

inline constexpr float kDelta = HeadlessHost::kDefaultDelta;
inline constexpr int kCurrentSlot = 2;
inline constexpr int kLookAhead = Game::m_trackLookAhead;
// On the last stage the pool reaches its widest level once 22 patterns are laid.
inline constexpr int kLevelFiveStep = 22 * 32;

// A game in a round of the last stage, with every stage open and nothing due before it.
struct LudicrousRound {
    HeadlessHost host;
    bool ready = false;

    explicit LudicrousRound(int seed) : host(Options(seed)) {
        if (!host.Start()) return;
        host.RunUntil([&] { return host.game().m_gameState == GameState::Welcome; });
        Game& g = host.game();
        g.m_bestTime.fill(100.0f);
        g.m_gameOverTipCounter = static_cast<int>(Game::m_gameOverTips.size());
        ready = WalkToRound(host, Difficulty::Ludicrous, seed);
    }

    static HeadlessOptions Options(int seed) {
        HeadlessOptions options;
        options.seed = seed;
        return options;
    }
};

// Corners drawn for a shape of n sides (seven reads as a circle of 38).
inline int Corners(int sides) {
    return sides > 6 ? (sides - 6) * 32 + 6 : sides;
}

// Indices that the shapes in view need when the current step is `step`.
inline int TrackIndicesInView(const Game& g, int step) {
    int indices = 0;
    for (int slot = kCurrentSlot + 1; slot < kLookAhead; ++slot) {
        const int n = g.m_track[static_cast<std::size_t>((step + slot - kCurrentSlot) % Game::m_trackLength)];
        if (n >= 3) indices += 3 * (Corners(n) - 2);
    }
    return indices;
}

// The current step of the level-5 stretch whose view needs the most indices.
inline int RichestStep(const Game& g) {
    int best = kLevelFiveStep;
    for (int step = kLevelFiveStep; step < Game::m_trackLength; ++step)
        if (TrackIndicesInView(g, step) > TrackIndicesInView(g, best)) best = step;
    return best;
}

// Puts the game at the richest frame of its track: the most seven-sided shapes in view, and the
// player at seven sides being widened, just after a match (outline, body, ring and core all
// drawn). Called before each Tick, it replays the same frame; nothing is judged.
inline void PoseRichestFrame(Game& g, int step) {
    const float start = (static_cast<float>(step) + 0.5f) * g.m_musicSixteenthTime;
    g.m_timer = start;
    g.m_lastTrackIndex = step % Game::m_trackLength;
    g.m_playerSides = g.m_playerSidesMax = 7.0f;
    g.m_forcePlayerMaxSidesTime = g.m_forcePlayerMaxSidesStart = start;
    g.m_lastPlayerPolygonTime = start;
    g.m_lastPlayerPolygonDelta = 0.0f;
}

}  // namespace zorblent::bench
