// Round clocks no player reaches (an edited recording, a script's huge delta) keep the track pass
// on the track and every conversion defined; a round's coins stop at their limit.
#include <cmath>
#include <limits>

#include "tests/round/RoundFixture.h"

namespace zorblent {
namespace {

TEST_F(RoundFixture, TheTrackPassStaysOnTheTrackAtAnyClock) {
    Game& g = game();
    g.m_track.assign(Game::m_trackLength, 4);
    g.m_playerSides = 4.0f;
    g.m_playerSidesMax = 4.0f;
    const float clocks[] = {-1.0f,
                            -1100.0f,
                            -2000.0f,
                            -1.0e6f,
                            5.0e5f,
                            3.0e8f,
                            1.0e12f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity()};
    for (const float clock : clocks) {
        g.m_timer = clock;
        g.m_lastTrackIndex = -1;
        g.TickRoundTrack(0.0f);
        EXPECT_GE(g.m_lastTrackIndex, 0) << clock;
        EXPECT_LT(g.m_lastTrackIndex, Game::m_trackLength) << clock;
    }
}

TEST_F(RoundFixture, ARoundsCoinsStopAtTheirLimit) {
    Game& g = game();
    constexpr int kMax = std::numeric_limits<int>::max();
    g.m_coins = g.m_coinsTotal = g.m_coinsTotalGameplay = kMax - 1;
    g.m_trackReward[40] = 5;
    g.m_bestTimeAtFrameStart = 0.0f;
    g.PayCoins(40);
    EXPECT_EQ(g.m_coins, kMax);
    EXPECT_EQ(g.m_coinsTotal, kMax);
    EXPECT_EQ(g.m_coinsTotalGameplay, kMax);
    EXPECT_EQ(host.world().preferences.GetInt("Coins"), kMax);
}

}  // namespace
}  // namespace zorblent
