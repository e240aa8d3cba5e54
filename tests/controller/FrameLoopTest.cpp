/*
 * Steps a started game frame by frame and reads back what each step did to the wallet, the frame
 * rate, the clocks, the game over prompts and the beat colours. The tests first walk to a screen
 * through the fixture, then overwrite the fields they need, so the frames spent getting there
 * cannot disturb those values.
 */
#include <gtest/gtest.h>

#include "game/progress/PreferenceKeys.h"
#include "tests/controller/ControllerFixture.h"

namespace zorblent {
namespace {

TEST_F(ControllerTest, WalletCountsInThousandsHundredsThenOnes) {
    ReachStageSelect();
    Game& g = game();
    // The gap is 1500, so one frame takes off 1000 and the next four 100 each, down to 134. A gap
    // of exactly 100 is already counted in ones, which takes 100 more frames. The text is padded
    // to three digits.
    g.m_coinsInterpolated = 1534;
    g.m_coins = 34;
    std::vector<std::string> shown;
    for (int i = 0; i < 5; ++i) {
        host.Frame();
        shown.push_back(g.coinWalletText->text->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"534", "434", "334", "234", "134"}));
    host.Frames(99);
    EXPECT_EQ(g.coinWalletText->text->text, "035");
    host.Frame();
    EXPECT_EQ(g.coinWalletText->text->text, "034");
    // One frame past the target shows that the count stops there instead of running below it.
    host.Frame();
    EXPECT_EQ(g.m_coinsInterpolated, 34);
}

TEST_F(ControllerTest, ZeroDeltaFrameKeepsTheFrameRate) {
    ReachWelcome();
    host.Frame(1.0f / 32.0f);  // a whole number of the frame clock's steps
    const float fps = game().m_fps, avg = game().m_fpsAvg;
    EXPECT_FLOAT_EQ(fps, 32.0f);
    // A frame rate taken as 1 / delta would divide by zero here, so both readings have to keep
    // their last values.
    host.Frame(0.0f);
    EXPECT_FLOAT_EQ(game().m_fps, fps);
    EXPECT_FLOAT_EQ(game().m_fpsAvg, avg);
}

TEST_F(ControllerTest, PausedMenuFreezesEverythingWithoutOverlay) {
    ReachStageSelect();
    Game& g = game();
    // Gives the wallet a distance to count, so standing still is a result of the pause.
    g.m_coinsInterpolated = 500;
    host.AppPause(true);
    // Read after the pause call, so only the 30 frames that follow are measured.
    const float timer = g.m_timer, stateTimer = g.m_stateTimer, clock = host.world().time.FrameClock();
    host.Frames(30);
    EXPECT_FLOAT_EQ(g.m_timer, timer);
    EXPECT_FLOAT_EQ(g.m_stateTimer, stateTimer);
    EXPECT_FLOAT_EQ(host.world().time.FrameClock(), clock);
    EXPECT_EQ(g.m_coinsInterpolated, 500) << "the wallet stands still";
    EXPECT_FALSE(host.Shown("playingPaused"));
    host.AppPause(false);
    host.Frame();
    EXPECT_GT(g.m_timer, timer);
}

TEST_F(ControllerTest, RoundClockStandsStillOnGameOver) {
    ReachStageSelect();
    Game& g = game();
    g.m_totalPlayerPolygonCount = 1;
    g.SetGameState(GameState::GameOver);
    const float timer = g.m_timer;
    host.Frames(20);
    EXPECT_NEAR(g.m_timer, timer, 1e-5f);
    // The state clock keeps running while the round clock is held.
    EXPECT_GT(g.m_stateTimer, 0.3f);
}

TEST_F(ControllerTest, GameOverOffersTheGiftUntilTaken) {
    ReachStageSelect();
    Game& g = game();
    g.m_totalPlayerPolygonCount = 1;
    g.SetGameState(GameState::GameOver);
    host.Frame();
    EXPECT_TRUE(host.Shown("gameOverFreeGiftPrompt"));
    EXPECT_FALSE(host.Shown("gameOverColors"));
    // The flag is read while the state lasts, not just on entering it, so the next frame already
    // swaps the prompts.
    g.m_watchedVideo = true;
    host.Frame();
    EXPECT_TRUE(host.Shown("gameOverColors"));
}

TEST_F(ControllerTest, BeatColourHoldsForABeatAndFlickersOnEveryEighth) {
    ReachWelcome();
    Game& g = game();
    const Color a = g.BeatColor(3);
    host.Frame();
    EXPECT_EQ(g.BeatColor(3), a);
    EXPECT_NE(g.BeatColor(4), a);
    // Beats count from 0, so 7 is the eighth.
    const Color f1 = g.BeatColor(7);
    host.Frame();
    EXPECT_NE(g.BeatColor(7), f1) << "beat 7 draws from the tick-seeded generator";
    EXPECT_FLOAT_EQ(std::max({a.r, a.g, a.b}), 1.0f) << "fully saturated and bright";
}

#ifdef ZORBLENT_DEV_BUILD
TEST_F(ControllerTest, DeveloperCoinKeyAddsTenThousandThenEmpties) {
    ReachWelcome();
    host.Press("OnWelcomeCreditsPressed");
    Game& g = game();
    // The frame after the key is released lets the next call count as a new press.
    const auto press = [&] {
        host.KeyDown(Key::C);
        host.Frame();
        host.KeyUp(Key::C);
        host.Frame();
    };
    // Nine presses change nothing; the tenth adds the coins, and ten more set the wallet back to
    // 0.
    for (int i = 0; i < 9; ++i) press();
    EXPECT_EQ(g.m_coins, 0);
    press();
    EXPECT_EQ(g.m_coins, 10000);
    EXPECT_EQ(host.world().preferences.GetInt(keys::kCoins), 10000);
    for (int i = 0; i < 10; ++i) press();
    EXPECT_EQ(g.m_coins, 0);
}
#endif

}  // namespace
}  // namespace zorblent
