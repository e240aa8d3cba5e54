// Two desktop games, each with its own data folder and its own virtual display, play a round each
// against one score server the test starts on 127.0.0.1, over https with a certificate of a CA the
// test made, which the games are told to trust in place of the system's store (verification stays
// on). Each then sees the other on the stage's board (the client's own leaderboard screen) and in
// the stage select's top three. The second game sees the first right after its round; the first
// sees the second when it starts again. Each watches the other's run from the board.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "tests/server/ServerProcess.h"
#include "tests/server/TestCertificates.h"

namespace zorblent {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

fs::path BuildDir() {
    char path[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? fs::path(std::string(path, static_cast<std::size_t>(n))).parent_path().parent_path()
                 : fs::path("build");
}

std::string FileText(const fs::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

constexpr const char* kToStageSelect =
    "until state == Welcome within 20\n"
    "advance 20\n"
    "click welcomeStartPrompt\n"
    "until state == StageSelect within 5\n";

// A new player is asked for a name once signed in, over the welcome screen.
std::string NameAtFirstSignIn(const std::string& name) {
    return "until state == Welcome within 20\n"
           "wait-shown namePrompt 10\n"
           "type " +
           name +
           "\n"
           "key tap Return\n"
           "wait-hidden namePrompt 10\n";
}

// A new player's first round on the first stage, begun once the round ticket the game asks for is
// in hand (a round without one is not reported), then long enough at the game-over screen for the
// report and the top three asked for a second later.
std::string Round(const std::string& name, int missAfterSeconds) {
    return NameAtFirstSignIn(name) + std::string(kToStageSelect) + "wait-music\nwait-ticket 20\nautoplay miss-after " +
           std::to_string(missAfterSeconds) +
           "\nclick stageSelectStartPrompt\nuntil state == Playing within 5\nuntil state == GameOver within "
           "30\nautoplay off\nadvance 150\n"
           "click gameOverStageSelect\nuntil state == StageSelect within 5\n";
}

// The stage select's panel and the stage's board, a line a row; then the run on the board's line
// `watch` is watched to its end and left, and the board is there again.
std::string LookAtTheBoards(int watch) {
    const std::string line = std::to_string(watch);
    return "advance 60\n"
           "print stageSelectTopLeaderboard\n"
           "print stageSelectTopLeaderboardSecondTime\n"
           "click stageSelectLeaderboardAndroid\n"
           "advance 90\n"
           "print servicesScreenLine0Text\n"
           "print servicesScreenLine1Text\n"
           "print servicesScreenLine2\n"
           "click servicesScreenWatch" +
           line +
           "\n"
           "advance 90\n"
           "print watchingRunText\n"
           "watch-ended 30\n"
           "key tap Escape\n"
           "advance 10\n"
           "print servicesScreenLine" +
           line +
           "Text\n"
           "print servicesScreenNotice\n"
           "key tap Escape\n"
           "advance 5\n"
           "quit\n";
}

class TwoDesktopGamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        zorblent = BuildDir() / "hosts/desktop/zorblent";
        if (!fs::exists(zorblent)) GTEST_SKIP() << "the desktop host was not built (SDL2 missing)";
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): no virtual display";
        folder = BuildDir() / "online-games";
        fs::remove_all(folder);
        fs::create_directories(folder);
        certificates = server::test::MakeCertificates("two-desktop-games");
        ASSERT_TRUE(certificates.made) << "the openssl program could not make the test's certificates";
        server = std::make_unique<server::test::ServerProcess>(
            (folder / "scores.sqlite").string(),
            std::vector<std::string>{"--tls-cert", certificates.certificate, "--tls-key", certificates.key});
        ASSERT_GT(server->port(), 0);
    }
    void TearDown() override {
        if (!certificates.folder.empty()) fs::remove_all(certificates.folder);
    }
    // A player past the tutorial (a best time already), whose rounds keep their replays.
    fs::path Data(const std::string& name) {
        const fs::path data = folder / name;
        fs::create_directories(data);
        std::ofstream(data / "progress.txt")
            << "# Zorblent saved progress, format 1\nint Language = 10\nint Attempts0 = 12\nint TipCounter = 99\n"
               "float BestTime0 = 0.5\n";
        return data;
    }
    // Runs one game with a drive script on a virtual display of its own; the drive's log and the
    // fields it ended with are `run`.log and `run`.json.
    bool Play(const fs::path& data, const std::string& run, const std::string& script) {
        const fs::path scriptPath = folder / (run + ".drive");
        std::ofstream(scriptPath) << script;
        static int launches = 0;
        const std::string firstDisplay = std::to_string(300 + ::getpid() % 1500 * 4 + launches++ % 4);
        const std::string command =
            "ZORBLENT_DATA_DIR=" + data.string() + " ZORBLENT_SCORE_SERVER_CA=" + certificates.ca +
            " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 120 " + "xvfb-run -a -n " + firstDisplay +
            " -s '-screen 0 1280x1024x24' " + zorblent.string() +
            " --size 540x960 --seed 7 --no-open --score-server https://127.0.0.1:" + std::to_string(server->port()) +
            " --fields " + (folder / (run + ".json")).string() + " --drive " + scriptPath.string() + " > " +
            (folder / (run + ".log")).string() + " 2>&1";
        return std::system(command.c_str()) == 0;
    }
    std::string PlayerId(const fs::path& data) {
        const Json account = Json::parse(FileText(data / "online/online-account.json"), nullptr, false);
        return account.is_object() ? std::to_string(account.value("player_id", 0)) : "";
    }
    // The user ids of the first stage's top three, as the game holds them.
    std::set<std::string> TopThree(const std::string& run) {
        const Json fields = Json::parse(FileText(folder / (run + ".json")), nullptr, false);
        std::set<std::string> ids;
        if (fields.is_object() && fields.contains("m_leaderboardScoreUserID"))
            for (const Json& id : fields["m_leaderboardScoreUserID"][0])
                if (id.is_string() && !id.get<std::string>().empty()) ids.insert(id.get<std::string>());
        return ids;
    }
    static std::size_t Count(const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    fs::path zorblent, folder;
    server::test::Certificates certificates;
    std::unique_ptr<server::test::ServerProcess> server;
};

TEST_F(TwoDesktopGamesTest, EachGameSeesTheOtherOnTheBoardAndInTheTopThree) {
    const fs::path a = Data("a"), b = Data("b");
    ASSERT_TRUE(Play(a, "a-round", Round("Ada", 2) + "quit\n")) << FileText(folder / "a-round.log");
    ASSERT_TRUE(Play(b, "b-round", Round("Bo", 3) + LookAtTheBoards(1))) << FileText(folder / "b-round.log");
    ASSERT_TRUE(Play(a, "a-again", std::string(kToStageSelect) + LookAtTheBoards(0)))
        << FileText(folder / "a-again.log");

    const std::string ada = PlayerId(a), bo = PlayerId(b);
    ASSERT_FALSE(ada.empty());
    ASSERT_FALSE(bo.empty());
    ASSERT_NE(ada, bo);
    EXPECT_TRUE(fs::exists(a / "replays/last-0.zrp")) << "the round's replay went with its report";
    const std::set<std::string> both = {ada, bo};
    EXPECT_EQ(TopThree("b-round"), both) << "the second game, after its round";
    EXPECT_EQ(TopThree("a-again"), both) << "the first game, started again";
    for (const std::string run : {"b-round", "a-again"}) {
        SCOPED_TRACE(run);
        const std::string log = FileText(folder / (run + ".log"));
        EXPECT_NE(log.find("print stageSelectTopLeaderboard shown=1"), std::string::npos) << log;
        EXPECT_EQ(log.find("print stageSelectTopLeaderboardSecondTime shown=1 text=0.0"), std::string::npos)
            << "the second place is filled: " << log;
        // Two rows, one for each game, each with its run to watch, which was watched to its end.
        EXPECT_NE(log.find("print servicesScreenLine0Text shown=1 text=1.  "), std::string::npos) << log;
        EXPECT_NE(log.find("print servicesScreenLine1Text shown=1 text=2.  "), std::string::npos) << log;
        EXPECT_NE(log.find("print servicesScreenLine2 shown=0"), std::string::npos) << log;
        // Each under the name its player typed at the first sign-in.
        EXPECT_NE(log.find(".  Ada   "), std::string::npos) << log;
        EXPECT_NE(log.find(".  Bo   "), std::string::npos) << log;
        EXPECT_EQ(Count(log, "print servicesScreenLine" + std::string(run == "b-round" ? "1" : "0") + "Text shown=1"),
                  2u)
            << "the board is there again after watching: " << log;
        EXPECT_NE(log.find("print servicesScreenNotice shown=1 text=\n"), std::string::npos) << log;
        // Each game watches its own run (the two tie, and the first to reach the time ranks first):
        // the caption says so rather than naming the player.
        EXPECT_NE(log.find("print watchingRunText shown=1 text=8-BIT\\nYOUR BEST\n"), std::string::npos) << log;
    }
}

}  // namespace
}  // namespace zorblent
