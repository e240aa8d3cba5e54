// The checker a score server runs on every report, fed real replays of autoplayed rounds and
// edited copies of them: each edit a cheat or a damage would make must be refused, with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/FrameClockGrid.h"
#include "replay/ReplayCheck.h"
#include "tests/support/RealRound.h"
#include "tests/support/ShippedReplayAssets.h"

namespace zorblent {
namespace {

// Seconds until the autoplayer misses on purpose. The miss may land a little later, so the time
// reached is checked as at least this. The round must stay long enough to hold frame 300, which
// one of the edits below removes.
constexpr float kMissAfter = 12.0f;

// The round is played on the first call and kept for the rest of the process, so the many tests
// that need it don't each play it again. They share this one recording, so a test that edits it
// must work on a copy.
const Recorded& PlainRound() {
    static const Recorded r = RealRound().Play(Difficulty::Hard, kMissAfter);
    return r;
}
const Recorded& SlowMotionRound() {
    static const Recorded r = RealRound().Play(Difficulty::Hard, kMissAfter, true);
    return r;
}

// The wall times leave one second more than the round claims: a claim of 12.5 s starts at 1000 and
// is reported at 1013.5. The edit that halves the passed time moves the report to 1006.25, too
// early for the same claim. The coins held are not filled in here; the slow motion test sets them
// itself.
ReplayReport HonestReport(const Recorded& r) {
    ReplayReport report;
    report.stage = static_cast<int>(Difficulty::Hard);
    report.time = r.end.lastTime;
    report.roundStartWall = 1000.0;
    report.reportWall = 1000.0 + static_cast<double>(r.end.lastTime) + 1.0;
    return report;
}

TEST(ReplayCheck, AcceptsAnHonestReportOfARealRound) {
    const Recorded& r = PlainRound();
    ASSERT_FALSE(r.file.empty());
    const ReplayVerdict verdict = CheckReplay(r.file, HonestReport(r), ShippedReplayAssets());
    EXPECT_TRUE(verdict.accepted) << verdict.reason;
    EXPECT_TRUE(verdict.endedInMiss);
    EXPECT_GE(verdict.timeReached, kMissAfter);
    EXPECT_EQ(verdict.end, r.end);
    EXPECT_EQ(verdict.digest, Digest(r.end));
}

// The refusal tests below decode, edit and encode again. Only because that trip changes nothing by
// itself can a refusal there be put down to the edit.
TEST(ReplayCheck, ReencodingADecodedReplayGivesTheSameFile) {
    const Recorded& r = PlainRound();
    EXPECT_EQ(EncodeRoundReplay(Decoded(r.file)), r.file);
}

// One row of the table below. The edit changes the decoded replay, the report or both in place,
// and the first field also becomes the test's name.
struct Refusal {
    const char* what;
    std::function<void(RoundReplay&, ReplayReport&)> edit;
    const char* reason;  // a part of the reason given
};

class ReplayRefusal : public ::testing::TestWithParam<Refusal> {};

// The edit is made on a decoded copy, which leaves the shared round as it was. Encoding afterwards
// gives a well-formed file again, so the checker has to refuse what the replay says and not a
// damaged file. The reason is matched by a part of it, which leaves room for the numbers around
// it.
TEST_P(ReplayRefusal, IsRefusedWithItsReason) {
    const Recorded& r = PlainRound();
    RoundReplay replay = Decoded(r.file);
    ReplayReport report = HonestReport(r);
    GetParam().edit(replay, report);
    const ReplayVerdict verdict = CheckReplay(EncodeRoundReplay(replay), report, ShippedReplayAssets());
    EXPECT_FALSE(verdict.accepted);
    EXPECT_NE(verdict.reason.find(GetParam().reason), std::string::npos) << verdict.reason;
}

const Refusal kRefusals[] = {
    {"TimeClaimedLonger", [](RoundReplay&, ReplayReport& rep) { rep.time += 0.1f; }, "the replay reaches"},
    {"TimeClaimedShorter", [](RoundReplay&, ReplayReport& rep) { rep.time -= 0.01f; }, "the replay reaches"},
    // The round clock falls a frame behind the recorded touches: the miss comes after the replay ends.
    {"FrameRemoved", [](RoundReplay& rp, ReplayReport&) { rp.steps.erase(FrameNumber(rp, 300)); },
     "does not end in a miss"},
    {"DeltaShrunk",
     [](RoundReplay& rp, ReplayReport&) {
         // Each shortened time is put back on the frame clock's grid. Without that the replay
         // could be refused for times off the grid, which is another row's case, before the
         // misplaced touches matter.
         for (ReplayStep& s : rp.steps)
             s.input.unscaledDeltaTime = NearestOnFrameClockGrid(s.input.unscaledDeltaTime * 0.9f);
     },
     "goes on after its round ended"},  // the touches no longer fall on their shapes
    {"DeltaShrunkToNothing", [](RoundReplay& rp, ReplayReport&) { FrameNumber(rp, 40)->input.unscaledDeltaTime = 0; },
     "which no frame has"},
    {"DeltaNegative", [](RoundReplay& rp, ReplayReport&) { FrameNumber(rp, 40)->input.unscaledDeltaTime = -0.01f; },
     "which no frame has"},
    {"DeltaNotANumber",
     [](RoundReplay& rp, ReplayReport&) { FrameNumber(rp, 40)->input.unscaledDeltaTime = std::nanf(""); },
     "which no frame has"},
    {"DeltaAlmostNothing",
     [](RoundReplay& rp, ReplayReport&) { FrameNumber(rp, 40)->input.unscaledDeltaTime = 1e-45f; },
     "shorter than the hosts' frame clock ever hands"},
    {"DeltaOfTenMicroseconds",
     [](RoundReplay& rp, ReplayReport&) { FrameNumber(rp, 40)->input.unscaledDeltaTime = 1e-5f; },
     "shorter than the hosts' frame clock ever hands"},
    // A sixtieth of a second exactly lies between two steps of every host's clock.
    {"DeltaOffTheGrid",
     [](RoundReplay& rp, ReplayReport&) { FrameNumber(rp, 40)->input.unscaledDeltaTime = 1.0f / 60.0f; },
     "off the hosts' frame clock"},
    {"DeltaLongerThanAnyFrame",
     [](RoundReplay& rp, ReplayReport&) { FrameNumber(rp, 40)->input.unscaledDeltaTime = 0.34f; },
     "which no frame has"},
    // A flood of the shortest frames the clock hands, claiming the honest round's time: refused for its
    // count before a frame of it is played.
    {"StepsBeyondTheClaim",
     [](RoundReplay& rp, ReplayReport& rep) {
         // The copies take no recorded answers, so those still belong to the frames that were
         // recorded with them.
         ReplayStep tiny = *FrameNumber(rp, 40);
         tiny.answerCount = 0;
         // About 61 microseconds, so it passes the check that refuses the 10 microsecond frame
         // above.
         tiny.input.unscaledDeltaTime = 1.0f / 16384.0f;
         // This many steps is the whole allowance for the claimed time, rounded down. The replay
         // keeps its own steps as well, and they carry the total over the limit.
         const auto allowed = static_cast<std::ptrdiff_t>(
             (rep.time * kStepsAllowedPerClaimedSecond + kStepsAllowedBesidesSeconds) * kFastestFrameRate);
         rp.steps.insert(FrameNumber(rp, 40), static_cast<std::size_t>(allowed), tiny);
     },
     "steps, more than a round of"},
    {"MoreTimeThanPassed",
     [](RoundReplay&, ReplayReport& rep) { rep.reportWall = *rep.roundStartWall + rep.time * 0.5; }, "more than the"},
    {"StageChangedInTheReplay", [](RoundReplay& rp, ReplayReport&) { rp.start.stage = 1; }, "a replay of stage"},
    {"ReportOfAnotherStage", [](RoundReplay&, ReplayReport& rep) { rep.stage = 3; }, "a replay of stage"},
    {"StageNotOpened",
     [](RoundReplay& rp, ReplayReport&) {
         // The steps stay as they were; only the stored best time that shows the stage was opened
         // is gone.
         std::erase_if(rp.prefs, [](const ReplayPref& p) { return p.key == "BestTime1"; });
     },
     "has not opened"},
    {"EndCut", [](RoundReplay& rp, ReplayReport&) { rp.steps.resize(rp.steps.size() - 30); }, "does not end in a miss"},
    {"FramesAfterTheEnd",
     [](RoundReplay& rp, ReplayReport&) {
         // A single frame past the miss is enough to be refused. The copy gives up its answers
         // because the real last frame has already used them.
         ReplayStep extra = rp.steps.back();
         extra.answerCount = 0;
         rp.steps.push_back(extra);
     },
     "goes on after its round ended"},
    {"OtherRulesVersion", [](RoundReplay& rp, ReplayReport&) { rp.start.rulesVersion += 1; }, "rules version"},
    {"PressOfNoHandler",
     [](RoundReplay& rp, ReplayReport&) {
         ReplayStep press;
         press.kind = ReplayStepKind::Press;
         press.handler = "OnNothingPressed";
         rp.steps.insert(FrameNumber(rp, 10), press);
     },
     "which the game does not have"},
};

// Googletest takes only letters, digits and underscores in these names and needs each to be
// different, so a new row's first field must keep to that.
INSTANTIATE_TEST_SUITE_P(EditedRealReplays, ReplayRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& test) { return std::string(test.param.what); });

// Damage to the file itself, not to what it says.
TEST(ReplayCheck, RefusesAFileOfAnotherFormatOrDamaged) {
    const Recorded& r = PlainRound();
    const auto refusal = [&](std::vector<std::uint8_t> file) {
        return CheckReplay(file, HonestReport(r), ShippedReplayAssets()).reason;
    };
    std::vector<std::uint8_t> other = r.file;
    // Only this byte changes, and the expected reason is the version, so the version has to be
    // judged before the file counts as damaged.
    other[4] = 1;  // the format before frame times were stored on the frame clock's grid
    EXPECT_NE(refusal(other).find("format version 1, this build reads version 2"), std::string::npos) << refusal(other);
    std::vector<std::uint8_t> flipped = r.file;
    // Flipping a bit is sure to change the byte, whatever it held; writing a fixed value might
    // not.
    flipped[flipped.size() / 2] ^= 0x40;
    EXPECT_NE(refusal(flipped).find("damaged"), std::string::npos) << refusal(flipped);
    // A file that is too short and, below, one a single byte too long must both be noticed, even
    // though the bytes that remain are the recorded ones.
    const std::vector<std::uint8_t> cut(r.file.begin(), r.file.end() - 8);
    EXPECT_NE(refusal(cut).find("damaged"), std::string::npos) << refusal(cut);
    std::vector<std::uint8_t> longer = r.file;
    longer.push_back(0);
    EXPECT_NE(refusal(longer).find("damaged"), std::string::npos) << refusal(longer);
    EXPECT_EQ(refusal({'n', 'o', 'p', 'e'}), "not a round replay");
}

TEST(ReplayCheck, SlowMotionNeedsTheCoinsThePlayerHeld) {
    const Recorded& r = SlowMotionRound();
    // Guards the test itself: had the round ended with 50 coins or more, it would not show that
    // slow motion was paid for.
    ASSERT_LT(r.end.coins, 50) << "slow motion was paid for";
    ReplayReport report = HonestReport(r);
    // Exactly the price is enough. The second check sends the same file and changes only this
    // number to 10, so the coins alone decide between the two verdicts.
    report.coinsHeld = 50;
    const ReplayVerdict held = CheckReplay(r.file, report, ShippedReplayAssets());
    EXPECT_TRUE(held.accepted) << held.reason;
    EXPECT_EQ(held.end, r.end);

    report.coinsHeld = 10;
    const ReplayVerdict forged = CheckReplay(r.file, report, ShippedReplayAssets());
    EXPECT_FALSE(forged.accepted);
    EXPECT_EQ(forged.reason, "slow motion was used with 50 coins, the player held 10");
}

}  // namespace
}  // namespace zorblent

namespace zorblent {
namespace {

// The first round of all begins with the tutorial and carries on its track and music: its replay
// holds the tutorial too and plays to the round's own end state and time.
class TutorialRound : public RoundScenario {
public:
    // The test at the end calls this directly on an object it makes itself, so googletest runs
    // neither SetUp nor TearDown for it. A failed ASSERT leaves only this method.
    void TestBody() override {
        Boot(5);
        host->Press("OnStageSelectStartPromptPressed");
        ASSERT_EQ(game().m_gameState, GameState::Tutorial);
        // One touch on each side, mirrored about x = 540. Each is held for 20 frames and let go 5
        // frames before the next step.
        for (const float x : {200.0f, 880.0f}) {
            host->TouchBegin(1, x, 900.0f);
            host->Frames(20);
            host->TouchEnd(1);
            host->Frames(5);
        }
        ASSERT_TRUE(host->RunUntil([&] { return game().m_gameState == GameState::Playing; }, 600));
        AutoplaySettings settings;
        settings.missAfterSeconds = 6.0f;
        Autoplay bot(settings);
        // The condition never holds, so the bot plays on until its planned miss ends the round,
        // which the next line confirms.
        Autoplayed(bot, [] { return false; });
        ASSERT_EQ(game().m_gameState, GameState::PreGameOver);

        RoundReplay replay = Decoded(host->rounds().LastReplay());
        EXPECT_TRUE(replay.start.throughTutorial);
        ReplayReport report;
        report.stage = 0;
        report.time = game().m_lastTime;
        const ReplayVerdict verdict = CheckReplay(host->rounds().LastReplay(), report, ShippedReplayAssets());
        EXPECT_TRUE(verdict.accepted) << verdict.reason;
        // The end state is compared with the live game's, so playing the replay must bring the
        // tutorial's part and the round's to the same result.
        EXPECT_EQ(verdict.end, EndStateOf(game()));
        EXPECT_GE(verdict.timeReached, 6.0f);
    }
};

TEST(ReplayCheck, ARoundAfterTheTutorialIsRecordedWithItAndReplays) {
    TutorialRound().TestBody();
}

}  // namespace
}  // namespace zorblent
