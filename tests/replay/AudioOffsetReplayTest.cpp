// The player's audio offset moves the round clock to the music as heard, and travels with the
// round's replay, so the score server's checker and a watcher play the round as it was played.
#include <gtest/gtest.h>

#include <algorithm>

#include "replay/ReplayCheck.h"
#include "tests/support/RealRound.h"
#include "tests/support/ShippedReplayAssets.h"

namespace zorblent {
namespace {

class AudioOffsetReplay : public RoundScenario {
protected:
    // A round with music, its clock locked to it, the autoplayer missing on purpose after 8 s.
    float PlayWithOffset(int ms, float* clockAtSixSeconds) {
        BootWithAudio(3);
        SetProgress(100.0f);
        game().m_audioOffsetMs = ms;
        host->world().preferences.SetInt(keys::kAudioOffset, ms);
        StartRound(Difficulty::Easy);
        AutoplaySettings settings;
        settings.missAfterSeconds = 8.0f;
        Autoplay bot(settings);
        Autoplayed(bot, [&] { return audio.Source("musicEasy").time > 6.0f; });
        *clockAtSixSeconds = game().m_timer;
        Autoplayed(bot, [] { return false; });
        return game().m_lastTime;
    }
};

TEST_F(AudioOffsetReplay, TheClockFollowsTheHeardMusicAndTheReplayCarriesTheOffset) {
    float clockPlain = 0.0f, clockLate = 0.0f;
    PlayWithOffset(0, &clockPlain);
    const float lastTime = PlayWithOffset(120, &clockLate);
    EXPECT_NEAR(clockPlain - clockLate, 0.120f, 0.02f) << "the round trails the music by what the player hears late";

    const std::vector<std::uint8_t> file = host->rounds().LastReplay();
    const RoundReplay replay = Decoded(file);
    const auto pref = std::find_if(replay.prefs.begin(), replay.prefs.end(),
                                   [](const ReplayPref& p) { return p.key == keys::kAudioOffset; });
    ASSERT_NE(pref, replay.prefs.end());
    EXPECT_EQ(pref->intValue, 120);

    ReplayReport report;
    report.stage = static_cast<int>(Difficulty::Easy);
    report.time = lastTime;
    const ReplayVerdict verdict = CheckReplay(file, report, ShippedReplayAssets());
    EXPECT_TRUE(verdict.accepted) << verdict.reason;
    EXPECT_EQ(verdict.end, EndStateOf(game()));
}

}  // namespace
}  // namespace zorblent
