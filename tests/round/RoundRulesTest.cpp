/*
 * Checks the rules of a round by writing the game's fields directly and then calling its judging,
 * ticking and round-ending methods one at a time, instead of playing whole frames through the
 * host. The tests set the round clock themselves: AtStep places it inside a track step, and
 * MissAndWait advances it by hand after a miss. Table-driven tests run their cases in turn on one
 * started game, so a case first puts back the fields, labels or saved keys it is about to check.
 * Times in steps rest on the fixture's 120 beats per minute, where a step lasts 0.125 s.
 */
#include <algorithm>
#include <string>

#include "game/progress/PreferenceKeys.h"
#include "tests/round/RoundFixture.h"

namespace zorblent {
namespace {

// The half step in AtStep keeps the clock away from a step's edges, where float rounding could
// pick the neighbour: step 100 gives 100.5 * 0.125 = 12.5625 s, well inside 12.5 to 12.625.
class RoundRules : public RoundFixture {
protected:
    // Puts the round clock in the middle of track step `index`, so that it is the current step.
    void AtStep(int index) { game().m_timer = (static_cast<float>(index) + 0.5f) * game().m_musicSixteenthTime; }

    // The recorded events pile up over the whole test, so a caller has to compare a count taken
    // before with one taken after.
    int EventCount(std::string_view name) {
        const auto& events = host.world().analytics.events;
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const RecordedEvent& e) { return e.name == name; }));
    }

    // One round frame's per-state step with nothing pressed.
    void TickPlayingFrame(float delta) {
        // The snapshot goes in first, so that whatever the tick reads from the game's clock agrees
        // with the delta it is passed.
        Feed(FrameInput{}, delta);
        game().TickPlaying(delta);
    }
};

TEST_F(RoundRules, AShapeMatchesWithinPointNineNineSidesUnrounded) {
    struct Case {
        float sides;
        int shape;
        bool matches;
    };
    // 4 - 3.01f comes out as exactly 0.99f, so that case fixes the limit as inclusive, while 3.009
    // and 4.991 lie just past it. 5.5 matches 6 at a distance of 0.5, and 4.99 still matches 4
    // although it would round to 5.
    const Case cases[] = {
        {4.0f, 4, true},  {4.99f, 4, true}, {3.01f, 4, true},   {4.991f, 4, false}, {3.009f, 4, false},
        {5.0f, 4, false}, {6.99f, 6, true}, {6.991f, 6, false}, {5.5f, 6, true},    {3.0f, 7, false},
    };
    for (const Case& c : cases) {
        Game& g = game();
        // Judging adds to these totals, and a miss leaves its flag up, so without the reset a case
        // would be measured together with the ones before it.
        g.m_totalPlayerPolygonDelta = 0.0f;
        g.m_totalPlayerPolygonCount = 0;
        g.m_roundMissedThisFrame = false;
        g.m_playerSides = c.sides;
        g.JudgeShape(40, c.shape);
        const float delta = std::fabs(c.sides - static_cast<float>(c.shape));
        EXPECT_EQ(g.m_roundMissedThisFrame, !c.matches) << c.sides << " against " << c.shape;
        EXPECT_EQ(g.m_totalPlayerPolygonCount, 1);
        // A miss counts as a judged shape too, but adds a flat 0.99 instead of its real distance:
        // 3 sides against 7 are 4 apart and still add 0.99.
        EXPECT_FLOAT_EQ(g.m_totalPlayerPolygonDelta, c.matches ? delta : 0.99f);
        EXPECT_EQ(g.m_lastTrackIndex, 40);
    }
}

TEST_F(RoundRules, TheTrackPassJudgesEachShapeOnceInTheFrameItsStepBegins) {
    // m_playerSides is not set before step 100, so the match there relies on the started game
    // holding a value within 0.99 of 4.
    Game& g = game();
    g.m_track[100] = 4;
    g.m_track[101] = 5;
    AtStep(99);
    g.TickRoundTrack(0.0f);
    EXPECT_EQ(g.m_totalPlayerPolygonCount, 0) << "a shape ahead is not judged";
    AtStep(100);
    g.TickRoundTrack(0.0f);
    // The second pass finds the clock still in step 100, already noted in m_lastTrackIndex, and
    // must not count the shape again.
    g.TickRoundTrack(0.0f);
    EXPECT_EQ(g.m_totalPlayerPolygonCount, 1);
    EXPECT_EQ(g.m_lastTrackIndex, 100);
    EXPECT_FALSE(g.m_roundMissedThisFrame);

    // Three sides against the 5 at step 101 are 2 apart, well over the limit.
    g.m_playerSides = 3.0f;
    AtStep(101);
    g.TickRoundTrack(0.0f);
    EXPECT_TRUE(g.m_roundMissedThisFrame);
    EXPECT_EQ(g.m_totalPlayerPolygonCount, 2);

    g.m_roundMissedThisFrame = false;
    // Step 102 holds a shape and has not been judged yet, so the state is what keeps the count at
    // 2.
    g.m_gameState = GameState::StageSelect;
    g.m_track[102] = 7;
    AtStep(102);
    g.TickRoundTrack(0.0f);
    EXPECT_EQ(g.m_totalPlayerPolygonCount, 2) << "menus judge nothing";
}

TEST_F(RoundRules, TheTrackIsARingThatContinuesWithItsFirstStep) {
    Game& g = game();
    g.m_track[3] = 4;
    // The last judged index is higher than the coming one, so this fails if a step is judged only
    // when its index has grown. The clock itself is not wrapped: step m_trackLength + 3 has to be
    // read as index 3.
    g.m_lastTrackIndex = 8191;
    AtStep(Game::m_trackLength + 3);
    g.TickRoundTrack(0.0f);
    EXPECT_EQ(g.m_lastTrackIndex, 3);
    EXPECT_EQ(g.m_totalPlayerPolygonCount, 1);
}

TEST_F(RoundRules, ALargerShapeThirtyTwoStepsAheadRaisesTheSideLimit) {
    Game& g = game();
    g.m_playerSidesMax = 5.0f;
    g.m_playerSides = 4.0f;
    // The shape sits at step 233: 33 steps ahead of step 200 and 32 ahead of step 201, so one step
    // of the clock crosses the limit of the look-ahead.
    g.m_track[200 + 33] = 6;
    AtStep(200);
    g.TickRoundTrack(0.0f);
    EXPECT_EQ(g.m_playerSidesMax, 5.0f) << "33 steps ahead is too far";
    AtStep(201);
    g.TickRoundTrack(0.0f);
    EXPECT_EQ(g.m_playerSidesMax, 6.0f);
    // Raising the limit also records when it happened and the sides the player had then, 4, not
    // the old limit of 5.
    EXPECT_EQ(g.m_forcePlayerMaxSidesTime, g.m_timer);
    EXPECT_EQ(g.m_forcePlayerMaxSidesStart, 4.0f);
    EXPECT_TRUE(g.IsPlayerForcedToMaxSides());
}

TEST_F(RoundRules, MatchedShapesPayOneUnitBeforeTheRecordAndTheFullRewardAfterIt) {
    struct Case {
        const char* name;
        Difficulty stage;
        int baseReward;
        float best;
        float timer;
        bool slowMotion;
        int expectedGain;
    };
    // The full gains fit base reward times the stage's place times two: 3 * 1 * 2 = 6 on Easy, 2 *
    // 2 * 2 = 8 on Medium, 5 * 3 * 2 = 30 on Hard and 6 * 5 * 2 = 60 on Ludicrous. Before the best
    // time the base reward and the stage drop out, leaving 1 * 2 = 2.
    const Case cases[] = {
        {"a stage never finished pays in full", Difficulty::Easy, 3, 0.0f, 5.0f, false, 6},
        {"the last stage multiplies by five", Difficulty::Ludicrous, 6, 0.0f, 5.0f, false, 60},
        {"before the best time one unit, doubled", Difficulty::Medium, 2, 30.0f, 10.0f, false, 2},
        {"at the best time the full reward", Difficulty::Medium, 2, 30.0f, 30.0f, false, 8},
        {"after the best time the full reward", Difficulty::Hard, 5, 30.0f, 31.0f, false, 30},
        {"slow motion earns nothing", Difficulty::Hard, 5, 0.0f, 31.0f, true, 0},
        {"a shape without reward pays nothing", Difficulty::Hard, 0, 0.0f, 31.0f, false, 0},
    };
    for (const Case& c : cases) {
        Game& g = game();
        g.m_coins = g.m_coinsTotal = g.m_coinsTotalGameplay = 10;
        g.m_difficulty = c.stage;
        g.m_bestTimeAtFrameStart = c.best;
        g.m_timer = c.timer;
        g.m_slowMotion = c.slowMotion;
        g.m_trackReward[50] = c.baseReward;
        // Hidden first, so that finding it active proves this case paid.
        g.playingCoinReward->SetActive(false);
        g.m_playerSides = 4.0f;
        g.JudgeShape(50, 4);
        EXPECT_EQ(g.m_coins, 10 + c.expectedGain) << c.name;
        EXPECT_EQ(g.m_coinsTotal, 10 + c.expectedGain) << c.name;
        EXPECT_EQ(g.m_coinsTotalGameplay, 10 + c.expectedGain) << c.name;
        EXPECT_EQ(g.playingCoinReward->ActiveSelf(), c.expectedGain > 0) << c.name;
        // Without a payment the label and the saved coins may still date from an earlier case, so
        // they are not compared.
        if (c.expectedGain == 0) continue;
        EXPECT_EQ(g.playingCoinRewardText->text->text, "+" + std::to_string(c.expectedGain)) << c.name;
        EXPECT_EQ(g.playingCoinRewardText->text->color, Color::White());
        // The new totals must be in the store as soon as JudgeShape returns, without waiting for
        // the round to end.
        EXPECT_EQ(host.world().preferences.GetInt(keys::kCoins), g.m_coins) << c.name;
        EXPECT_EQ(host.world().preferences.GetInt(keys::kCoinsTotalGameplay), g.m_coinsTotalGameplay) << c.name;
    }
}

TEST_F(RoundRules, TheNextStageIsAnnouncedAtFiftyNineNinetyNineUnlessItsRecordReachesThat) {
    struct Case {
        const char* name;
        Difficulty stage;
        float best;
        float timer;
        bool announced;
    };
    // The threshold counts on both sides: a clock at 59.99 s announces, and a record at or above
    // it silences the announcement. The 59.98 s case also needs the ticks to leave m_timer alone,
    // since one added frame of 1/60 s would carry it past 59.99.
    const Case cases[] = {
        {"a record of 59.98 s leaves it to announce", Difficulty::Easy, 59.98f, 59.99f, true},
        {"a record of 59.995 s has unlocked it already", Difficulty::Easy, 59.995f, 59.99f, false},
        {"not before 59.99 s", Difficulty::Medium, 0.0f, 59.98f, false},
        {"the last stage has nothing to unlock", Difficulty::Ludicrous, 0.0f, 70.0f, false},
    };
    for (const Case& c : cases) {
        Game& g = game();
        g.m_difficulty = c.stage;
        g.m_bestTime[static_cast<std::size_t>(c.stage)] = c.best;
        g.m_bestTimeAtFrameStart = c.best;
        g.m_unlockedNewLevelLastRound = false;
        g.playingNewUnlock->SetActive(false);
        g.m_timer = c.timer;
        const int before = EventCount("unlockedNextStage");
        TickPlayingFrame(1.0f / 60.0f);
        // The second tick has the same clock and still meets the condition, so a repeated
        // announcement would show up as a second event.
        TickPlayingFrame(1.0f / 60.0f);
        EXPECT_EQ(g.m_unlockedNewLevelLastRound, c.announced) << c.name;
        EXPECT_EQ(g.playingNewUnlock->ActiveSelf(), c.announced) << c.name;
        EXPECT_EQ(EventCount("unlockedNextStage") - before, c.announced ? 1 : 0) << c.name << ": once per round";
    }
}

TEST_F(RoundRules, TheRecordIsAnnouncedOnceATenthPastTheBestTime) {
    Game& g = game();
    g.m_difficulty = Difficulty::Medium;
    g.m_bestTimeAtFrameStart = 20.0f;
    g.playingBest->SetActive(true);
    g.playingNewRecord->SetActive(false);
    g.m_timer = 10.0f;
    TickPlayingFrame(1.0f / 60.0f);
    // The bar shows the share of the best time already played: 10 s of 20 s is 0.5.
    EXPECT_FLOAT_EQ(g.playingBestTimerProgress->localScale.x, 0.5f);
    // Exactly a tenth past the record is not enough; the announcement comes at 20.11 s.
    g.m_timer = 20.1f;
    TickPlayingFrame(1.0f / 60.0f);
    EXPECT_FALSE(g.playingNewRecord->ActiveSelf());
    g.m_timer = 20.11f;
    TickPlayingFrame(1.0f / 60.0f);
    EXPECT_TRUE(g.playingNewRecord->ActiveSelf());
    EXPECT_FALSE(g.playingBest->ActiveSelf());
    EXPECT_TRUE(g.m_playingNewRecordShownThisRound);
    // Hidden by hand while the clock still qualifies, so a second announcement would make it
    // visible again.
    g.playingNewRecord->SetActive(false);
    TickPlayingFrame(1.0f / 60.0f);
    EXPECT_FALSE(g.playingNewRecord->ActiveSelf()) << "once per round";
}

TEST_F(RoundRules, TheHoldTipShowsInTheThirdStagesLongHoldsUntilTheyAreMastered) {
    struct Case {
        const char* name;
        Difficulty stage;
        int attempts;
        float bestSteps;
        float timerSteps;
        bool shown;
    };
    // Times are in track steps: 28 steps are 3.5 s. A best of 55 steps still shows the tip and one
    // of 56, or 7 s, ends it.
    const Case cases[] = {
        {"in the first stretch", Difficulty::Hard, 2, 0, 28, true},
        {"in the second stretch", Difficulty::Hard, 3, 55, 41, true},
        {"not on the first attempt", Difficulty::Hard, 1, 0, 28, false},
        {"not once the stretches are mastered", Difficulty::Hard, 2, 56, 28, false},
        {"not at the edge of a stretch", Difficulty::Hard, 2, 0, 32, false},
        {"not between the stretches", Difficulty::Hard, 2, 0, 36, false},
        {"not on other stages", Difficulty::Insane, 2, 0, 28, false},
    };
    for (const Case& c : cases) {
        Game& g = game();
        g.m_difficulty = c.stage;
        g.m_attempts[static_cast<std::size_t>(c.stage)] = c.attempts;
        g.m_bestTime[static_cast<std::size_t>(c.stage)] = c.bestSteps * g.m_musicSixteenthTime;
        g.m_timer = c.timerSteps * g.m_musicSixteenthTime;
        // Starts as the opposite of the expected result, so the tick has to change it in either
        // direction.
        g.playingHoldTip->SetActive(!c.shown);
        TickPlayingFrame(0.0f);
        EXPECT_EQ(g.playingHoldTip->ActiveSelf(), c.shown) << c.name;
    }
}

class RoundEnd : public RoundRules {
protected:
    // A miss at `missTime`, then the beat of PreGameOver with frames of `delta`.
    GameState MissAndWait(Difficulty stage, float missTime, float delta) {
        Game& g = game();
        g.m_gameState = GameState::Playing;
        g.m_difficulty = stage;
        // Copied from the stored record, so a test must set m_bestTime before calling this helper.
        g.m_bestTimeAtFrameStart = g.m_bestTime[static_cast<std::size_t>(stage)];
        g.m_timer = missTime;
        g.m_roundMissedThisFrame = true;
        Feed(FrameInput{}, delta);
        g.EndRound();
        EXPECT_FALSE(g.m_roundMissedThisFrame);
        EXPECT_EQ(g.m_gameState, GameState::PreGameOver);
        g.m_stateTimer = 0.0f;
        // The bound of 200 frames, 3.2 s at 0.016, turns a wait that never ends into a returned
        // PreGameOver for the caller to reject, not a hang.
        for (int frame = 0; frame < 200 && g.m_gameState == GameState::PreGameOver; ++frame) {
            Feed(FrameInput{}, delta);
            g.m_stateTimer += delta;
            // The clock runs on during the wait, so a result read from it afterwards would be
            // later than the miss.
            g.m_timer += delta;
            g.TickPreGameOver();
        }
        return g.m_gameState;
    }
};

TEST_F(RoundEnd, TwoMinutesOnTheLastStageShowTheCongratulationsOnce) {
    struct Case {
        const char* name;
        Difficulty stage;
        float missTime;
        int shownBefore;
        GameState expected;
    };
    // The two minutes are measured one frame before the miss: 120.03 - 0.016 = 120.014 qualifies,
    // 120.01 - 0.016 = 119.994 does not.
    const Case cases[] = {
        {"a miss at 120.03 s", Difficulty::Ludicrous, 120.03f, 0, GameState::Congratulations},
        {"a miss at 120.01 s leaves 119.994 s", Difficulty::Ludicrous, 120.01f, 0, GameState::GameOver},
        {"the second time", Difficulty::Ludicrous, 130.0f, 1, GameState::GameOver},
        {"another stage", Difficulty::Insane, 130.0f, 0, GameState::GameOver},
    };
    for (const Case& c : cases) {
        Game& g = game();
        g.m_shownCongratulations = c.shownBefore;
        host.world().preferences.DeleteKey(keys::kCompletedGame);
        EXPECT_EQ(MissAndWait(c.stage, c.missTime, 0.016f), c.expected) << c.name;
        const bool congratulated = c.expected == GameState::Congratulations;
        // The mark stays at 1 if it was already set, while the saved key below is written just in
        // the round that congratulates.
        EXPECT_EQ(g.m_shownCongratulations, congratulated || c.shownBefore == 1 ? 1 : 0) << c.name;
        EXPECT_EQ(host.world().preferences.HasKey(keys::kCompletedGame), congratulated) << c.name;
    }
}

TEST_F(RoundEnd, OnlyARoundLongerThanTheBestTimeIsARecord) {
    struct Case {
        float best;
        float missTime;
        bool record;
    };
    for (const Case& c :
         {Case{30.0f, 30.0f, false}, Case{30.0f, 30.5f, true}, Case{0.0f, 2.0f, true}, Case{30.0f, 12.0f, false}}) {
        Game& g = game();
        g.m_bestTime[2] = c.best;
        // Removed so that finding the key afterwards means this case wrote it; a tie at 30 s must
        // leave it absent.
        host.world().preferences.DeleteKey(IndexedKey(keys::kBestTime, 2));
        MissAndWait(Difficulty::Hard, c.missTime, 0.016f);
        // The round's time is the clock at the miss, kept whether or not it is a record and
        // untouched by the wait that follows.
        EXPECT_EQ(g.m_lastTime, c.missTime);
        EXPECT_EQ(g.m_bestTime[2], c.record ? c.missTime : c.best) << c.missTime;
        EXPECT_EQ(host.world().preferences.HasKey(IndexedKey(keys::kBestTime, 2)), c.record) << c.missTime;
        if (c.record) {
            EXPECT_EQ(host.world().preferences.GetFloat(IndexedKey(keys::kBestTime, 2)), c.missTime);
        }
    }
}

// The cue is the first phrase boundary at or after the music's position, plus one phrase: 13 goes
// to 16 and then 24, 16 is itself a boundary and gives 24, 0.5 gives 8 + 8 = 16. From 53 it would
// be 56 + 8 = 64, past the 60 s clip, so the cue is the start, not the remainder of 4.
TEST_F(RoundEnd, TheMusicIsCuedAtAPhraseBoundaryPastTheMiss) {
    struct Case {
        float position;
        float expectedSeek;
    };
    // Static, so the game never holds the address of something that goes before it.
    static ScriptedClip clip;
    clip.length = 60.0f;
    static ScriptedSource music(&clip);
    game().m_musicCurrent = &music;
    // At 120 beats per minute a phrase of 64 steps lasts 8 s.
    for (const Case& c : {Case{13.0f, 24.0f}, Case{16.0f, 24.0f}, Case{0.5f, 16.0f}, Case{53.0f, 0.0f}}) {
        // Ending a round stops the source, moves it and restores its pitch, so each case sets all
        // three again.
        music.playing = true;
        music.time = c.position;
        music.pitch = 0.5f;
        // The round clock is 20 s in each case, so the differing cues can come only from the
        // music's own position.
        MissAndWait(Difficulty::Easy, 20.0f, 0.016f);
        EXPECT_FALSE(music.playing);
        EXPECT_EQ(music.pitch, 1.0f);
        EXPECT_EQ(music.time, c.expectedSeek) << c.position;
        // The game keeps the cue as well as moving the source to it, and the two must agree for
        // the next round's clock to match the music.
        EXPECT_EQ(game().m_musicCurrentStartSeekTime, c.expectedSeek) << c.position;
    }
    // The host is a fixture member and outlives the test body, so the scripted source is detached
    // before teardown.
    game().m_musicCurrent = nullptr;
}

}  // namespace
}  // namespace zorblent
