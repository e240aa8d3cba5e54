/*
 * Checks that a recorded run can be played again to the same end. RecordRun plays a script with a
 * Recorder attached and returns the recording's text and the final state; Replay runs that text as
 * a script while recording it again. Comparing both the states and the two recordings catches a
 * difference in the outcome as well as one in the steps. The tests vary where outside answers come
 * from: a drifting audio device, the mixer, scripted services and the local client.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "devtools/FieldTable.h"
#include "hosts/headless/ScriptRunner.h"
#include "tests/sim/FakeAudio.h"

namespace zorblent {
namespace {

// A run's end state: every field, every element, the clocks.
std::string StateOf(ScriptRunner& runner) {
    HeadlessHost& host = *runner.Host();
    Json state = {{"fields", ReadAllFields(host.game())},
                  {"frames", host.FrameCount()},
                  {"realTime", host.RealTime()},
                  {"frameClock", host.world().time.FrameClockPrecise()},
                  {"random", host.world().random.Value()}};
    // Keyed by name: of elements sharing a name only the last is kept. A missing image gives null,
    // while a missing text looks the same as an empty one.
    Json elements = Json::object();
    for (const auto& e : host.scene().Elements()) {
        elements[e->name] = {{"active", e->ActiveSelf()},
                             {"text", e->text ? e->text->text : ""},
                             {"scale", Vec3Json(e->localScale)},
                             {"position", Vec3Json(e->localPosition)},
                             {"color", e->image ? ColorJson(e->image->color) : Json()}};
    }
    state["elements"] = std::move(elements);
    return state.dump();
}

struct Recorded {
    std::string recording;
    std::string state;
};

// Runs the lines, answering a sign-in if the game asks for one, and records the run; with a device
// whose answers drift like a sound card's when one is given.
Recorded RecordRun(std::string_view script, FakeAudio* device = nullptr) {
    std::ostringstream out, err, recording;
    Recorder recorder(recording);
    ScriptRunner runner({}, out, err);
    runner.SetRecorder(&recorder);
    // The device is put in by the set-up hook, not after the script, so the audio questions asked
    // while the game starts reach it too. It is captured by pointer and must outlive the run.
    if (device != nullptr) runner.SetHostSetUp([device](HeadlessHost& host) { host.world().UseAudio(*device); });
    EXPECT_TRUE(runner.RunText(script, "play.sim")) << err.str();
    if (!runner.Host()->world().gameServices.pendingSignIns.empty()) {
        EXPECT_TRUE(runner.RunLine("signin ok", 1, "play.sim"));
    }
    EXPECT_TRUE(runner.RunText("advance 30\nkey tap Escape\nadvance 2\n", "play.sim")) << err.str();
    recorder.Finish();
    return {recording.str(), StateOf(runner)};
}

Recorded Replay(const std::string& recordingText) {
    std::ostringstream out, err, recording;
    Recorder recorder(recording);
    ScriptRunner runner({}, out, err);
    runner.SetRecorder(&recorder);
    // Finish runs only if the text itself ran without an error.
    EXPECT_TRUE(runner.RunText(recordingText, "play.rec") && runner.Finish("play.rec")) << err.str();
    recorder.Finish();
    return {recording.str(), StateOf(runner)};
}

// The settings come first, since seed and pref are refused once the game has started. After them
// the lines mix two fingers, keys, a pause, a screen change and frames of different lengths, so
// that a recording which drops or rounds one of them has many chances to show it.
constexpr std::string_view kPlay = R"(
seed 7
system-language German
pref int Coins 1534
pref float BestTime0 61.5
advance 150
press OnWelcomeStartPromptPressed
advance 20
key tap Return
advance 40
touch begin 100 900
advance 7
touch move 1000 900
touch begin 500 500 1
advance 5 0.02
touch end
touch end 1
key down D
advance 3 0.05
key up D
app pause
advance 10
app resume
screen 1179 2556
advance 20 0.008333334
wait 1.5
)";

TEST(RecordReplay, AReplayReachesTheSameStateAndRecordsTheSameRun) {
    const Recorded original = RecordRun(kPlay);
    // Makes sure these kinds of lines are in the recording, so that two equal but incomplete runs
    // cannot pass.
    ASSERT_NE(original.recording.find("\nstart audio="), std::string::npos) << original.recording;
    ASSERT_NE(original.recording.find("pref float BestTime0 61.5\n"), std::string::npos);
    ASSERT_NE(original.recording.find("touch=1,500,500,began"), std::string::npos);

    const Recorded replay = Replay(original.recording);
    EXPECT_EQ(replay.state, original.state);
    EXPECT_EQ(replay.recording, original.recording);
}

TEST(RecordReplay, AReplayHearsTheRecordedAudioNotItsOwn) {
    FakeAudio device;
    const Recorded original = RecordRun(kPlay, &device);
    ASSERT_NE(original.recording.find("\nstart audio=f1,"), std::string::npos) << original.recording;
    int framesAskingTheMusicPosition = 0;
    std::istringstream lines(original.recording);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t answers = line.find(" audio=");
        // Looks for a t only after " audio=", seven characters long, since dt= and tick= come
        // earlier in the line. "frame dt=0.1 audio=p1,t0.5" counts, "frame dt=0.1 audio=p1" does
        // not.
        if (line.starts_with("frame ") && answers != std::string::npos &&
            line.find('t', answers + 7) != std::string::npos) {
            ++framesAskingTheMusicPosition;
        }
    }
    // Without enough frames that ask for the position, the device's drift would hardly be put to
    // the test.
    EXPECT_GT(framesAskingTheMusicPosition, 20) << original.recording;
    // The replay's world is silent: every answer it gets comes from the recording.
    const Recorded replay = Replay(original.recording);
    EXPECT_EQ(replay.state, original.state);
    EXPECT_EQ(replay.recording, original.recording);
}

TEST(RecordReplay, ARunWithTheMixerReplaysInASilentWorld) {
    const Recorded original = RecordRun("sound timing\n" + std::string(kPlay));
    EXPECT_EQ(original.recording.find("sound "), std::string::npos) << "the answers make the sound set-up moot";
    const Recorded replay = Replay(original.recording);
    EXPECT_EQ(replay.state, original.state);
    EXPECT_EQ(replay.recording, original.recording);
}

// The game services' answers, in any order and with names that need escaping, and a held button,
// are steps of the recording like the presses.
TEST(RecordReplay, ServiceAnswersAndHeldButtonsReplay) {
    // The scores for stage 3 are answered before those for stage 0, and %20 stands for the space
    // in a name.
    const Recorded original = RecordRun(R"(
pref float BestTime1 61.5
advance 150
signin ok
services answer report ok
services answer scores 3 ok z:300
services answer scores 0 cached x:100 y:90
services answer profiles z=Zed%20Z
services answer profiles x=Xia y=Yan
press OnWelcomeStartPromptPressed
advance 20
hold stageSelectRight
advance 40
release stageSelectRight
services signout
advance 5
)");
    // The leading newline ties each text to the start of a line, so it cannot match in the middle
    // of another one.
    for (const char* line : {"\nservices answer scores 3 ok z:300\n", "\nservices answer profiles z=Zed%20Z\n",
                             "\nhold stageSelectRight\n", "\nrelease stageSelectRight", "\nservices signout"})
        EXPECT_NE(original.recording.find(line), std::string::npos) << line << original.recording;
    const Recorded replay = Replay(original.recording);
    EXPECT_EQ(replay.state, original.state);
    EXPECT_EQ(replay.recording, original.recording);
}

// The local client answers by itself; its answers are recorded as the scripted client's, so the
// replay needs no services file.
TEST(RecordReplay, TheLocalClientsAnswersReplayWithoutIt) {
    const Recorded original = RecordRun(R"(
services local
pref float BestTime0 42.5
advance 150
press OnWelcomeStartPromptPressed
advance 20
)");
    // The best of 42.5 seconds is reported in tenths, hence local:425.
    for (const char* line :
         {"\nsignin ok\n", "\nservices answer report ok\n", "\nservices answer scores 0 ok local:425\n",
          "\nservices answer profiles local=Headless%20Player\n"})
        EXPECT_NE(original.recording.find(line), std::string::npos) << line << original.recording;
    const Recorded replay = Replay(original.recording);
    EXPECT_EQ(replay.state, original.state);
    EXPECT_EQ(replay.recording, original.recording);
}

TEST(RecordReplay, ARecordingThatLosesAStepEndsElsewhere) {
    // The comparisons above are only worth something if the state they compare can differ.
    const Recorded original = RecordRun(kPlay);
    std::string damaged = original.recording;
    const std::size_t press = damaged.find("press OnWelcomeStartPromptPressed\n");
    ASSERT_NE(press, std::string::npos);
    // The count runs from the first letter through the newline, so the line goes whole and its
    // neighbours stay intact.
    damaged.erase(press, damaged.find('\n', press) + 1 - press);
    // Replay also expects the damaged text to run without a script error: only the end state may
    // differ.
    EXPECT_NE(Replay(damaged).state, original.state);
}

}  // namespace
}  // namespace zorblent
