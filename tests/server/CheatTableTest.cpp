// The cheats a player would try on the board, sent over HTTP to the built server on 127.0.0.1, one
// row each: every one refused with its reason, and nothing ranked. A refused file sent again under
// a new submission id gets the same answer from what the server kept, without a check. An honest
// report of the round the cheats were made from is ranked at the end, so the refusals are the
// cheats' and not the server's; then its ticket, used, takes no other round. (An expired ticket
// would take the server's ticket lifetime of wall time here: the in-process ticket tests move
// their server's clock past it.)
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

// What every row may use: the server, its players and the real round the cheats start from,
// played on the player's ticket; the other player holds a ticket of the same stage. Both tickets
// are as old as the round by the time the rows run.
struct Table {
    Client& client;
    Account& player;
    Account& other;
    const RealReplay& honest;
    const Ticket& otherTicket;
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

json Claim(int stage, std::int64_t score, const std::vector<std::uint8_t>& file, const std::string& ticket) {
    return {{"stage", stage}, {"score", score}, {"replay", EncodeBase64(file)}, {"ticket", ticket}};
}

// A report by the player of `file` on the honest round's ticket, claiming `score`.
Attempt Mine(Table& t, std::int64_t score, const std::vector<std::uint8_t>& file) {
    return {&t.player, Claim(t.honest.stage, score, file, t.honest.ticket)};
}

// The honest round copied by the other player onto the other's own ticket, edited by `edit`.
Attempt Copied(Table& t, const std::function<void(RoundReplay&)>& edit) {
    RoundReplay replay = Decoded(t.honest.file);
    edit(replay);
    return {&t.other, Claim(t.honest.stage, t.honest.score, WithTicket(EncodeRoundReplay(replay), t.otherTicket.id),
                            t.otherTicket.id)};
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
         return Mine(t, t.honest.score, FramesOf(t.honest, std::size_t{1} << 20, 1.0f / kFrameClockStepsPerSecond));
     },
     422, "steps, more than a round of"},
    {"the 10 us-frame file", [](Table& t) { return Mine(t, 27, FramesOf(t.honest, 274'183, 1e-5f)); }, 422,
     "shorter than the hosts' frame clock ever hands"},
    {"the 1e-45 s frame", [](Table& t) { return Mine(t, t.honest.score, OneFrameOf(t.honest, 1e-45f)); }, 422,
     "shorter than the hosts' frame clock ever hands"},
    {"a frame between two steps of the clock",
     [](Table& t) { return Mine(t, t.honest.score, OneFrameOf(t.honest, 1.0f / 60.0f)); }, 422,
     "off the hosts' frame clock"},
    {"a run over one hour", [](Table& t) { return Mine(t, kLongestReportedScore + 1, t.honest.file); }, 400,
     "\"score\" is too large"},
    {"a copied run with one delta changed",
     [](Table& t) {
         return Copied(t, [](RoundReplay& rp) {
             float& delta = FrameNumber(rp, 40)->input.unscaledDeltaTime;
             delta += 1.0f / kFrameClockStepsPerSecond;
         });
     },
     422, "the replay does not start from its round ticket's seed"},
    {"a copied run with every delta scaled",
     [](Table& t) {
         return Copied(t, [](RoundReplay& rp) {
             for (ReplayStep& step : rp.steps)
                 step.input.unscaledDeltaTime = NearestOnFrameClockGrid(step.input.unscaledDeltaTime * 1.01f);
         });
     },
     422, "the replay does not start from its round ticket's seed"},
    // A real round on a ticket just issued: reported at once, it claims more time than has passed.
    {"a bot run longer than its ticket's age",
     [](Table& t) {
         const RealReplay fast = RoundOnTicket(t.client, t.player, t.honest.stage, 4);
         return Attempt{&t.player, Claim(fast.stage, fast.score, fast.file, fast.ticket)};
     },
     422, "since its round ticket was issued"},
    {"another player's ticket",
     [](Table& t) {
         return Attempt{&t.player, Claim(t.honest.stage, t.honest.score, WithTicket(t.honest.file, t.otherTicket.id),
                                         t.otherTicket.id)};
     },
     422, "the round ticket belongs to another player"},
};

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
    const RealReplay honest = RoundOnTicket(client, player, 0, 3);
    const Ticket otherTicket = NewTicket(client, other, 0);
    ASSERT_FALSE(honest.ticket.empty());
    WaitTillPlayed(honest);
    Table table{client, player, other, honest, otherTicket};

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

    json body = Claim(honest.stage, honest.score, honest.file, honest.ticket);
    body["submission_id"] = "honest";
    EXPECT_EQ(client.Send("POST", ScoresPath(player), body.dump(), player.token).status, 200);
    const Reply top = client.Get("/v1/stages/" + std::to_string(honest.stage) + "/top");
    EXPECT_NE(top.raw.find("\"player_id\":" + std::to_string(player.playerId)), std::string::npos) << top.raw;

    // The ticket is used now: another round on it is refused.
    json twice = Claim(honest.stage, honest.score, OneFrameOf(honest, 2.0f / kFrameClockStepsPerSecond), honest.ticket);
    twice["submission_id"] = "twice";
    const Reply used = client.Send("POST", ScoresPath(player), twice.dump(), player.token);
    EXPECT_EQ(used.status, 422);
    EXPECT_EQ(used.body.value("error", ""), "the round ticket was already used by another report") << used.raw;
}

}  // namespace
}  // namespace zorblent::server::test
