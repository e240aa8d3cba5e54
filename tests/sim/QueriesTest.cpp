/*
 * Runs script lines against a headless game and checks the JSON each query prints. The fixture
 * keeps one runner with its two text streams: Ask sends a line and returns its answer, while Host
 * gives direct access to the running game so that a test can plant values and then ask for them.
 * Further tests cover how long events are kept, how waiting gives up, the sound log on its own,
 * and the files behind the local services and a share.
 */
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "hosts/headless/ScriptRunner.h"
#include "hosts/headless/SoundLog.h"
#include "tests/sim/FakeAudio.h"

namespace zorblent {
namespace {

class Queries : public ::testing::Test {
protected:
    // The JSON line a single query prints.
    std::string Ask(std::string_view line) {
        // The stream keeps everything written to it, so it is emptied first to leave this query's
        // answer alone. The error stream is not emptied and serves as the failure text.
        out.str("");
        EXPECT_TRUE(runner.RunLine(line, 1, "test.sim")) << err.str();
        return out.str();
    }
    HeadlessHost& Host() {
        // Finish brings the game up when no line has done so yet, which lets a test call Host()
        // first. Further lines can still be run afterwards.
        EXPECT_TRUE(runner.Finish("test.sim")) << err.str();
        return *runner.Host();
    }

    // Declared before the runner that is given them: members are built in this order and destroyed
    // in reverse, so the streams are there for the runner's whole life.
    std::ostringstream out, err;
    ScriptRunner runner{{}, out, err};
};

TEST_F(Queries, FieldsPrintExactlyWithArraysWholeOrSliced) {
    // Covers how kinds of values look: a float keeps its decimal even when whole (3.0), an int has
    // none (0), an enum prints its name, and a slice includes both ends, so [1..2] holds two
    // names.
    EXPECT_EQ(Ask("field m_latencyCompensation m_playerSidesMin m_difficulty m_difficultyNames[1..2] "
                  "m_difficultyNames[4] m_gameOverTipCounter"),
              "{\"frame\":0,\"m_latencyCompensation\":0.009,\"m_playerSidesMin\":3.0,\"m_difficulty\":\"Easy\","
              "\"m_difficultyNames[1..2]\":[\"16-BIT\",\"32-BIT\"],\"m_difficultyNames[4]\":\"128-BIT\","
              "\"m_gameOverTipCounter\":0}\n");

    Game& game = Host().game();
    // Sized by hand so that the last index is known. The marker 7 at 8191 shows that neither the
    // whole array nor the slice stops short.
    game.m_track.assign(8192, 0);
    game.m_track[8191] = 7;
    // Printed as null below, since the headless game has no music source to point at.
    game.m_musicCurrent = game.musicEasy;
    const Json whole = Json::parse(Ask("field m_track"));
    ASSERT_EQ(whole["m_track"].size(), 8192u);
    EXPECT_EQ(whole["m_track"][8191], 7);
    EXPECT_EQ(Ask("field m_track[8190..8191] m_musicCurrent"),
              "{\"frame\":0,\"m_track[8190..8191]\":[0,7],\"m_musicCurrent\":null}\n");

    // Floats print shortest (the JSON library alone would print 2.0166655000000002), and what
    // JSON cannot hold prints as null.
    game.m_stateTimer = 2.0166655f;
    game.m_lastTime = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Ask("field m_stateTimer m_lastTime"), "{\"frame\":0,\"m_stateTimer\":2.0166655,\"m_lastTime\":null}\n");
}

TEST_F(Queries, AFieldAnswersToTheNameItWasOnceSpeltBy) {
    // Set once and asked for under both spellings; each answer is labelled with the name used in
    // the question.
    Host().game().m_lastPlayerPolygonTime = 1.5f;
    EXPECT_EQ(Ask("field m_lastPlayerPolgyonTime m_lastPlayerPolygonTime"),
              "{\"frame\":0,\"m_lastPlayerPolgyonTime\":1.5,\"m_lastPlayerPolygonTime\":1.5}\n");
}

TEST_F(Queries, ElementsByTheNamesTheGameUses) {
    Element* child = nullptr;
    for (const auto& e : Host().scene().Elements()) {
        // Picks an element by its traits instead of a fixed name. It must have a parent to switch
        // off, and both a text and an image to tell apart. No element may already be called name +
        // "Text", because the queries below use that suffix to reach this element's own text.
        if (e->parent != nullptr && e->text && e->image && !Host().Find(e->name + "Text")) child = e.get();
    }
    ASSERT_NE(child, nullptr) << "the scene has no child element with a text and an image";
    // With the parent off and the child on, "active" reports the child's own flag, true, whereas
    // "shown" takes the parent into account and is false.
    child->parent->SetActive(false);
    child->SetActive(true);
    child->text->Set("HELLO");
    child->text->color = Color::Red();
    // Different from the text's red, so the answers reveal which part was read: the suffixed name
    // gives the text's colour, the bare name the image's.
    child->image->color = Color::Green();
    // Three different values, so that mixed-up axes would show.
    child->localScale = {0.5f, 2.0f, 1.0f};

    const std::string& name = child->name;
    EXPECT_EQ(Ask("active " + name), "{\"frame\":0,\"element\":\"" + name + "\",\"active\":true}\n");
    EXPECT_EQ(Ask("shown " + name), "{\"frame\":0,\"element\":\"" + name + "\",\"shown\":false}\n");
    EXPECT_EQ(Ask("text " + name + "Text"), "{\"frame\":0,\"element\":\"" + name + "Text\",\"text\":\"HELLO\"}\n");
    EXPECT_EQ(Ask("color " + name + "Text"),
              "{\"frame\":0,\"element\":\"" + name + "Text\",\"color\":[1.0,0.0,0.0,1.0]}\n");
    EXPECT_EQ(Ask("color " + name), "{\"frame\":0,\"element\":\"" + name + "\",\"color\":[0.0,1.0,0.0,1.0]}\n");
    EXPECT_EQ(Ask("scale " + name), "{\"frame\":0,\"element\":\"" + name + "\",\"scale\":[0.5,2.0,1.0]}\n");
    EXPECT_TRUE(runner.RunLine("expect shown " + name + " == false", 1, "test.sim")) << err.str();
    EXPECT_TRUE(runner.RunLine("expect text " + name + " == HELLO", 1, "test.sim")) << err.str();
}

TEST_F(Queries, EventsAreReportedOnceEach) {
    const AnalyticsParam params[] = {{"difficulty", std::string_view("Easy")}, {"time", 12.5f}, {"new", true}};
    Host().world().analytics.CustomEvent("stageEnd", params);
    // Searched for instead of compared whole, because the game may have sent events of its own
    // before. The closing brackets in the pattern still require this event to be the last. Its
    // number and its flag are reported as strings.
    EXPECT_NE(Ask("events").find("{\"event\":\"stageEnd\",\"params\":{\"difficulty\":\"Easy\",\"time\":\"12.5\","
                                 "\"new\":\"true\"}}]}"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(Ask("events"), "{\"frame\":0,\"events\":[]}\n");
    EXPECT_TRUE(Host().world().analytics.events.empty()) << "what was reported is let go";
}

TEST_F(Queries, EventsNeverQueriedAreKeptWithinABound) {
    RecordingAnalytics& analytics = Host().world().analytics;
    const std::size_t sent = RecordingAnalytics::kMaxKept * 3;
    // Starts from what the game has already recorded, so that the total comes to exactly three
    // times the bound and the number dropped can be worked out from what remains.
    for (std::size_t i = analytics.events.size(); i < sent; ++i) analytics.CustomEvent("tick", {});
    EXPECT_LE(analytics.events.size(), RecordingAnalytics::kMaxKept);
    const std::size_t lost = sent - analytics.events.size();
    const std::string answer = Ask("events");
    EXPECT_NE(answer.find(",\"lost\":" + std::to_string(lost) + "}"), std::string::npos)
        << answer.substr(answer.size() - 40);
}

TEST_F(Queries, UntilAdvancesFramesUntilTheValueHolds) {
    runner.SetUntilFrameLimit(100);
    // Can never hold, as the timers are an object with entries, so the wait runs into the limit of
    // 100 frames set above.
    ASSERT_TRUE(runner.RunLine("until timers == {}", 1, "test.sim") == false);
    EXPECT_NE(err.str().find("test.sim:1: gave up waiting for {} after 100 frames; it is {\"stateTimer\""),
              std::string::npos)
        << err.str();
    EXPECT_EQ(Host().FrameCount(), 100);
    // dump() adds the JSON quotes to the state's name, the form in which the value is compared.
    EXPECT_TRUE(runner.RunLine("until field m_gameState == " + Json(GameStateName(Host().game().m_gameState)).dump(), 2,
                               "test.sim"));
    EXPECT_EQ(Host().FrameCount(), 100) << "a value that already holds needs no frame";
}

TEST(SoundLog, NotesEveryPlayAndPassesItOn) {
    FakeAudio fake;
    SilentAudio silent;
    SoundLog log(silent);
    // The silent audio has no sources, so a lookup through the log gives null. After SetInner the
    // same lookup is answered by the fake.
    EXPECT_EQ(log.FindSource("soundCoin"), nullptr);
    log.SetInner(fake);
    EXPECT_EQ(log.FindSource("musicHard"), nullptr);
    AudioSource* coin = log.FindSource("soundCoin");
    AudioSource* accept = log.FindSource("soundUIAccept");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(log.FindSource("soundCoin"), coin);

    accept->Play();
    // The accept sound is play 0 and the coins are plays 1 to kKept, one more than the ring can
    // hold. That pushes out play 0 only, while PlayCount goes on counting all of them. Asking for
    // PlayCount() itself is one past the newest play and gives an empty name.
    for (int i = 0; i < SoundLog::kKept; ++i) coin->Play();
    EXPECT_EQ(fake.source("soundCoin").plays, SoundLog::kKept);
    EXPECT_EQ(fake.source("soundUIAccept").plays, 1);
    EXPECT_EQ(log.PlayCount(), static_cast<std::uint64_t>(SoundLog::kKept + 1));
    EXPECT_EQ(log.PlayedName(0), "") << "the oldest play has left the ring";
    EXPECT_EQ(log.PlayedName(1), "soundCoin");
    EXPECT_EQ(log.PlayedName(log.PlayCount()), "");
}

}  // namespace
}  // namespace zorblent

namespace zorblent {
namespace {

// The local client in the sim keeps its file in a folder of the run's own; a share's capture and
// text are there to ask about.
TEST_F(Queries, TheLocalClientsFileAndTheLastShareCanBeAskedFor) {
    // The services and pref lines must precede the first one that starts the game. The short wait
    // lets the welcome screen begin to accept the click.
    ASSERT_TRUE(
        runner.RunText("services local\npref float BestTime0 42.5\npref int Attempts0 3\n"
                       "until state == Welcome\nwait 0.25\nclick welcomeStartPromptButton\n",
                       "test.sim"))
        << err.str();
    HeadlessHost& host = *runner.Host();
    host.Frames(2);  // the sign-in, the best's report and the top three are answered between frames
    const Json file = Json::parse(Ask("services-file"))["servicesFile"];
    // The saved best of 42.5 seconds stands in the file as 425, in tenths of a second.
    EXPECT_EQ(file["text"],
              "# Zorblent local game services, format 1\nbest " + host.world().settings.leaderboardIds[0] + " 425\n");
    EXPECT_EQ(file["problems"], Json::array());
    host.Frames(3);
    EXPECT_TRUE(host.Shown("stageSelectTopLeaderboard"));
    EXPECT_EQ(host.Find("stageSelectTopLeaderboardFirstName")->text->text, "HEADLESS PLAYER");

    ASSERT_TRUE(runner.RunText("click stageSelectShareAndroid\nadvance 2\n", "test.sim")) << err.str();
    const Json share = Json::parse(Ask("share"))["share"];
    EXPECT_EQ(share["captures"], 1);
    EXPECT_EQ(share["lastCapture"]["width"], 1080);
    EXPECT_EQ(share["last"]["subject"], "42.5s on #zorblent 8-BIT.");
    EXPECT_EQ(share["last"]["image"], host.world().app.dataPath + "/Zorblent.png");
    const std::string folder = host.world().app.dataPath;
    EXPECT_NE(folder.find("zorblent-headless-"), std::string::npos);
}

}  // namespace
}  // namespace zorblent
