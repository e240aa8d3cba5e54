#include "replay/EndState.h"

#include <bit>

#include "game/Game.h"

namespace zorblent {

RoundEndState EndStateOf(const Game& game) {
    RoundEndState s;
    s.stage = static_cast<int>(game.m_difficulty);
    s.gameState = static_cast<int>(game.m_gameState);
    s.timer = game.m_timer;
    s.lastTime = game.m_lastTime;
    s.lastTrackIndex = game.m_lastTrackIndex;
    s.shapesJudged = game.m_totalPlayerPolygonCount;
    s.polygonDelta = game.m_totalPlayerPolygonDelta;
    s.playerSides = game.m_playerSides;
    s.playerSidesMax = game.m_playerSidesMax;
    s.coins = game.m_coins;
    s.coinsTotalGameplay = game.m_coinsTotalGameplay;
    s.slowMotion = game.m_slowMotion;
    return s;
}

namespace {

class Fnv1a {
public:
    void Add(std::uint32_t word) {
        for (int i = 0; i < 4; ++i) {
            m_hash ^= (word >> (8 * i)) & 0xFFu;
            m_hash *= 0x100000001B3ull;
        }
    }
    void Add(int v) { Add(static_cast<std::uint32_t>(v)); }
    void Add(float v) { Add(std::bit_cast<std::uint32_t>(v)); }
    void Add(bool v) { Add(v ? 1u : 0u); }
    std::uint64_t Value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xCBF29CE484222325ull;
};

}  // namespace

std::uint64_t Digest(const RoundEndState& s) {
    Fnv1a h;
    h.Add(s.stage);
    h.Add(s.gameState);
    h.Add(s.timer);
    h.Add(s.lastTime);
    h.Add(s.lastTrackIndex);
    h.Add(s.shapesJudged);
    h.Add(s.polygonDelta);
    h.Add(s.playerSides);
    h.Add(s.playerSidesMax);
    h.Add(s.coins);
    h.Add(s.coinsTotalGameplay);
    h.Add(s.slowMotion);
    return h.Value();
}

}  // namespace zorblent
