// A save that fails during play is told to the player on the screen it was made for, nothing in
// memory is dropped, and the next save point tries again.
#include <limits>

#include "tests/controller/ControllerFixture.h"

namespace zorblent {
namespace {

TEST_F(ControllerTest, AFailedSaveIsToldOnTheNextMenuScreenAndRetried) {
    ReachWelcome();
    Game& g = game();
    MemoryPreferences& store = host.world().preferences;
    EXPECT_FALSE(host.Shown("saveNotice"));
    // From here flushes fail, while the values set in the store and the game stay in memory.
    store.SetFlushFails(true);
    // Gets past the 0.2 s during which the welcome start button is ignored.
    host.Run(0.25f);
    host.Press("OnWelcomeStartPromptPressed");
    ASSERT_EQ(g.m_gameState, GameState::StageSelect);
    EXPECT_TRUE(host.Shown("saveNotice"));
    EXPECT_EQ(host.Find("saveNotice")->text->text, "YOUR PROGRESS COULD NOT BE SAVED");
    // The counter includes flushes that fail, so the next screen change must raise it by exactly
    // one although the store still refuses.
    const int flushes = store.FlushCount();
    host.Press("OnStageSelectColorsPressed");
    ASSERT_EQ(g.m_gameState, GameState::ColorsShop);
    EXPECT_EQ(store.FlushCount(), flushes + 1) << "the next save point tries again";
    EXPECT_TRUE(host.Shown("saveNotice")) << "and says again that it failed";
    store.SetFlushFails(false);
    host.Press("OnColorsShopBackPressed");
    ASSERT_EQ(g.m_gameState, GameState::StageSelect);
    EXPECT_FALSE(host.Shown("saveNotice")) << "a save that works says nothing";
    host.Press("OnBackButton");
    EXPECT_FALSE(host.Shown("saveNotice")) << "the notice belongs to the screen whose save failed";
}

TEST_F(ControllerTest, CountersStopAtTheirLimitInsteadOfTurningNegative) {
    ReachStageSelect();
    Game& g = game();
    constexpr int kMax = std::numeric_limits<int>::max();
    // One more would overflow a signed int, which is undefined and in practice tends to give a
    // negative count. Entering the round must leave both the field and its stored copy at the
    // limit.
    g.m_attempts[0] = kMax;
    // A best time on the first stage and a tip counter past the last tip let the press go straight
    // to the round, where the attempt is counted.
    g.m_bestTime[0] = 70.0f;
    g.m_gameOverTipCounter = 1000;  // every tip seen
    host.Press("OnStageSelectStartPromptPressed");
    ASSERT_EQ(g.m_gameState, GameState::Playing);
    EXPECT_EQ(g.m_attempts[0], kMax);
    EXPECT_EQ(host.world().preferences.GetInt("Attempts0"), kMax);

    // The gift adds to the balance and to both totals, so all three start at the limit and must
    // each hold there.
    g.m_coins = g.m_coinsTotal = g.m_coinsTotalReward = kMax;
    g.m_lastTime = 3.0f;
    g.m_totalPlayerPolygonCount = 1;
    g.SetGameState(GameState::GameOver);
    host.Press("OnGameOverFreeGiftPressed");
    ASSERT_EQ(g.m_gameState, GameState::PreCoinReward);
    EXPECT_EQ(g.m_coins, kMax);
    EXPECT_EQ(g.m_coinsTotal, kMax);
    EXPECT_EQ(g.m_coinsTotalReward, kMax);
}

}  // namespace
}  // namespace zorblent
