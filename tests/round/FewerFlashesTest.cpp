// Fewer flashes changes only what is drawn: a round played with it, from the same seed by the same
// player, has the same track, the same judging and the same end, bit for bit.
#include "replay/EndState.h"
#include "tests/round/RoundScenario.h"

namespace zorblent {
namespace {

class FewerFlashes : public RoundScenario {
protected:
    struct Played {
        RoundEndState end;
        std::vector<int> track;
        std::vector<Vec3> tumble;  // the field's angles, a second apart
    };

    // A round on the third stage (its shapes twist with the music and its colours cycle), played by
    // the autoplayer until it misses on purpose.
    Played Play(bool fewerFlashes) {
        Boot(3);
        SetProgress(100.0f);
        game().m_fewerFlashes = fewerFlashes;
        StartRound(Difficulty::Hard);
        Game& g = game();
        AutoplaySettings settings;
        settings.missAfterSeconds = 9.0f;
        Autoplay bot(settings);
        Played played;
        int frames = 0;
        Autoplayed(bot, [&] {
            if (++frames % 60 == 0) played.tumble.push_back(g.meshFilter->localEulerDegrees);
            return false;
        });
        EXPECT_EQ(g.m_gameState, GameState::PreGameOver);
        played.end = EndStateOf(g);
        played.track.assign(g.m_track.begin(), g.m_track.end());
        return played;
    }
};

TEST_F(FewerFlashes, TheRoundPlaysTheSameAndOnlyTheDrawingIsCalmer) {
    const Played normal = Play(false);
    const Played calm = Play(true);
    EXPECT_EQ(calm.track, normal.track);
    EXPECT_EQ(calm.end, normal.end);
    EXPECT_EQ(Digest(calm.end), Digest(normal.end));
    EXPECT_GT(normal.end.lastTime, 9.0f);

    ASSERT_GE(calm.tumble.size(), 2u);
    for (const Vec3& angles : calm.tumble) EXPECT_EQ(angles, calm.tumble.front()) << "the field stands still";
    EXPECT_NE(normal.tumble.front(), normal.tumble.back()) << "the field tumbles";
}

}  // namespace
}  // namespace zorblent
