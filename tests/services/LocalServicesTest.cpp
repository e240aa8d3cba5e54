// The desktop's offline services: the local game-services client and its file, the JSON-lines
// analytics sink, the build's settings file, and the words service answers are recorded in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/TextFile.h"
#include "engine/replay/ServiceAnswerWords.h"
#include "engine/services/JsonLinesAnalytics.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/LocalServicesScreen.h"
#include "engine/services/SettingsFile.h"
#include "engine/storage/DamagedCopies.h"
#include "platform/Layout.h"

namespace zorblent {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own, removed afterwards.
class Folder {
public:
    Folder() {
        // mkdtemp writes the real name over the six X characters, so it needs a string it can
        // change. m_path is set only when the folder was made, which leaves the destructor nothing
        // to delete after a failure.
        std::string path = (fs::temp_directory_path() / "zorblent-services-XXXXXX").string();
        if (::mkdtemp(path.data()) != nullptr) m_path = path;
    }
    ~Folder() {
        // The overload with an error code does not throw on a file system error, which in a
        // destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// The read error is not passed on. Callers compare the text with what they expect instead of
// asking whether the read worked.
std::string Read(const std::string& path) {
    std::string text, error;
    ReadTextFile(path, &text, &error);
    return text;
}

// Loads the settings file from the source assets, so the tests run with the identifiers the game
// ships. A problem found while loading is recorded with EXPECT, because an ASSERT cannot be used
// in a function that returns a value.
BuildSettings ShippedSettings() {
    BuildSettings settings;
    EXPECT_TRUE(LoadSettingsFile(std::string(ZORBLENT_SOURCE_ASSET_DIR) + "/settings.json", &settings).empty());
    return settings;
}

class LocalClient : public ::testing::Test {
protected:
    // Each call makes a new client on the same file path and answer queue. A second client
    // therefore acts like the next start of the game and knows what the file tells it once Load
    // has run.
    LocalGameServices Client() { return LocalGameServices(path, answers, settings, "Ada Lovelace"); }

    // Must stay above path, since members are initialised in the order they are declared and path
    // is built from this folder.
    Folder folder;
    std::string path = folder / "services.txt";
    AnswerQueue answers;
    BuildSettings settings = ShippedSettings();
};

TEST_F(LocalClient, AnswersComeBetweenFramesNeverInsideTheCall) {
    LocalGameServices client = Client();
    std::vector<bool> signIns;
    client.Authenticate([&](bool ok) { signIns.push_back(ok); });
    EXPECT_TRUE(signIns.empty());
    // Drain runs the answers that are waiting and returns how many it ran. The sign-in callback
    // has not run before this point.
    EXPECT_EQ(answers.Drain(), 1);
    EXPECT_EQ(signIns, std::vector<bool>{true});
    EXPECT_TRUE(client.IsAuthenticated());
    // An answer that asks again waits for the next drain.
    int asked = 0;
    // A std::function and not auto, because the lambda passes itself on by name. It asks again
    // while the count is below 3, so the first two answers each queue another request. Each drain
    // still runs one answer, which leaves asked at 2 and a third request waiting.
    std::function<void(bool)> again = [&](bool) {
        if (++asked < 3) client.Authenticate(again);
    };
    client.Authenticate(again);
    EXPECT_EQ(answers.Drain(), 1);
    EXPECT_EQ(answers.Drain(), 1);
    EXPECT_EQ(asked, 2);
}

TEST_F(LocalClient, KeepsTheBestScoreAndTheUnlocksInItsFileAndAnswersFromIt) {
    {
        // The inner scope ends this client before the next one is made, so what the second knows
        // has come through the file.
        LocalGameServices client = Client();
        std::vector<bool> reports;
        client.ReportScore(634, settings.leaderboardIds[1], [&](bool ok) { reports.push_back(ok); });  // not signed in
        client.Authenticate([](bool) {});
        client.ReportScore(634, settings.leaderboardIds[1], [&](bool ok) { reports.push_back(ok); });
        client.ReportScore(500, settings.leaderboardIds[1], [&](bool ok) { reports.push_back(ok); });  // lower
        client.ReportScore(10, "noSuchLeaderboard0", [&](bool ok) { reports.push_back(ok); });
        client.ReportProgress(settings.achievementIds[1], 100.0, [&](bool ok) { reports.push_back(ok); });
        answers.Drain();
        // One drain answers all the calls in the order they were made. The report before the
        // sign-in and the one for an unknown board fail. The 500 is accepted although 634 stays
        // the best, since a lower score is no error that the game should send again.
        EXPECT_EQ(reports, (std::vector<bool>{false, true, true, false, true}));
        EXPECT_EQ(Read(path), "# Zorblent local game services, format 1\nbest " + settings.leaderboardIds[1] +
                                  " 634\nunlocked " + settings.achievementIds[1] + "\n");
        EXPECT_FALSE(fs::exists(path + ".tmp"));
    }
    LocalGameServices again = Client();
    // An empty list means that no line of the file was found faulty.
    EXPECT_TRUE(again.Load().empty());
    again.Authenticate([](bool) {});
    std::vector<LeaderboardScore> rows;
    ScoresStatus status = ScoresStatus::Failure;
    std::string answeredId;
    again.LoadScores(settings.leaderboardIds[1], {}, [&](std::string_view id, ScoresStatus s, auto scores) {
        answeredId = id;
        status = s;
        // Copies the rows out inside the callback, so that the checks after the drain do not
        // depend on how long the client keeps its own.
        rows.assign(scores.begin(), scores.end());
    });
    std::vector<UserProfile> profiles;
    again.LoadUsers(std::vector<std::string>{"local", "stranger"},
                    [&](auto answer) { profiles.assign(answer.begin(), answer.end()); });
    answers.Drain();
    EXPECT_EQ(answeredId, settings.leaderboardIds[1]);
    EXPECT_EQ(status, ScoresStatus::Success);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].userId, "local");
    EXPECT_EQ(rows[0].value, 634);
    ASSERT_EQ(profiles.size(), 1u) << "a user id the client does not know has no profile";
    EXPECT_EQ(profiles[0].displayName, "Ada Lovelace") << "the system's name when the file names none";
    EXPECT_TRUE(again.Unlocked(1));
    EXPECT_FALSE(again.Unlocked(0));
}

TEST_F(LocalClient, ADamagedFileIsReadAsFarAsItGoesNamedAndKeptAside) {
    const std::string damaged = "# Zorblent local game services, format 1\nplayer Grace\nbest " +
                                settings.leaderboardIds[0] + " 421\nbest " + settings.leaderboardIds[2] +
                                " lots\nscribble\n";
    // The unnamed stream closes at the end of this statement, so the whole text is in the file
    // before Load reads it.
    std::ofstream(path) << damaged;
    LocalGameServices client = Client();
    const std::vector<std::string> problems = client.Load();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], path + ":4: expected \"best LEADERBOARD SCORE\" with a whole score of at least 0");
    EXPECT_EQ(problems[1], path + ":5: expected \"player\", \"best\" or \"unlocked\", got \"scribble\"");
    EXPECT_EQ(client.PlayerName(), "Grace");
    EXPECT_EQ(client.Best(0), 421);
    EXPECT_EQ(Read(path), damaged) << "nothing is written before something changes";
    client.Authenticate([](bool) {});
    client.ReportScore(700, settings.leaderboardIds[3], [](bool) {});
    answers.Drain();
    // Before the first rewrite the damaged text is put aside unchanged. The new file keeps the
    // player and the score that could be read, adds the new score and no longer has the two bad
    // lines.
    EXPECT_EQ(Read(DamagedCopyPath(path, 1)), damaged);
    EXPECT_EQ(Read(path), "# Zorblent local game services, format 1\nplayer Grace\nbest " + settings.leaderboardIds[0] +
                              " 421\nbest " + settings.leaderboardIds[3] + " 700\n");
}

TEST_F(LocalClient, AScoreTheFileCannotKeepIsRefusedSoTheGameReportsItAgain) {
    // The parent folder does not exist, so the write must fail.
    LocalGameServices client(folder / "no-such-folder/services.txt", answers, settings, "Ada");
    client.Authenticate([](bool) {});
    // Starts as true, so the check fails if the answer never comes as well as if it is wrong.
    bool reported = true;
    client.ReportScore(100, settings.leaderboardIds[0], [&](bool ok) { reported = ok; });
    answers.Drain();
    EXPECT_FALSE(reported);
    // The score is not kept in memory either, so the client does not show a best that would be
    // gone after a restart. The failed answer leaves the game's reported flag at 0, and the next
    // sign-in sends the time again.
    EXPECT_EQ(client.Best(0), 0);
    EXPECT_NE(client.LastError().find("no-such-folder"), std::string::npos) << client.LastError();
}

TEST_F(LocalClient, ItsScreensOpenOnlyForItsOwnLeaderboardsWhenSignedIn) {
    LocalGameServices client = Client();
    client.ShowAchievements();
    EXPECT_EQ(client.OpenScreen(), LocalGameServices::Screen::None);
    // No drain is needed before the board below opens: the client counts as signed in from the
    // call on, and only the answer waits in the queue.
    client.Authenticate([](bool) {});
    client.ShowLeaderboard("noSuchLeaderboard0");
    EXPECT_EQ(client.OpenScreen(), LocalGameServices::Screen::None);
    client.ShowLeaderboard(settings.leaderboardIds[4]);
    EXPECT_EQ(client.OpenScreen(), LocalGameServices::Screen::Leaderboard);
    EXPECT_EQ(client.OpenLeaderboard(), 4);
    client.CloseScreen();
    EXPECT_EQ(client.OpenScreen(), LocalGameServices::Screen::None);
}

// The screens are drawn over the whole window, letterbox bars included, and the achievements say
// what unlocks one (in the game's words) until every one is unlocked.
TEST_F(LocalClient, ItsScreensDimTheWholeWindowAndTheAchievementsSayWhatUnlocksOne) {
    LocalGameServices client = Client();
    Scene scene;
    LocalServicesScreen screen;
    screen.AddTo(scene);
    screen.SetAchievementHint([] { return std::string("REACH 120 SECONDS"); });
    client.Authenticate([](bool) {});
    client.ShowAchievements();
    ASSERT_TRUE(screen.Update(client));
    const Element& cover = *scene.Find("servicesScreenCover");
    // The sizes run from tall to very wide, so that bars would appear on different sides. The
    // cover's corners are turned into screen coordinates and must reach from 0, 0 or beyond to the
    // full width and height.
    for (const auto& [w, h] :
         {std::pair{540, 960}, std::pair{1280, 720}, std::pair{1536, 2048}, std::pair{2560, 720}}) {
        const ElementGeometry g = ComputeGeometry(cover, CanvasMetrics::For(w, h));
        const Vec2 lo = g.localToScreen.Apply(g.rectMin), hi = g.localToScreen.Apply(g.rectMax);
        EXPECT_TRUE(cover.IsShown() && lo.x <= 0.0f && lo.y <= 0.0f && hi.x >= static_cast<float>(w) &&
                    hi.y >= static_cast<float>(h))
            << "the dim covers (" << lo.x << ", " << lo.y << ") to (" << hi.x << ", " << hi.y << ") of a " << w << "x"
            << h << " window";
    }
    const Element& hint = *scene.Find("servicesScreenHint");
    EXPECT_TRUE(hint.IsShown());
    EXPECT_EQ(hint.text->text, "REACH 120 SECONDS");

    for (const std::string& id : settings.achievementIds) client.ReportProgress(id, 100.0, [](bool) {});
    answers.Drain();
    // The screen is closed, updated and opened again, so the hint is worked out anew with all
    // achievements unlocked.
    client.CloseScreen();
    screen.Update(client);
    client.ShowAchievements();
    screen.Update(client);
    EXPECT_EQ(hint.text->text, "") << "nothing is left to unlock";
    client.CloseScreen();
    screen.Update(client);
    client.ShowLeaderboard(settings.leaderboardIds[0]);
    screen.Update(client);
    EXPECT_EQ(hint.text->text, "") << "a board has no achievements";
}

TEST(JsonLinesAnalyticsTest, EachEventIsOneLineWithTimeNameAndTypedParametersInOrder) {
    Folder folder;
    // The clock is a function returning milliseconds since the Unix epoch. A fixed one makes the
    // whole line predictable: its last three digits, 123, are the fraction of the second in the
    // text.
    JsonLinesAnalytics sink(folder / "analytics.jsonl", JsonLinesAnalytics::kDefaultCapBytes,
                            [] { return std::int64_t{1798124645123}; });
    // One parameter of each type, to show that the type is written beside the value. 12.5 has an
    // exact binary form, so it prints without stray digits. The event after it has no parameters
    // and still gets an empty list.
    const AnalyticsParam params[] = {
        {"difficulty", std::string_view("Easy")}, {"time", 12.5f}, {"attempts", 3}, {"newSlowMotionState", false}};
    sink.CustomEvent("playingSlowMotion", params);
    sink.CustomEvent("tutorialStart", {});
    EXPECT_EQ(Read(folder / "analytics.jsonl"),
              "{\"time\":\"2026-12-24T15:04:05.123Z\",\"event\":\"playingSlowMotion\",\"params\":["
              "{\"name\":\"difficulty\",\"type\":\"text\",\"value\":\"Easy\"},"
              "{\"name\":\"time\",\"type\":\"float\",\"value\":12.5},"
              "{\"name\":\"attempts\",\"type\":\"int\",\"value\":3},"
              "{\"name\":\"newSlowMotionState\",\"type\":\"bool\",\"value\":false}]}\n"
              "{\"time\":\"2026-12-24T15:04:05.123Z\",\"event\":\"tutorialStart\",\"params\":[]}\n");
    EXPECT_TRUE(sink.LastError().empty());
}

TEST(JsonLinesAnalyticsTest, TheFileIsRotatedAtItsCapSoItNeverGrowsWithoutBound) {
    Folder folder;
    const std::string path = folder / "analytics.jsonl";
    // Built with the same time, 0, that the sink's clock returns, so its length matches the lines
    // the sink writes. Line leaves out the line break, which is added here to get the size on
    // disk.
    const std::string line = JsonLinesAnalytics::Line(0, "stageStart", {}) + "\n";
    // Room for exactly three lines.
    JsonLinesAnalytics sink(path, 3 * line.size(), [] { return std::int64_t{0}; });
    for (int i = 0; i < 3; ++i) sink.CustomEvent("stageStart", {});
    EXPECT_EQ(fs::file_size(path), 3 * line.size()) << "an exact fit stays in one file";
    EXPECT_FALSE(fs::exists(folder / "analytics.1.jsonl"));
    // The fourth line would pass the cap, so the full file moves to analytics.1.jsonl first and
    // this line starts a new one.
    sink.CustomEvent("stageStart", {});
    EXPECT_EQ(fs::file_size(path), line.size());
    EXPECT_EQ(fs::file_size(folder / "analytics.1.jsonl"), 3 * line.size());
    // That makes 14 events in all, with a new file begun at the 4th, 7th, 10th and 13th. The
    // current file ends with 2 lines and the rotated one with 3, as each rotation replaces the one
    // before.
    for (int i = 0; i < 10; ++i) sink.CustomEvent("stageStart", {});
    EXPECT_LE(fs::file_size(path), 3 * line.size());
    EXPECT_LE(fs::file_size(folder / "analytics.1.jsonl"), 3 * line.size());
}

TEST(JsonLinesAnalyticsTest, AnUnwritableFileCostsTheEventsNotTheGame) {
    Folder folder;
    JsonLinesAnalytics sink(folder / "missing/analytics.jsonl");
    // The folder is missing, so the event cannot be written. The call returns as usual and leaves
    // the reason in LastError.
    sink.CustomEvent("stageStart", {});
    EXPECT_NE(sink.LastError().find("missing/analytics.jsonl"), std::string::npos);
}

TEST(SettingsFileTest, TheShippedFileHoldsTenIdentifiersAndFourWebAddresses) {
    const BuildSettings s = ShippedSettings();
    for (const auto& ids : {s.leaderboardIds, s.achievementIds})
        for (const std::string& id : ids) EXPECT_EQ(id.size(), 18u) << id;
    for (const std::string* url : {&s.storePage, &s.shareLink, &s.makerSocialPage, &s.makerWebsite})
        EXPECT_TRUE(IsWebAddress(*url)) << *url;
    EXPECT_EQ(s.scoreServer, "") << "the shipped game keeps its scores on the device unless told otherwise";
}

TEST(SettingsFileTest, BadValuesAreNamedAndLeftOut) {
    // The raw string needs a delimiter of its own, because the text contains a bracket followed by
    // a quote after alert(1), which would end a plain one.
    const std::string text = R"json({
      "gameServices": {
        "leaderboards": [{"id": "short", "name": "8-BIT"}, {"id": "zorblentleader0002"}, {"id": "zorblentleader0003"},
                         {"id": "zorblentleader0004"}, {"id": "zorblentleader0005"}],
        "achievements": []
      },
      "storePage": "file:///etc/passwd",
      "shareLink": "https://zorblent.example",
      "credits": {"gameBy": "javascript:alert(1)", "website": "https:// spaced"},
      "scoreServer": "ftp://scores.example"
    })json";
    BuildSettings s;
    const std::vector<std::string> problems = ParseSettings(text, "settings.json", &s);
    // Looks for a setting's path in the list of problems, so the rest of the wording can change
    // without breaking the test.
    const auto mentions = [&](std::string_view what) {
        for (const std::string& p : problems)
            if (p.find(what) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(mentions("gameServices.leaderboards[0].id")) << ::testing::PrintToString(problems);
    EXPECT_TRUE(mentions("gameServices.achievements"));
    EXPECT_TRUE(mentions("storePage"));
    EXPECT_TRUE(mentions("credits.gameBy"));
    EXPECT_TRUE(mentions("credits.website"));
    EXPECT_TRUE(mentions("scoreServer"));
    EXPECT_EQ(s.scoreServer, "") << "the scores then stay on the device";
    EXPECT_EQ(s.leaderboardIds[0], "");
    // A bad identifier leaves its own place empty and does not move the others up. Otherwise stage
    // 1 would report to the board of stage 2.
    EXPECT_EQ(s.leaderboardIds[1], "zorblentleader0002");
    EXPECT_EQ(s.storePage, "");
    EXPECT_EQ(s.shareLink, "https://zorblent.example");
    EXPECT_EQ(s.makerSocialPage, "");
    EXPECT_EQ(s.makerWebsite, "");
    // Text that is not JSON at all also comes back as a problem in the list.
    EXPECT_FALSE(ParseSettings("{", "settings.json", &s).empty());
}

TEST(ServiceAnswerWordsTest, NamesAndIdsSurviveTheTripThroughAScriptLine) {
    // Holds the characters that have a meaning in a script line, such as the space between words,
    // "=" between id and name, ":" between id and score, and "%", which starts an escape.
    const std::string name = "Ada = 100% : \"the\tfirst\" #1";
    const auto back = UnescapeWord(EscapeWord(name));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, name);
    EXPECT_EQ(EscapeWord(name).find(' '), std::string::npos);
    EXPECT_EQ(ProfilesAnswerWords({{"local", "Ada L"}}), "profiles local=Ada%20L");
    EXPECT_EQ(ScoresAnswerWords(2, ScoresStatus::SuccessCached, {{"a:b", 12}}), "scores 2 cached a%3Ab:12");
    // An escape needs two hexadecimal digits after the "%". One that is cut short or has other
    // letters gives no value instead of a guess.
    EXPECT_FALSE(UnescapeWord("bad%4").has_value());
    EXPECT_FALSE(UnescapeWord("bad%zz").has_value());
}

}  // namespace
}  // namespace zorblent
