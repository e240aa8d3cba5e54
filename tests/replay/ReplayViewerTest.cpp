// Watching a kept replay: it plays at the host's pace to the end state the checker reaches, with
// the stage's music following it, and its controls pause, double the speed and leave.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "game/Game.h"
#include "replay/ReplayCheck.h"
#include "tests/round/ScriptedAudio.h"
#include "tests/support/ShippedReplayAssets.h"
#include "watching/ReplayViewer.h"

namespace zorblent {
namespace {

// Drives a ReplayViewer frame by frame, with scripted audio standing in for the sound device, and
// reads the results from the viewer's game and its music source. The fixture starts the kept
// replay before each of its tests; Frames then moves viewer and audio on together, while Press
// reaches the on-screen buttons by handler name. End states are compared by digest with a separate
// PlayReplay of the same bytes. The refusal test at the end stands outside the fixture, whose
// SetUp insists on a replay that starts. Sixty frames of this delta make one second.
constexpr float kHostDelta = 1.0f / 60.0f;

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// vector, not a failure here.
std::vector<std::uint8_t> ReadKept() {
    std::ifstream file(ZORBLENT_REPLAY_DATA_DIR "/hard-20s.zrp", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class NoFonts final : public Fonts {
public:
    const Font* Find(std::string_view) const override { return nullptr; }
};

class Watching : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(viewer.Start(kept, &error)) << error;
    }
    // Host frames of `delta`, the music moving on with them, and one key on the first.
    void Frames(int count, Key key = Key::Count, float delta = kHostDelta) {
        // Key::Count stands for no key. A key goes down on the first frame only, so a longer run
        // still counts as one press. The viewer advances before the audio, so in each frame it
        // sees the music where the previous frame left it.
        for (int i = 0; i < count; ++i) {
            FrameInput input;
            input.unscaledDeltaTime = delta;
            if (i == 0 && key != Key::Count) input.keysDown = 1u << static_cast<unsigned>(key);
            viewer.Advance(input);
            audio.Advance(delta);
        }
    }
    ScriptedSource& music() { return audio.Source("musicHard"); }

    std::vector<std::uint8_t> kept = ReadKept();
    NoFonts fonts;
    ScriptedAudio audio;
    // Declared last, so it is built after the fonts and audio it is given and destroyed before
    // them; it still stops its music on destruction.
    ReplayViewer viewer{ShippedReplayAssets(), fonts, audio};
};

TEST_F(Watching, PlaysAtTheHostsPaceToTheCheckersEndStateAndHoldsThere) {
    EXPECT_TRUE(viewer.game().watching->ActiveSelf());
    EXPECT_TRUE(music().playing);
    Frames(60);
    EXPECT_NEAR(viewer.game().m_timer, 1.0f, 0.1f) << "a second of the host is a second of the round";
    // At most 2400 frames, 40 seconds of host time, so a replay that never ends fails the next
    // assertion instead of hanging the test.
    for (int i = 0; i < 60 * 40 && !viewer.Ended(); ++i) Frames(1);
    ASSERT_TRUE(viewer.Ended());
    EXPECT_EQ(viewer.Problem(), "");
    const RoundEndState end = EndStateOf(viewer.game());
    EXPECT_EQ(Digest(end), PlayReplay(kept, ShippedReplayAssets()).digest);
    Frames(30);
    EXPECT_EQ(EndStateOf(viewer.game()), end) << "the end is held";
    EXPECT_FALSE(viewer.Left());
}

TEST_F(Watching, PauseHoldsTheRoundAndItsMusicAndDoubleSpeedRunsBothTwiceAsFast) {
    Frames(60);
    const float timer = viewer.game().m_timer;
    viewer.Press("OnWatchingPausePressed");
    Frames(60);
    // Exact equality, not a tolerance: a paused round must not move at all in 60 frames.
    EXPECT_EQ(viewer.game().m_timer, timer);
    EXPECT_TRUE(music().paused);
    EXPECT_TRUE(viewer.game().watchingPlayIcon->ActiveSelf());
    Frames(1, Key::Space);
    EXPECT_TRUE(music().playing) << "Space goes on";
    viewer.Press("OnWatchingSpeedPressed");
    const float fastFrom = viewer.game().m_timer;
    Frames(60);
    // Sixty frames are one host second, so at double speed the round's timer gains two.
    EXPECT_NEAR(viewer.game().m_timer - fastFrom, 2.0f, 0.1f);
    EXPECT_EQ(music().pitch, 2.0f);
    Frames(1, Key::RightArrow);
    EXPECT_EQ(music().pitch, 1.0f) << "back to normal speed";
    // The round's own pause button pauses the watching; the round's other buttons do nothing.
    viewer.Press("OnPlayingPausedPressed");
    EXPECT_TRUE(viewer.game().m_watchingPaused);
    viewer.Press("OnPlayingSlowMotionPressed");
    EXPECT_FALSE(viewer.game().m_slowMotion);
}

// The caption names the run; the round's own pause and hourglass are kept from the picture and the
// pointer only while drawn; the end offers the time reached, watching again and leaving.
TEST_F(Watching, TheRunIsNamedItsEndShowsItsTimeAndItCanBeWatchedAgain) {
    Game& game = viewer.game();
    EXPECT_EQ(game.watchingRunText->text->text, "32-BIT") << "a board's run names its stage";
    // Naming with {} differs from never naming: it adds a second line to the caption.
    viewer.NameRun({});
    EXPECT_EQ(game.watchingRunText->text->text, "32-BIT\nYOUR BEST");
    viewer.NameRun("Zoë");
    EXPECT_EQ(game.watchingRunText->text->text, "32-BIT\nZoë");
    // Copied before hiding, since hiding sets the button's scale to zero and the old value must
    // come back.
    const Vec3 scale = game.playingSlowMotionButton->localScale;
    viewer.HideRoundControls(true);
    EXPECT_EQ(game.playingSlowMotionButton->localScale.x, 0.0f);
    viewer.HideRoundControls(false);
    EXPECT_EQ(game.playingSlowMotionButton->localScale.x, scale.x) << "the round's rules see it as it was";

    viewer.Press("OnWatchingAgainPressed");
    EXPECT_FALSE(game.m_watchingAgain) << "only offered at the end";
    while (!viewer.Ended()) Frames(60);
    Frames(1);
    EXPECT_TRUE(game.watchingAgain->ActiveSelf());
    EXPECT_FALSE(game.watchingPause->ActiveSelf());
    EXPECT_FALSE(game.watchingSpeed->ActiveSelf());
    // The time takes the place of the name given earlier; the name returns once the run is watched
    // again.
    EXPECT_EQ(game.watchingRunText->text->text, "32-BIT\n" + std::string(game.GetTimeString(game.m_lastTime)));
    EXPECT_GT(game.m_lastTime, 19.0f);
    EXPECT_FALSE(viewer.TakeRestarted());

    viewer.Press("OnWatchingAgainPressed");
    Frames(60);
    EXPECT_TRUE(viewer.TakeRestarted()) << "the host attaches its pointer to the new scene";
    // Fetched afresh because watching again makes a new scene; the earlier reference is not used
    // past this point.
    Game& again = viewer.game();
    EXPECT_FALSE(viewer.Ended());
    // The tolerance of 0.1 leaves the restart about six frames.
    EXPECT_NEAR(again.m_timer, 1.0f, 0.1f) << "from the start";
    EXPECT_TRUE(again.watchingPause->ActiveSelf());
    EXPECT_FALSE(again.watchingAgain->ActiveSelf());
    EXPECT_EQ(again.watchingRunText->text->text, "32-BIT\nZoë") << "still named";
    EXPECT_TRUE(music().playing);
    while (!viewer.Ended()) Frames(60);
    EXPECT_EQ(Digest(EndStateOf(again)), PlayReplay(kept, ShippedReplayAssets()).digest) << "and plays as it went";
}

TEST_F(Watching, EscapeLeavesAndTheMusicStops) {
    Frames(30);
    Frames(1, Key::Escape);
    EXPECT_TRUE(viewer.Left());
    const float timer = viewer.game().m_timer;
    Frames(30);
    EXPECT_EQ(viewer.game().m_timer, timer) << "nothing is played after leaving";
    // The stage select's music plays on the same source: the replay's round cues it where it began.
    ScriptedAudio after;
    after.Source("musicHard").Play();
    after.Source("musicHard").time = 3.0f;
    RoundReplay replay;
    std::string error;
    ASSERT_TRUE(DecodeRoundReplay(kept, &replay, &error)) << error;
    replay.start.musicStartSeek = 26.5f;  // a round that began a few phrases in
    {
        // The inner block destroys this viewer while its audio lives on, so the source can be
        // checked afterwards.
        ReplayViewer other(ShippedReplayAssets(), fonts, after);
        ASSERT_TRUE(other.Start(EncodeRoundReplay(replay), &error)) << error;
        EXPECT_TRUE(after.Source("musicHard").playing);
        // No frame has run since Start, so the position is exactly the seek, not the 3.0 the
        // source held before.
        EXPECT_EQ(after.Source("musicHard").time, 26.5f);
    }
    EXPECT_FALSE(after.Source("musicHard").playing) << "the viewer's music stops with it";
}

TEST(WatchingRefused, AReplayThatCannotBePlayedIsRefusedWithItsReason) {
    std::vector<std::uint8_t> damaged = ReadKept();
    damaged.resize(damaged.size() / 2);
    NoFonts fonts;
    ScriptedAudio audio;
    ReplayViewer viewer(ShippedReplayAssets(), fonts, audio);
    std::string error;
    EXPECT_FALSE(viewer.Start(damaged, &error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_FALSE(audio.Source("musicHard").playing);
}

}  // namespace
}  // namespace zorblent
