/*
 * Checks the mesh and camera that the game computes for a frame, by reading them back from its own
 * fields instead of from a picture. The tests set state, stage and timers by hand, call the
 * drawing or camera methods directly, and compare the results with formulas written out here. Mesh
 * tests begin with BeginUpdateMesh, so vertex indices count from the first shape drawn after it.
 * Timings rest on 120 bpm: a beat is 0.5 s, a measure 2 s.
 */
#include <cmath>
#include <numbers>

#include "tests/round/RoundFixture.h"

namespace zorblent {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class SceneDrawing : public RoundFixture {
protected:
    // Distance from the centre axis, leaving out z. The index must belong to a vertex drawn since
    // BeginUpdateMesh, or the value says nothing about the current mesh.
    float Radius(int vertex) const {
        const Vec3 v = game().m_meshVertices[static_cast<std::size_t>(vertex)];
        return std::hypot(v.x, v.y);
    }
    // Radians between -pi and pi, so an expected angle has to lie in that range.
    float Angle(int vertex) const {
        const Vec3 v = game().m_meshVertices[static_cast<std::size_t>(vertex)];
        return std::atan2(v.y, v.x);
    }
    Color ColorOf(int vertex) const { return game().m_meshColors[static_cast<std::size_t>(vertex)]; }
    Game& game() const { return const_cast<HeadlessHost&>(host).game(); }

    // Draws one square `slot` steps ahead with the track position's fraction `fraction`.
    int DrawSquare(GameState state, Difficulty stage, int slot, float fraction) {
        Game& g = game();
        g.m_gameState = state;
        g.m_difficulty = stage;
        g.BeginUpdateMesh();
        // The whole part of the position is the same for every call; slot 3 with a fraction of 0.5
        // is therefore 2.5 steps ahead.
        g.DrawTrackShape(slot, 100, 4, static_cast<float>(Game::m_trackLength) + 50.0f + fraction);
        return g.m_numMeshVertices;
    }
};

TEST_F(SceneDrawing, ShapesVanishAtThePlayersRimInARoundAndShrinkIntoTheCentreInMenus) {
    struct Case {
        const char* name;
        GameState state;
        Difficulty stage;
        int slot;
        float fraction;
        float expectedRadius;  // 0: nothing drawn
    };
    // In a round the radius is (slot - fraction - 1)^0.9 + 1, so slot 101 at 0.5 gives 99.5^0.9 +
    // 1. Slot 2 at 0 would give exactly 2, the radius of the player's rim, where the shape is
    // gone. Menus use slot - fraction: 2 - 0.5 = 1.5.
    const float far = std::pow(99.5f, 0.9f) + 1.0f;
    const Case cases[] = {
        {"the current step reaches the rim", GameState::Playing, Difficulty::Easy, 2, 0.0f, 0.0f},
        {"just before the rim", GameState::Playing, Difficulty::Easy, 3, 0.5f, std::pow(1.5f, 0.9f) + 1.0f},
        {"far away", GameState::GameOver, Difficulty::Medium, 101, 0.5f, far},
        {"steeper on the last stage", GameState::Tutorial, Difficulty::Ludicrous, 101, 0.5f,
         std::pow(99.5f, 0.825f) + 1.0f},
        {"inside the rim in a menu", GameState::StageSelect, Difficulty::Easy, 2, 0.5f, 1.5f},
        {"at the centre in a menu", GameState::ColorsShop, Difficulty::Easy, 0, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        const int vertices = DrawSquare(c.state, c.stage, c.slot, c.fraction);
        // Zero is a marker rather than a radius: without vertices, Radius(0) has nothing to
        // measure.
        if (c.expectedRadius == 0.0f) {
            EXPECT_EQ(vertices, 0) << c.name;
            continue;
        }
        ASSERT_EQ(vertices, 4) << c.name;
        EXPECT_NEAR(Radius(0), c.expectedRadius, 1e-3f * c.expectedRadius) << c.name;
    }
}

TEST_F(SceneDrawing, FarShapesSwirlFromTheThirdStageOnButNeverAtTheRim) {
    Game& g = game();
    g.m_timer = 0.5f;  // a quarter of the swing's period at 120 bpm: sin = 0.707
    const float swing = std::sin(kPi * 0.5f / g.m_musicMeasureTime);
    for (Difficulty stage : {Difficulty::Easy, Difficulty::Medium}) {
        DrawSquare(GameState::Playing, stage, 60, 0.0f);
        EXPECT_NEAR(Angle(0), 0.0f, 1e-6f);
    }
    DrawSquare(GameState::Playing, Difficulty::Hard, 20, 0.0f);
    // The twist grows with the distance beyond the rim: 20 - 2 = 18 steps give about 182 * 0.707 *
    // 0.005 = 0.64 radians.
    EXPECT_NEAR(Angle(0), std::pow(18.0f, 1.8f) * swing * 0.005f, 1e-4f);
    DrawSquare(GameState::Playing, Difficulty::Insane, 3, 0.999f);
    EXPECT_NEAR(Angle(0), 0.0f, 1e-4f);
}

TEST_F(SceneDrawing, ThePlayerIsAWhiteRimAroundABlackBodyWithRingAndCoreOnTop) {
    Game& g = game();
    g.m_timer = 10.0f;
    g.m_playerSides = 5.0f;
    g.m_forcePlayerMaxSidesTime = 9.0f;          // being widened
    g.m_lastPlayerPolygonTime = 10.0f - 0.125f;  // matched a quarter beat ago
    g.m_lastPlayerPolygonDelta = 0.33f;
    g.BeginUpdateMesh();
    g.DrawPlayer();
    // Four pentagons in drawing order, starting at vertices 0, 5, 10 and 15.
    ASSERT_EQ(g.m_numMeshVertices, 20);
    EXPECT_FLOAT_EQ(Radius(0), 2.0f);
    EXPECT_EQ(ColorOf(0), Color::White());
    EXPECT_FLOAT_EQ(Radius(5), 1.75f);
    EXPECT_EQ(ColorOf(5), Color::Black());
    EXPECT_FLOAT_EQ(Radius(10), 1.5f);
    EXPECT_EQ(ColorOf(10), g.BeatColor(20));
    // The core shrinks as the delta nears 0.99: 0.33 leaves two thirds of 1.5, a radius of 1.
    EXPECT_FLOAT_EQ(Radius(15), 1.5f * (0.99f - 0.33f) / 0.99f);
    EXPECT_NEAR(ColorOf(15).r, 0.75f, 1e-5f) << "a quarter of the way to black";

    g.m_forcePlayerMaxSidesTime = -1.0f;
    g.m_lastPlayerPolygonDelta = 0.99f;  // a barely passing match shows no core
    g.BeginUpdateMesh();
    g.DrawPlayer();
    // Rim and body remain: the ring went with its timer, and the core's radius is 0.
    EXPECT_EQ(g.m_numMeshVertices, 10);
}

TEST_F(SceneDrawing, AfterAMissTheScreenFlashesWhiteAndThePlayerSpins) {
    Game& g = game();
    g.m_gameState = GameState::PreGameOver;
    g.m_playerSides = 4.0f;
    Feed(FrameInput{}, 0.02f);
    g.m_flashTimer = host.world().time.FrameClock();
    g.m_stateTimer = 0.25f;
    g.BeginUpdateMesh();
    g.DrawPlayer();
    g.DrawFlash();
    // Rim, body and flash take four vertices each, so the flash starts at 8.
    ASSERT_EQ(g.m_numMeshVertices, 12);
    EXPECT_NEAR(Angle(0), kPi * 0.25f, 1e-5f) << "half a turn per second";
    EXPECT_FLOAT_EQ(Radius(8), 100.0f);
    EXPECT_EQ(ColorOf(8), Color::White());
    Feed(FrameInput{}, 0.07f);
    g.BeginUpdateMesh();
    g.DrawFlash();
    EXPECT_EQ(g.m_numMeshVertices, 0) << "the flash lasts 0.06666 s";
}

TEST_F(SceneDrawing, TheCameraSitsLowInARoundAndTheTutorialHoldsTheSceneStill) {
    Game& g = game();
    g.m_timer = 0.25f;  // half a beat: the sawtooth is half way, the sway at its middle
    const float z = -9.5f + 0.5f * -0.5f + std::sin(kPi) * 0.25f;
    struct Case {
        GameState state;
        float y;
    };
    for (const Case& c : {Case{GameState::Playing, 0.0f}, Case{GameState::CoinReward, 0.0f},
                          Case{GameState::StageSelect, 1.6f}, Case{GameState::Welcome, 1.6f}}) {
        g.m_gameState = c.state;
        g.UpdateCameraAndTumble();
        EXPECT_FLOAT_EQ(g.mainCameraComponent->position.y, c.y);
        EXPECT_FLOAT_EQ(g.mainCameraComponent->position.z, z);
    }

    g.m_gameState = GameState::Tutorial;
    g.m_meshRoll = 30.0f;
    g.UpdateCameraAndTumble();
    EXPECT_EQ(g.m_meshRoll, 0.0f);
    EXPECT_EQ(g.meshFilter->localEulerDegrees, (Vec3{15.0f, 0.0f, 180.0f}));
}

TEST_F(SceneDrawing, TheSceneSpinsAQuarterTurnPerMeasureAndReversesEveryTwoMeasures) {
    Game& g = game();
    g.m_gameState = GameState::Playing;
    g.m_meshRoll = 0.0f;
    Feed(FrameInput{}, 0.5f);
    g.m_timer = 1.0f;
    g.UpdateCameraAndTumble();
    // 90 degrees in 2 s is 45 per second, times a frame of 0.5 s.
    EXPECT_FLOAT_EQ(g.m_meshRoll, 22.5f);
    g.m_timer = 4.5f;  // the third measure turns the other way
    // No frame is fed in between, so the same 0.5 s takes the 22.5 degrees back.
    g.UpdateCameraAndTumble();
    EXPECT_FLOAT_EQ(g.m_meshRoll, 0.0f);
}

TEST_F(SceneDrawing, OnTheGameOverScreenTheCameraEasesTowardsItsPlace) {
    Game& g = game();
    g.m_gameState = GameState::GameOver;
    g.m_timer = 0.0f;
    g.mainCameraComponent->position = {0.0f, 0.0f, -9.5f};
    Feed(FrameInput{}, 1.0f / 32.0f);  // half the way per frame
    g.UpdateCameraAndTumble();
    // Half way from 0 to 1.6, and below from -9.5 to -5, which is the goal with the timer at 0.
    EXPECT_FLOAT_EQ(g.mainCameraComponent->position.y, 0.8f);
    EXPECT_FLOAT_EQ(g.mainCameraComponent->position.z, -7.25f);
}

}  // namespace
}  // namespace zorblent
