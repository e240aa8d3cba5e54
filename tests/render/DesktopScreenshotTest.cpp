// Starts the real desktop host under a virtual display, drives it through the screens with pushed
// input, saves what it draws and checks the pictures for what must be there. The pictures land in
// build/screenshots/ (docs/screenshots/ keeps a copy for people to look at).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "devtools/FieldTable.h"
#include "engine/audio/synth/SynthRecipes.h"
#include "engine/audio/synth/ThemeCacheKey.h"
#include "engine/base/TextFile.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/SceneLoader.h"
#include "engine/services/LocalServicesScreen.h"
#include "game/Game.h"
#include "platform/Layout.h"
#include "replay/ReplayCheck.h"
#include "tests/support/ShippedReplayAssets.h"

namespace zorblent {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

fs::path BuildDir() {
    char path[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? fs::path(std::string(path, static_cast<std::size_t>(n))).parent_path().parent_path()
                 : fs::path("build");
}

bool HaveCommand(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Share of the pixels inside a screen rectangle (pixels from the bottom left) whose brightest
// channel is above a level (the beat colours are saturated, so their average stays low).
// With `white`, only near-white pixels count (the interface's texts), not the saturated colours of
// the track behind them.
float BrightShare(const RgbImage& image, Vec2 lo, Vec2 hi, int level = 128, bool white = false) {
    int bright = 0, total = 0;
    for (int y = std::max(0, static_cast<int>(lo.y)); y < std::min(image.height, static_cast<int>(hi.y)); ++y) {
        for (int x = std::max(0, static_cast<int>(lo.x)); x < std::min(image.width, static_cast<int>(hi.x)); ++x) {
            const std::uint8_t* p = image.At(x, image.height - 1 - y);
            const int channel = white ? std::min({p[0], p[1], p[2]}) : std::max({p[0], p[1], p[2]});
            bright += channel > level ? 1 : 0;
            ++total;
        }
    }
    return total == 0 ? 0.0f : static_cast<float>(bright) / static_cast<float>(total);
}

class DesktopScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        zorblent = BuildDir() / "hosts/desktop/zorblent";
        if (!fs::exists(zorblent)) GTEST_SKIP() << "the desktop host was not built (SDL2 missing)";
        if (!HaveCommand("xvfb-run"))
            GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): no virtual display";
        shots = BuildDir() / "screenshots";
        fs::create_directories(shots);
        std::string text, error;
        ASSERT_TRUE(ReadTextFile(std::string(ZORBLENT_SOURCE_ASSET_DIR) + "/scene.json", &text, &error)) << error;
        SceneLoadOptions options;
        options.isHandlerName = &Game::IsHandlerName;
        ASSERT_TRUE(LoadScene(text, "scene.json", options, scene).empty());
    }
    // Runs the host with a drive script; true when it finished the script. The player's data folder
    // is `data` when given, else the pictures' folder.
    bool Drive(const std::string& script, const std::string& extraArguments = "", const fs::path& data = {}) {
        // Each test drives with files of its own: ctest runs the tests side by side.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const fs::path scriptPath = shots / (test + ".drive.txt");
        std::ofstream(scriptPath) << script;
        // Under the sanitizers, the GL driver's and the display library's own leaks at exit are not ours.
        // The player's data folder is the test's own, so a test run never touches real progress.
        // xvfb-run -a looks for a free display from its start number up and can pick the one another
        // test is just taking; each test process starts its search elsewhere, as a window that
        // shares a display loses focus and pauses the game.
        const std::string firstDisplay = std::to_string(100 + ::getpid() % 2000 * 4);
        const std::string command = "ZORBLENT_DATA_DIR=" + (data.empty() ? shots : data).string() +
                                    " ASAN_OPTIONS=detect_leaks=0 timeout 120 xvfb-run -a -n " + firstDisplay +
                                    " -s '-screen 0 1280x1024x24' " + zorblent.string() + " --size " +
                                    std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --seed 7 " +
                                    extraArguments + " --drive " + scriptPath.string() + " > " + DriveLog().string() +
                                    " 2>&1";
        return std::system(command.c_str()) == 0;
    }
    // A data folder of its own whose progress leads from the stage select straight into a round
    // (the tips all seen), so that tests side by side do not change each other's way.
    fs::path RoundData(const std::string& name) const {
        const fs::path data = shots / name;
        fs::create_directories(data);
        std::ofstream(data / "progress.txt")
            << "# Zorblent saved progress, format 1\nint Language = 10\nint SignedOut = 1\n"
               "float BestTime0 = 42.7\nint Attempts0 = 12\nint Coins = 180\nint TipCounter = 99\n";
        return data;
    }
    std::string DriveLogText() const {
        std::ifstream in(DriveLog());
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    fs::path DriveLog() const {
        return shots / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".drive.log");
    }
    RgbImage Shot(const std::string& name) {
        RgbImage image;
        std::string error;
        EXPECT_TRUE(ReadPng((shots / name).string(), &image, &error)) << error;
        EXPECT_EQ(image.width, kWidth);
        EXPECT_EQ(image.height, kHeight);
        return image;
    }
    // The screen rectangle of an element as the layout places it in the test's window.
    void RectOf(const std::string& name, Vec2* lo, Vec2* hi) {
        const Element* e = scene.Find(name);
        ASSERT_NE(e, nullptr) << name;
        const ElementGeometry g = ComputeGeometry(*e, CanvasMetrics::For(kWidth, kHeight));
        const Vec2 a = g.localToScreen.Apply(g.rectMin), b = g.localToScreen.Apply(g.rectMax);
        *lo = {std::min(a.x, b.x), std::min(a.y, b.y)};
        *hi = {std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    float TextInk(const RgbImage& image, const std::string& element) {
        Vec2 lo, hi;
        RectOf(element, &lo, &hi);
        return BrightShare(image, lo, hi, 170, true);
    }

    fs::path zorblent, shots;
    Scene scene;
};

TEST_F(DesktopScreenshotTest, TheWelcomeScreenAndTheStageSelectShowWhatTheirLayoutPlaces) {
    ASSERT_TRUE(
        Drive("until state == Welcome within 20\n"
              "advance 45\n"
              "capture " +
              (shots / "welcome.png").string() +
              "\n"
              "click welcomeStartPrompt\n"
              "until state == StageSelect within 5\n"
              "advance 45\n"
              "capture " +
              (shots / "stage-select.png").string() +
              "\n"
              "quit\n"))
        << "see " << DriveLog();

    const RgbImage welcome = Shot("welcome.png");
    Vec2 lo, hi;
    RectOf("welcomeTitleText", &lo, &hi);
    EXPECT_GT(BrightShare(welcome, lo, hi, 160), 0.03f) << "the title, in the beat's colour";
    EXPECT_GT(TextInk(welcome, "welcomeStartPrompt"), 0.03f) << "the start button's label";
    EXPECT_GT(TextInk(welcome, "welcomeCredits"), 0.02f);
    EXPECT_GT(BrightShare(welcome, {0, 0}, {kWidth, kHeight}, 24), 0.3f)
        << "the menu track fills the play field behind";

    const RgbImage stages = Shot("stage-select.png");
    EXPECT_GT(TextInk(stages, "stageSelectDifficultyText"), 0.05f) << "the stage name";
    EXPECT_GT(TextInk(stages, "stageSelectLeft"), 0.01f) << "the left arrow";
    EXPECT_GT(TextInk(stages, "stageSelectRight"), 0.01f) << "the right arrow";
    EXPECT_LT(TextInk(stages, "welcomeLocale"), 0.005f) << "the welcome screen's buttons are gone";
}

// The darkest and brightest channels of a pixel (pixels from the bottom left).
std::pair<int, int> Channels(const RgbImage& image, int x, int y) {
    const std::uint8_t* p = image.At(x, image.height - 1 - y);
    return {std::min({p[0], p[1], p[2]}), std::max({p[0], p[1], p[2]})};
}

// Share of the rays from the screen's centre along which the player shows as it is drawn: its black
// body, then farther out its white rim (a flash on a match may light the body's middle).
float PlayerRimShare(const RgbImage& image, int maxRadius) {
    constexpr int kRays = 48;
    int found = 0;
    for (int i = 0; i < kRays; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(kRays);
        bool body = false, rim = false;
        for (int r = 0; r < maxRadius && !rim; ++r) {
            const int x = image.width / 2 + static_cast<int>(std::lround(static_cast<float>(r) * std::cos(angle)));
            const int y = image.height / 2 + static_cast<int>(std::lround(static_cast<float>(r) * std::sin(angle)));
            const auto [low, high] = Channels(image, x, y);
            body = body || high < 40;
            rim = body && low > 200;
        }
        found += rim ? 1 : 0;
    }
    return static_cast<float>(found) / static_cast<float>(kRays);
}

// Shares of saturated colour, and of bright saturated colour, in a ring around the screen's centre
// (cut by the screen's edges), where the track's shapes fly in, light on dark.
std::pair<float, float> ColourAround(const RgbImage& image, int inner, int outer) {
    int saturated = 0, bright = 0, total = 0;
    for (int y = std::max(0, image.height / 2 - outer); y < std::min(image.height, image.height / 2 + outer); ++y) {
        for (int x = std::max(0, image.width / 2 - outer); x < std::min(image.width, image.width / 2 + outer); ++x) {
            const int dx = x - image.width / 2, dy = y - image.height / 2;
            if (dx * dx + dy * dy < inner * inner || dx * dx + dy * dy > outer * outer) continue;
            const auto [low, high] = Channels(image, x, y);
            saturated += high - low > 60 ? 1 : 0;
            bright += high - low > 60 && high > 160 ? 1 : 0;
            ++total;
        }
    }
    return {static_cast<float>(saturated) / static_cast<float>(total),
            static_cast<float>(bright) / static_cast<float>(total)};
}

// A round played by the autoplayer through the host's touch input, a few seconds in, then ended by
// a deliberate miss. The player has played the stage before, so no tutorial comes first.
TEST_F(DesktopScreenshotTest, ARoundShowsThePlayerAmongTheShapesAndItsEndShowsTheResult) {
    const fs::path data = RoundData("round-data");
    ASSERT_TRUE(
        Drive("until state == Welcome within 20\n"
              "advance 20\n"
              "click welcomeStartPrompt\n"
              "until state == StageSelect within 5\n"
              // The start button ignores taps until the stage's music, made in the background, is loaded.
              "wait-music\n"
              "autoplay on\n"
              "click stageSelectStartPrompt\n"
              "until state == Playing within 5\n"
              "advance 240\n"
              "capture " +
                  (shots / "round.png").string() +
                  "\n"
                  "autoplay miss-after 0\n"
                  "until state == GameOver within 20\n"
                  "autoplay off\n"
                  "advance 45\n"
                  "capture " +
                  (shots / "game-over.png").string() +
                  "\n"
                  "quit\n",
              "", data))
        << "see " << DriveLog();

    const RgbImage round = Shot("round.png");
    EXPECT_GT(PlayerRimShare(round, kWidth / 4), 0.9f) << "the player's black body and white rim at the centre";
    const auto [saturated, bright] = ColourAround(round, kWidth / 5, kHeight / 2);
    EXPECT_GT(saturated, 0.5f) << "the track's colours around the player";
    EXPECT_GT(bright, 0.05f) << "light shapes";
    EXPECT_LT(bright, 0.95f) << "on a darker field";
    EXPECT_GT(TextInk(round, "playingTimer"), 0.03f) << "the round's time";

    const RgbImage over = Shot("game-over.png");
    EXPECT_GT(TextInk(over, "gameOverTitle"), 0.05f);
    EXPECT_GT(TextInk(over, "gameOverLastValue"), 0.05f) << "the round's time";
    EXPECT_GT(TextInk(over, "gameOverBestValue"), 0.05f);
    EXPECT_GT(TextInk(over, "gameOverAttemptsValue"), 0.03f);
    EXPECT_GT(TextInk(over, "gameOverRetryPrompt"), 0.3f) << "the white retry button";

    // The round's replay is kept in the data folder, and the game's rules, played on a world of their
    // own, take it to the same miss the desktop showed.
    const fs::path kept = data / "replays" / "last-0.zrp";
    ASSERT_TRUE(fs::exists(kept));
    std::ifstream file(kept, std::ios::binary);
    const std::vector<std::uint8_t> replay{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const ReplayVerdict verdict = PlayReplay(replay, ShippedReplayAssets());
    EXPECT_TRUE(verdict.accepted) << verdict.reason;
    EXPECT_TRUE(verdict.endedInMiss);
    EXPECT_GT(verdict.timeReached, 3.0f) << "the miss came after 240 frames of play";
}

// What the renderer leaves out (mesh triangles painted over, the clear, what a window-covering
// quad hides) never shows: on the menus, through a round and on its end, each frame drawn as usual
// over a magenta window is the same, pixel for pixel, as the frame drawn with nothing left out.
TEST_F(DesktopScreenshotTest, WhatTheRendererLeavesOutNeverShows) {
    ASSERT_TRUE(
        Drive("until state == Welcome within 20\n"
              "check-culling 10\n"
              // Past the welcome screen's guard against a press carried over from the screen before.
              "advance 15\n"
              "click welcomeStartPrompt\n"
              "until state == StageSelect within 5\n"
              "check-culling 10\n"
              "wait-music\n"
              "autoplay on\n"
              "click stageSelectStartPrompt\n"
              "until state == Playing within 5\n"
              "check-culling 300\n"
              "autoplay miss-after 0\n"
              "until state == GameOver within 20\n"
              "autoplay off\n"
              "check-culling 30\n"
              "quit\n",
              "", RoundData("culling-data")))
        << "see " << DriveLog();
}

// A run recorded by the desktop host replays in zorblent-sim to the state the run reached: every
// field of the game (all those the field table reads) is the same at the end of both.
TEST_F(DesktopScreenshotTest, ARecordedRunReplaysToTheSameState) {
    const fs::path recording = shots / "run.sim";
    const fs::path desktopFields = shots / "run-fields.json";
    ASSERT_TRUE(
        Drive("until state == Welcome within 20\n"
              "advance 20\n"
              "click welcomeStartPrompt\n"
              "until state == StageSelect within 5\n"
              "advance 10\n"
              "key tap Right\n"
              "advance 10\n"
              "key tap Right\n"
              "advance 10\n"
              "quit\n",
              "--record " + recording.string() + " --fields " + desktopFields.string()))
        << "see " << DriveLog();
    const fs::path sim = BuildDir() / "hosts/headless/zorblent-sim";
    const fs::path replayed = shots / "replayed.jsonl";
    const std::string command =
        "(cat " + recording.string() + "; echo dump) | " + sim.string() + " > " + replayed.string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << replayed;

    std::ifstream desktopIn(desktopFields);
    const Json desktop = Json::parse(desktopIn, nullptr, false);
    ASSERT_TRUE(desktop.is_object()) << "see " << desktopFields;
    std::ifstream replayIn(replayed);
    std::string lastLine;
    for (std::string line; std::getline(replayIn, line);)
        if (!line.empty()) lastLine = line;
    const Json dump = Json::parse(lastLine, nullptr, false);
    ASSERT_TRUE(dump.is_object() && dump.contains("fields")) << lastLine;
    const Json& replay = dump["fields"];
    EXPECT_EQ(replay["m_gameState"], "StageSelect");
    EXPECT_EQ(replay["m_difficulty"], "Hard");
    EXPECT_EQ(desktop.size(), FieldNames().size());
    for (std::string_view name : FieldNames()) {
        const std::string key(name);
        ASSERT_TRUE(desktop.contains(key) && replay.contains(key)) << key;
        EXPECT_EQ(desktop[key], replay[key]) << key << " differs between the run and its replay";
    }
}

// What the host loads while the window is being made is checked as before: a broken scene stops
// the start with every problem named, and a damaged progress file is reported while the game
// starts regardless.
TEST_F(DesktopScreenshotTest, StartProblemsAreNamedWhetherTheyStopTheGameOrNot) {
    const fs::path assets = shots / "broken-assets";
    fs::create_directories(assets);
    std::string text, error;
    ASSERT_TRUE(ReadTextFile(std::string(ZORBLENT_SOURCE_ASSET_DIR) + "/scene.json", &text, &error)) << error;
    for (const char* name : {"noSuchSpriteA", "noSuchSpriteB"}) {
        const auto at = text.find("\"sprite\": \"\"");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 12, std::string("\"sprite\": \"") + name + "\"");
    }
    std::ofstream(assets / "scene.json") << text;
    EXPECT_FALSE(Drive("quit\n", "--assets " + assets.string()));
    std::ifstream brokenLog(DriveLog());
    const std::string refused((std::istreambuf_iterator<char>(brokenLog)), {});
    EXPECT_NE(refused.find("zorblent: cannot start:"), std::string::npos) << refused;
    EXPECT_NE(refused.find("unknown sprite \"noSuchSpriteA\""), std::string::npos) << refused;
    EXPECT_NE(refused.find("unknown sprite \"noSuchSpriteB\""), std::string::npos) << refused;

    const fs::path data = shots / "damaged-progress";
    fs::create_directories(data);
    std::ofstream(data / "progress.txt") << "this is not a progress file\n";
    EXPECT_TRUE(Drive("until state == Welcome within 20\nquit\n", "", data)) << "see " << DriveLog();
    std::ifstream damagedLog(DriveLog());
    const std::string started((std::istreambuf_iterator<char>(damagedLog)), {});
    EXPECT_NE(started.find("zorblent: saved progress:"), std::string::npos) << started;
    // With no sound card (as under the virtual display) the game says so in its own one line; the
    // sound library's own lines about each card it looked for are not shown.
    EXPECT_EQ(started.find("ALSA lib"), std::string::npos) << started;
}

// How many frames the last run's wait-music waited for the stage's music; -1 when it did not say.
long MusicWaitFrames(const std::string& log) {
    const std::string said = "wait-music: ready after ";
    const auto at = log.find(said);
    return at == std::string::npos ? -1 : std::atol(log.c_str() + at + said.size());
}

// True when the kept file holds a good copy of the theme (right version, recipe, length, checksum).
bool KeptThemeIsGood(const fs::path& file, synth::Theme theme, std::string* problem) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ClipData clip;
    return DecodeClipCacheFile(bytes, synth::ThemeCacheKey(theme), &clip, problem);
}

// The first visit to a stage makes its theme and keeps it in the player's data folder; on a later
// run the start button finds the music ready at once. A kept file that was damaged meanwhile is
// told, made again and replaced, and the music plays as before. (The first stage's theme is asked
// for as the game starts; the next stage's only when the player turns to it, which is what is timed.)
TEST_F(DesktopScreenshotTest, ALaterVisitFindsTheStageMusicReadyAndADamagedKeptThemeIsMadeAgain) {
    fs::remove_all(shots / "music-cache-data");
    const fs::path data = RoundData("music-cache-data");
    const fs::path kept = data / "music-cache" / ThemeCacheEntry("musicMedium");
    const std::string script =
        "until state == Welcome within 20\n"
        "advance 20\n"
        "click welcomeStartPrompt\n"
        "until state == StageSelect within 5\n"
        "key tap Right\n"
        "wait-music\n"
        "advance 5\n"
        "quit\n";
    std::string problem;

    ASSERT_TRUE(Drive(script, "", data)) << "see " << DriveLog();
    const long firstWait = MusicWaitFrames(DriveLogText());
    ASSERT_GE(firstWait, 0) << DriveLogText();
    EXPECT_TRUE(KeptThemeIsGood(kept, synth::Theme::Medium, &problem)) << problem;

    ASSERT_TRUE(Drive(script, "", data)) << "see " << DriveLog();
    const long laterWait = MusicWaitFrames(DriveLogText());
    EXPECT_GE(laterWait, 0) << DriveLogText();
    // Reading the kept theme takes about a hundredth of a second, within the frame it is asked for; on
    // a machine so busy that the first visit's making stretches, the reading stretches alike, so the
    // test asks for a frame or two or a tenth of the first wait, whichever is longer.
    EXPECT_LE(laterWait, std::max(2L, firstWait / 10))
        << "the kept theme is read at once (the first visit waited " << firstWait << " frames)";
    EXPECT_EQ(DriveLogText().find("music cache"), std::string::npos) << DriveLogText();
    std::cout << "the start button waited " << firstWait << " frames on the first visit, " << laterWait
              << " on the next\n";

    // A flipped byte in the samples, as a failing disk would leave it.
    {
        std::fstream file(kept, std::ios::in | std::ios::out | std::ios::binary);
        file.seekg(100000);
        const char byte = static_cast<char>(file.get());
        file.seekp(100000);
        file.put(static_cast<char>(byte ^ 0x40));
    }
    ASSERT_FALSE(KeptThemeIsGood(kept, synth::Theme::Medium, &problem));
    ASSERT_TRUE(Drive(script, "", data)) << "the game plays on; see " << DriveLog();
    const std::string log = DriveLogText();
    EXPECT_NE(log.find("zorblent: music cache: musicMedium.clip: its samples are damaged; made again"),
              std::string::npos)
        << log;
    EXPECT_GE(MusicWaitFrames(log), 0) << log;
    EXPECT_TRUE(KeptThemeIsGood(kept, synth::Theme::Medium, &problem)) << "replaced by a good file: " << problem;
}

// From the start to the stage select, as a player taps through.
constexpr const char* kToStageSelect =
    "until state == Welcome within 20\n"
    "advance 20\n"
    "click welcomeStartPrompt\n"
    "until state == StageSelect within 5\n";

// The services' tests write the player's files themselves and open nothing outside the game.
class DesktopServicesTest : public DesktopScreenshotTest {
protected:
    void SetUp() override {
        DesktopScreenshotTest::SetUp();
        LocalServicesScreen().AddTo(scene);  // as the host adds it
    }
    fs::path DataFolder(const std::string& name, const std::string& progress, const std::string& services = "",
                        int language = 10) {
        const fs::path data = shots / name;
        fs::remove_all(data);
        fs::create_directories(data);
        std::ofstream(data / "progress.txt")
            << "# Zorblent saved progress, format 1\nint Language = " << language << "\n"
            << progress;
        if (!services.empty()) std::ofstream(data / "services.txt") << services;
        return data;
    }
    std::string Log() {
        std::ifstream in(DriveLog());
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    static std::string FileText(const fs::path& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
};

TEST_F(DesktopServicesTest, TheLocalLeaderboardAndAchievementsShowWhatWasReported) {
    const fs::path data = DataFolder("services-data",
                                     "float BestTime0 = 0.5\nint Attempts0 = 12\nint TipCounter = 99\n"
                                     "float BestTime4 = 125\nint Coins = 180\n",
                                     "# Zorblent local game services, format 1\nplayer Tester\n");
    ASSERT_TRUE(Drive(std::string(kToStageSelect) +
                          "wait-music\n"
                          "autoplay miss-after 1\n"
                          "click stageSelectStartPrompt\n"
                          "until state == Playing within 5\n"
                          "until state == GameOver within 20\n"
                          "advance 30\n"
                          "click gameOverRetryPrompt\n"
                          "until state == Playing within 5\n"
                          "until state == GameOver within 20\n"
                          "autoplay off\n"
                          "advance 30\n"
                          "click gameOverStageSelect\n"
                          "until state == StageSelect within 5\n"
                          "advance 10\n"
                          "print stageSelectDifficultyBestValueText\n"
                          "click stageSelectLeaderboardAndroid\n"
                          "advance 5\n"
                          "print servicesScreenTitle\n"
                          "print servicesScreenRows\n"
                          "capture " +
                          (shots / "local-leaderboard.png").string() +
                          "\n"
                          "key tap Escape\n"
                          "advance 5\n"
                          "print servicesScreen\n"
                          "until state == StageSelect within 1\n"
                          "key tap Escape\n"
                          "until state == Welcome within 5\n"
                          "advance 10\n"
                          "click welcomeAchievementsAndroid\n"
                          "advance 5\n"
                          "print servicesScreenRows\n"
                          "click servicesScreenBack\n"
                          "advance 5\n"
                          "print servicesScreen\n"
                          "quit\n",
                      "--no-open", data))
        << "see " << DriveLog();
    const std::string log = Log();
    EXPECT_NE(log.find("print servicesScreenTitle shown=1 text=LEADERBOARD\\n8-BIT"), std::string::npos) << log;
    // The best the two rounds made, as the stage select shows it, is the leaderboard's one row.
    const std::string bestLine = "print stageSelectDifficultyBestValueText shown=1 text=";
    const std::size_t at = log.find(bestLine);
    ASSERT_NE(at, std::string::npos) << log;
    const std::string best = log.substr(at + bestLine.size(), log.find('\n', at) - at - bestLine.size());
    EXPECT_GT(std::stof(best), 0.5f) << "a round beat the saved best";
    EXPECT_NE(log.find("print servicesScreenRows shown=1 text=1.  Tester   " + best + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("128-BIT   UNLOCKED"), std::string::npos) << "a best of 125 s unlocks the last stage's: " << log;
    EXPECT_NE(log.find("8-BIT   LOCKED"), std::string::npos) << log;
    EXPECT_EQ(log.find("print servicesScreen shown=1"), std::string::npos) << "Escape and back close it: " << log;
    const RgbImage shot = Shot("local-leaderboard.png");
    EXPECT_GT(TextInk(shot, "servicesScreenRows"), 0.002f) << "the row is drawn over the game";
    EXPECT_LT(TextInk(shot, "stageSelectTopLeaderboardSecondTime"), 0.005f) << "the stage select is dimmed behind";
    const std::string file = FileText(data / "services.txt");
    EXPECT_NE(
        file.find("best zorblentleader0001 " + best.substr(0, best.find('.')) + best.substr(best.find('.') + 1) + "\n"),
        std::string::npos)
        << file;
    EXPECT_NE(file.find("unlocked zorblentachieve005\n"), std::string::npos) << file;
}

// The client's screens are the host's, but they speak the player's language (Japanese here).
TEST_F(DesktopServicesTest, TheServicesScreensSpeakThePlayersLanguage) {
    const fs::path data = DataFolder("services-japanese", "int TipCounter = 99\n",
                                     "# Zorblent local game services, format 1\nplayer Tester\n", 22);
    ASSERT_TRUE(
        Drive("until state == Welcome within 20\n"
              "advance 20\n"
              "click welcomeAchievementsAndroid\n"
              "advance 5\n"
              "print servicesScreenTitle\n"
              "print servicesScreenRows\n"
              "print servicesScreenBackText\n"
              "quit\n",
              "--no-open", data))
        << "see " << DriveLog();
    const std::string log = Log();
    EXPECT_NE(log.find("print servicesScreenTitle shown=1 text=実績\n"), std::string::npos) << log;
    EXPECT_NE(log.find("text=8-BIT   ロック中\\n16-BIT   ロック中"), std::string::npos) << log;
    EXPECT_NE(log.find("print servicesScreenBackText shown=1 text=戻る\n"), std::string::npos) << log;
}

TEST_F(DesktopServicesTest, AShareWritesTheWindowsPictureWithItsTitleAndPutsTheTextOnTheClipboard) {
    const fs::path data = DataFolder("share-data", "float BestTime0 = 42.7\nint Attempts0 = 12\nint SignedOut = 1\n");
    const fs::path config = shots / "share-config", pictures = shots / "share-pictures";
    fs::remove_all(pictures);
    fs::create_directories(config);
    fs::create_directories(pictures);
    std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << pictures.string() << "\"\n";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const bool ran = Drive(std::string(kToStageSelect) +
                               "advance 45\n"
                               "click stageSelectShareAndroid\n"
                               "advance 10\n"
                               "print-clipboard\n"
                               "quit\n",
                           "--no-open", data);
    ::unsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(ran) << "see " << DriveLog();
    const std::string log = Log();
    EXPECT_NE(log.find("clipboard: 42.7s on #zorblent 8-BIT.\nhttps://zorblent.example"), std::string::npos) << log;
    ASSERT_TRUE(fs::exists(data / "Zorblent.png"));
    ASSERT_TRUE(fs::exists(pictures / "Zorblent.png")) << "copied into the pictures folder: " << log;
    RgbImage picture;
    std::string error;
    ASSERT_TRUE(ReadPng((pictures / "Zorblent.png").string(), &picture, &error)) << error;
    EXPECT_EQ(picture.width, kWidth);
    EXPECT_EQ(picture.height, kHeight);
    EXPECT_GT(TextInk(picture, "shareTitle"), 0.02f) << "the share title";
    for (const char* button : {"stageSelectStartPrompt", "stageSelectLeft", "stageSelectRight", "backButton",
                               "stageSelectColors", "welcomeSignInAndroid"})
        EXPECT_LT(TextInk(picture, button), 0.005f) << button << " is left out of the picture";
}

TEST_F(DesktopServicesTest, ADamagedServicesFileIsNamedAndKeptAsideAndTheGamePlays) {
    const std::string damaged = "# not what the game writes\nbest of luck\n";
    const fs::path data = DataFolder("damaged-services", "float BestTime0 = 42.7\nint Attempts0 = 12\n", damaged);
    ASSERT_TRUE(Drive(std::string(kToStageSelect) + "advance 10\n"
                                                    "quit\n",
                      "--no-open", data))
        << "see " << DriveLog();
    const std::string log = Log();
    EXPECT_NE(log.find("zorblent: game services: " + (data / "services.txt").string() + ":2:"), std::string::npos)
        << log;
    EXPECT_NE(log.find("services.txt.damaged-N"), std::string::npos) << log;
    EXPECT_EQ(FileText(data / "services.txt.damaged-1"), damaged);
    EXPECT_NE(FileText(data / "services.txt").find("best zorblentleader0001 427"), std::string::npos)
        << "the best time is reported to the fresh file";
}

}  // namespace
}  // namespace zorblent
