// The parts not built yet do nothing, and a development build says so each time one would have
// acted, so a silent button is never mistaken for a working one; a release build logs nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/controller/ControllerFixture.h"

namespace zorblent {
namespace {

constexpr std::string_view kPrefix = "Not built yet: ";

std::vector<std::string> NotBuiltLines(const std::vector<std::string>& log) {
    std::vector<std::string> lines;
    std::copy_if(log.begin(), log.end(), std::back_inserter(lines),
                 [](const std::string& line) { return line.starts_with(kPrefix); });
    return lines;
}

TEST_F(ControllerTest, StartingSaysWhichPartsAreNotBuilt) {
    ReachWelcome();
    const std::vector<std::string> lines = NotBuiltLines(host.world().app.logLines);
    const auto logged = [&](std::string_view part) {
        return std::find(lines.begin(), lines.end(), std::string(kPrefix) + std::string(part)) != lines.end();
    };
    EXPECT_EQ(logged("the scene's motion behaviours (read, not run)"), kDevelopmentBuild);
    if (!kDevelopmentBuild) {
        EXPECT_TRUE(lines.empty());
    }
}

TEST_F(ControllerTest, UnbuiltHandlersSayNotBuiltOnTheirScreenAndOnlyThere) {
    ReachStageSelect();
    Game& g = game();
    g.m_signedInStatus = SignedInStatus::SignedIn;
    host.world().gameServices.authenticated = true;
    g.m_reviewNaggedThisSession = true;
    struct Row {
        GameState state;
        const char* handler;
        std::string_view part;  // empty: nothing may be logged
    };
    const Row rows[] = {
        {GameState::Credits, "OnCreditsGameBy", "credits link to the maker's social-media page"},
        {GameState::Credits, "OnCreditsWebsite", "credits link to the maker's website"},
        {GameState::Welcome, "OnCreditsWebsite", ""},
        {GameState::GameOver, "OnGameOverSharePressed", "share sheet (game-over screenshot)"},
        {GameState::StageSelect, "OnStageSelectSharePressed", "share sheet (stage-select screenshot)"},
        {GameState::ReviewPrompt, "OnReviewYes", "store page for a review"},
        {GameState::StageSelect, "OnReviewYes", ""},
        {GameState::Welcome, "OnWelcomeAchievementsPressed", "achievements screen"},
        {GameState::StageSelect, "OnStageSelectLeaderboardPressed", "leaderboard screen"},
    };
    for (const Row& row : rows) {
        g.SetGameState(row.state);
        g.m_stateTimer = 0.6f;
        const std::size_t before = NotBuiltLines(host.world().app.logLines).size();
        ASSERT_TRUE(host.Press(row.handler)) << row.handler;
        const std::vector<std::string> lines = NotBuiltLines(host.world().app.logLines);
        if (kDevelopmentBuild && !row.part.empty()) {
            ASSERT_EQ(lines.size(), before + 1) << row.handler;
            EXPECT_EQ(lines.back(), std::string(kPrefix) + std::string(row.part)) << row.handler;
        } else {
            EXPECT_EQ(lines.size(), before) << row.handler << " on " << GameStateName(row.state);
        }
    }
}

}  // namespace
}  // namespace zorblent
