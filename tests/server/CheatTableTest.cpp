// The cheats a player would try on the board, sent over HTTP to the built server on 127.0.0.1, one
// row each: every one refused with its reason, and nothing ranked. A refused file sent again under
// a new submission id gets the same answer from what the server kept, without a check. An honest
// report of the round the cheats were made from is ranked at the end, so the refusals are the
// cheats' and not the server's.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/base/Base64.h"
#include "platform/FrameClockGrid.h"
#include "server/Limits.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/RealRound.h"

namespace zorblent::server::test {
namespace {

using nlohmann::json;

// What every row may use: the server, its players and the real round the cheats start from.
struct Table {
    Client& client;
    Account& player;
    Account& other;
    const RealReplay& honest;
};

// A report as a row sends it: by whom, and its body.
struct Attempt {
    const Account* from = nullptr;
    json body;
};

struct Cheat {
    const char* what;
    std::function<Attempt(Table&)> make;
    int status;
    const char* reason;  // a part of the refusal's "error"
};

json Claim(int stage, std::int64_t score, const std::vector<std::uint8_t>& file) {
    return {{"stage", stage}, {"score", score}, {"replay", EncodeBase64(file)}};
}

// The real round's start and progress, then `count` frames of `delta` each and nothing else: a
// small file (its frames all alike) that claims whatever round the report says.
std::vector<std::uint8_t> FramesOf(const RealReplay& real, std::size_t count, float delta) {
    RoundReplay replay = Decoded(real.file);
    RoundReplayWriter writer;
    writer.Begin(replay.start, replay.prefs);
    FrameInput input = FrameNumber(replay, 0)->input;
    input.touchCount = 0;
    for (std::size_t i = 0; i < count; ++i) {
        input.unscaledDeltaTime = delta;
        input.realTimeSinceStartup += static_cast<double>(delta);
        input.tickCount = static_cast<std::uint32_t>(std::llround(input.realTimeSinceStartup * 1000.0));
        writer.Frame(input, {});
    }
    return writer.Finish();
}

// The real round with its frame 40 lasting `delta`.
std::vector<std::uint8_t> OneFrameOf(const RealReplay& real, float delta) {
    RoundReplay replay = Decoded(real.file);
    FrameNumber(replay, 40)->input.unscaledDeltaTime = delta;
    return EncodeRoundReplay(replay);
}

const Cheat kCheats[] = {
    // A million frames of one step of the clock (64 s of them) claiming the real round's few
    // seconds: refused for their count, however small the file, before one is played.
    {"the 2^20-frame file",
     [](Table& t) {
         return Attempt{&t.player, Claim(t.honest.stage, t.honest.score,
                                         FramesOf(t.honest, std::size_t{1} << 20, 1.0f / kFrameClockStepsPerSecond))};
     },
     422, "steps, more than a round of"},
    {"the 10 us-frame file",
     [](Table& t) {
         return Attempt{&t.player, Claim(t.honest.stage, 27, FramesOf(t.honest, 274'183, 1e-5f))};
     },
     422, "shorter than the hosts' frame clock ever hands"},
    {"the 1e-45 s frame",
     [](Table& t) {
         return Attempt{&t.player, Claim(t.honest.stage, t.honest.score, OneFrameOf(t.honest, 1e-45f))};
     },
     422, "shorter than the hosts' frame clock ever hands"},
    {"a frame between two steps of the clock",
     [](Table& t) {
         return Attempt{&t.player, Claim(t.honest.stage, t.honest.score, OneFrameOf(t.honest, 1.0f / 60.0f))};
     },
     422, "off the hosts' frame clock"},
    {"a run over one hour",
     [](Table& t) {
         return Attempt{&t.player, Claim(t.honest.stage, kLongestReportedScore + 1, t.honest.file)};
     },
     400, "\"score\" is too large"},
};

std::string ScoresPath(const Account& account) {
    return "/v1/players/" + std::to_string(account.playerId) + "/scores";
}

TEST(CheatTable, EveryCheatIsRefusedWithItsReasonAndNothingIsRanked) {
    const TestDatabase database = MakeTestDatabase(Backend::Sqlite, "cheat-table");
    ServerProcess server(database.target,
                         {"--address-rate", "10000000", "--player-rate", "10000000", "--admin-listen", "127.0.0.1:0"});
    ASSERT_GT(server.port(), 0);
    ASSERT_GT(server.adminPort(), 0);
    Client client(server.port());
    Client admin(server.adminPort());
    const auto refusedChecks = [&] {
        return MetricSample(admin.Get("/metrics").raw, "zorblent_replay_checks_total{outcome=\"refused\"}");
    };
    Account player = NewAccount(client), other = NewAccount(client);
    const RealReplay& honest = MadeReplay(0, 3);
    Table table{client, player, other, honest};

    int sent = 0;
    for (const Cheat& cheat : kCheats) {
        SCOPED_TRACE(cheat.what);
        Attempt attempt = cheat.make(table);
        attempt.body["submission_id"] = "cheat-" + std::to_string(++sent);
        const Reply refused = client.Send("POST", ScoresPath(*attempt.from), attempt.body.dump(), attempt.from->token);
        EXPECT_EQ(refused.status, cheat.status) << refused.raw;
        EXPECT_NE(refused.body.value("error", "").find(cheat.reason), std::string::npos) << refused.raw;
        // The same file and claim again, as a new round: answered from the verdict kept, no check.
        const double checks = refusedChecks();
        attempt.body["submission_id"] = "cheat-again-" + std::to_string(sent);
        const Reply again = client.Send("POST", ScoresPath(*attempt.from), attempt.body.dump(), attempt.from->token);
        EXPECT_EQ(again.status, refused.status);
        EXPECT_EQ(again.body, refused.body);
        EXPECT_EQ(refusedChecks(), checks) << "checked again";
    }
    for (int stage = 0; stage < kStageCount; ++stage) {
        const Reply top = client.Get("/v1/stages/" + std::to_string(stage) + "/top");
        EXPECT_EQ(top.status, 200);
        EXPECT_EQ(top.raw.find("\"player_id\""), std::string::npos) << "stage " << stage << ": " << top.raw;
    }

    json body = Claim(honest.stage, honest.score, honest.file);
    body["submission_id"] = "honest";
    EXPECT_EQ(client.Send("POST", ScoresPath(player), body.dump(), player.token).status, 200);
    const Reply top = client.Get("/v1/stages/" + std::to_string(honest.stage) + "/top");
    EXPECT_NE(top.raw.find("\"player_id\":" + std::to_string(player.playerId)), std::string::npos) << top.raw;
}

}  // namespace
}  // namespace zorblent::server::test
