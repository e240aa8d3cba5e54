// The stage select offers to watch the shown stage's best round when the host keeps its replay
// and the stage, open, has a best time; the press asks the host to watch that stage's.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/controller/ControllerFixture.h"

namespace zorblent {
namespace {

class FakeShelf final : public ReplayShelf {
public:
    bool HasBestRound(int stage) override { return kept.count(stage) != 0; }
    void WatchBestRound(int stage) override { asked.push_back(stage); }
    std::set<int> kept;
    std::vector<int> asked;
};

struct Offer {
    const char* what;
    bool shelf;
    std::set<int> kept;
    float bestTime;  // of the first stage
    Difficulty shown;
    bool offered;
};

const Offer kOffers[] = {
    {"a host that keeps no replays", false, {}, 12.0f, Difficulty::Easy, false},
    {"no replay of the stage", true, {1}, 12.0f, Difficulty::Easy, false},
    {"a replay but no best time (a reset progress)", true, {0}, 0.0f, Difficulty::Easy, false},
    {"a replay and a best time", true, {0}, 12.0f, Difficulty::Easy, true},
    {"a locked stage's replay", true, {0, 1}, 12.0f, Difficulty::Medium, false},
};

TEST_F(ControllerTest, TheStageSelectOffersTheBestRoundTheHostKeeps) {
    ReachStageSelect();
    for (const Offer& o : kOffers) {
        SCOPED_TRACE(o.what);
        FakeShelf shelf;
        shelf.kept = o.kept;
        game().m_platform.replays = o.shelf ? &shelf : nullptr;
        game().m_bestTime.fill(0.0f);
        game().m_bestTime[0] = o.bestTime;
        game().m_bestTime[1] = o.bestTime;
        game().SetDifficulty(o.shown);
        EXPECT_EQ(game().stageSelectWatch->ActiveSelf(), o.offered);
        host.Press("OnStageSelectWatchPressed");
        EXPECT_EQ(shelf.asked, o.offered ? std::vector<int>{static_cast<int>(o.shown)} : std::vector<int>{});
        EXPECT_EQ(game().m_gameState, GameState::StageSelect) << "the game itself stays where it is";
        game().m_platform.replays = nullptr;
    }
}

}  // namespace
}  // namespace zorblent
