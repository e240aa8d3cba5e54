// The autoplayer as zorblent-sim's scripts use it: switched by "autoplay" lines, deciding before
// every scripted frame, and the round's figures read back with queries.
#include <gtest/gtest.h>

#include <sstream>

#include "devtools/Autoplay.h"
#include "hosts/headless/JsonLine.h"
#include "hosts/headless/ScriptRunner.h"

namespace zorblent {
namespace {

// Runs text scripts through a ScriptRunner that has the bot attached before the first line. Each
// test puts this walk to the third stage in front of its own "autoplay" lines. The runner keeps
// its game from one RunText call to the next, so later queries see the round an earlier script
// played, while the printed output piles up and only its last line is read.
constexpr std::string_view kToTheThirdStage =
    "pref float BestTime0 100\n"
    "pref float BestTime1 100\n"
    "pref float BestTime2 100\n"
    "pref int TipCounter 7\n"
    "start\n"
    "until state == Welcome\n"
    "wait 0.3\n"
    "press OnWelcomeStartPromptPressed\n"
    "advance 2\n"
    "press OnStageSelectRightPressed\n"
    "press OnStageSelectRightPressed\n"
    "wait 0.3\n"
    "press OnStageSelectStartPromptPressed\n"
    "expect state == Playing\n";

class AutoplayScript : public ::testing::Test {
protected:
    void SetUp() { runner.SetAutoplay(&bot); }

    // The JSON of the last line printed.
    Json LastLine() {
        // The stream holds everything printed so far, so the newest non-empty line is the answer
        // to the latest query. Call this only after a script that prints, or there is nothing to
        // parse.
        std::istringstream lines(out.str());
        std::string line, last;
        while (std::getline(lines, line))
            if (!line.empty()) last = line;
        return Json::parse(last);
    }

    std::ostringstream out, err;
    ScriptRunner runner{{}, out, err};
    AutoplayBot bot;
};

TEST_F(AutoplayScript, PlaysARoundAndMissesWhenTheScriptSays) {
    ASSERT_TRUE(runner.RunText(std::string(kToTheThirdStage) + "autoplay miss-after 20\n"
                                                               "until state == GameOver\n"
                                                               "field m_lastTime m_totalPlayerPolygonCount m_coins\n",
                               "test.sim"))
        << err.str();
    const Json figures = LastLine();
    EXPECT_GE(figures["m_lastTime"].get<float>(), 20.0f);
    // The bot misses the first shape that begins at or after the chosen time, not at that very
    // moment, hence a window of 20 to 25 seconds.
    EXPECT_LT(figures["m_lastTime"].get<float>(), 25.0f);
    EXPECT_GT(figures["m_totalPlayerPolygonCount"].get<int>(), 20);
    // A finding is a stretch no input can match; with none, the miss was the one the script asked
    // for.
    EXPECT_TRUE(bot.Player().Findings().empty());

    ASSERT_TRUE(runner.RunText("mesh\n", "test.sim")) << err.str();
    EXPECT_GT(LastLine()["mesh"]["vertices"].get<int>(), 0);

    ASSERT_TRUE(runner.RunText("round\n", "test.sim")) << err.str();
    const Json round = LastLine()["round"];
    EXPECT_EQ(round["stage"], "Hard");
    // The "round" query must agree with the raw fields printed earlier, as no new round has begun
    // between the two.
    EXPECT_FLOAT_EQ(round["time"].get<float>(), figures["m_lastTime"].get<float>());
    EXPECT_EQ(round["shapesJudged"], figures["m_totalPlayerPolygonCount"]);
    EXPECT_EQ(round["coins"], figures["m_coins"]);
    EXPECT_GE(round["accuracy"].get<int>(), 0);
    EXPECT_LE(round["accuracy"].get<int>(), 100);
}

TEST_F(AutoplayScript, LetsGoWhenSwitchedOff) {
    ASSERT_TRUE(runner.RunText(std::string(kToTheThirdStage) + "autoplay on\n"
                                                               "advance 1800\n"
                                                               "expect state == Playing\n"
                                                               "autoplay off\n"
                                                               "until state == PreGameOver\n"
                                                               "field m_lastTime\n",
                               "test.sim"))
        << err.str();
    // 1800 frames at 60 a second are 30 seconds played by the bot, so a miss that comes only after
    // "autoplay off" leaves a last time above 30. The touch count then shows that the bot's finger
    // was lifted and not left held down.
    EXPECT_GT(LastLine()["m_lastTime"].get<float>(), 30.0f);
    EXPECT_EQ(runner.Host()->game().m_platform.time.Input().touchCount, 0);
}

// Frames far shorter than any display makes (a script's or an edited recording's) leave the bot's
// plan defined: it is held to its longest, not left to an infinite frame count.
TEST_F(AutoplayScript, PlansThroughVanishinglyShortFrames) {
    // The second figure of "advance" is the frame length. As a float, 1e-45 becomes the smallest
    // value above zero, and 0.1 seconds divided by it is about 7e43, past the largest float, so a
    // frame count taken from it would be infinite. The 60 ordinary frames afterwards show that the
    // bot still plays on.
    ASSERT_TRUE(runner.RunText(std::string(kToTheThirdStage) + "autoplay on\n"
                                                               "advance 3 1e-45\n"
                                                               "advance 3 0\n"
                                                               "advance 60\n"
                                                               "expect state == Playing\n",
                               "test.sim"))
        << err.str();
}

}  // namespace
}  // namespace zorblent
