/*
 * Sets up databases, in-process servers, clients and recorded rounds for the score server's tests.
 * A ServerUnderTest enters itself in a map by port, where a Client finds it to tell whether it may
 * move that server's clock. Reports then pass through OnTicket, which fetches a ticket, advances
 * the clock and writes the ticket into the replay, while Get turns a served replay back with
 * AsMade; both share the table of kept tickets. Rounds come either from MadeReplay, played once
 * and reused, or from RoundOnTicket, played for one issued ticket and reported only after
 * WaitTillPlayed. Each of the two maps has its own mutex, and the two are never held together.
 */
#include "tests/server/ServerTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <tuple>

#include "engine/base/Base64.h"
#include "engine/replay/RoundReplay.h"
#include "platform/FrameClockGrid.h"
#include "platform/Score.h"
#include "server/storage/Database.h"
#include "tests/support/RealRound.h"
#include "tests/support/ShippedReplayAssets.h"

namespace zorblent::server::test {

std::string BackendName(const testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

TestDatabase MakeTestDatabase(Backend backend, const std::string& name) {
    if (backend == Backend::Sqlite) {
        // The process id keeps test processes that run side by side apart. Within one process
        // `name` must be unique, since a second call with the same name deletes the first one's
        // folder.
        const auto folder = std::filesystem::temp_directory_path() /
                            ("zorblent-server-test-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return {(folder / "scores.sqlite").string(), ""};
    }
    if (!std::getenv("PGHOST")) return {"", "no PostgreSQL here (the test runs under pg_virtualenv)"};
    // PostgreSQL folds unquoted names to lower case and cuts them at 63 bytes: a hash of the test's
    // name keeps them short, distinct and plain.
    const std::string database = "zorblent_test_" + std::to_string(std::hash<std::string>{}(name));
    // The connection goes to the `postgres` database because PostgreSQL can't drop the database a
    // session is connected to. The URL names no host, so the PG* variables supply it.
    auto admin = OpenDatabase("postgresql:///postgres")->Connect();
    // FORCE ends sessions left over from an earlier run, which would otherwise make the drop fail.
    admin->Execute("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
    admin->Execute("CREATE DATABASE " + database);
    return {"postgresql:///" + database, ""};
}

Client::Client(int port) : m_port(port), m_client("127.0.0.1", port) {
    m_client.set_connection_timeout(5, 0);
    m_client.set_read_timeout(10, 0);
    m_client.set_write_timeout(10, 0);
}

namespace {

// The servers run in this process, by port, whose clocks a report's client moves on.
std::mutex g_serversMutex;
// The pointers are not owned: the constructor of ServerUnderTest enters them and its destructor
// takes them out. A port not found here belongs to a server whose clock can't be moved.
std::map<int, ServerUnderTest*> g_servers;

// The tickets asked for so far: by server, player (the report's path), stage and replay.
std::mutex g_ticketsMutex;
// An expired one is asked for again.
struct KeptTicket {
    std::string id;
    // In milliseconds on the server's own clock, to compare with Now().
    std::int64_t expiresAtMs = 0;
};
// The replay's base64 text is part of the key, so a resend finds its ticket again, while another
// round, or the same round from another player, gets its own.
std::map<std::tuple<int, std::string, std::int64_t, std::string>, KeptTicket> g_tickets;

// A replay served back with a ticket this client put in names the made round's placeholder again,
// so that it compares with the round as made.
std::string AsMade(int port, std::string served) {
    std::vector<std::uint8_t> bytes(served.begin(), served.end());
    const std::optional<std::string> named = RoundReplayTicket(bytes);
    if (!named || named->empty()) return served;
    std::lock_guard lock(g_ticketsMutex);
    // The table is keyed by request, not by ticket id, hence the walk through it. Tickets a test
    // asked for itself with NewTicket are not in it, so replays that name those come back
    // unchanged.
    for (const auto& [key, ticket] : g_tickets) {
        if (std::get<0>(key) != port || ticket.id != *named) continue;
        bytes = WithTicket(std::move(bytes), std::string(RealRound::kUnissuedTicket));
        return std::string(bytes.begin(), bytes.end());
    }
    return served;
}

// The lock covers the lookup only; the test must keep the server alive as long as a client uses
// the pointer.
ServerUnderTest* ServerOnPort(int port) {
    std::lock_guard lock(g_serversMutex);
    const auto it = g_servers.find(port);
    return it == g_servers.end() ? nullptr : it->second;
}

Reply ToReply(const httplib::Result& result) {
    if (!result) return {};
    // With exceptions off, a body that isn't JSON, such as a replay file, parses to a discarded
    // value and is still there in `raw`.
    Reply reply{result->status, nlohmann::json::parse(result->body, nullptr, false), result->body,
                result->get_header_value("Content-Type")};
    return reply;
}

httplib::Headers Auth(const std::string& token) {
    // No header at all, rather than a bearer header with nothing in it, so that tests can send
    // requests without credentials.
    if (token.empty()) return {};
    return {{"Authorization", "Bearer " + token}};
}

}  // namespace

Reply Client::Get(const std::string& path, const std::string& token) {
    Reply reply = ToReply(m_client.Get(path, Auth(token)));
    if (reply.contentType == "application/octet-stream" && ServerOnPort(m_port) != nullptr)
        reply.raw = AsMade(m_port, std::move(reply.raw));
    return reply;
}

std::string Client::OnTicket(const std::string& path, const std::string& body, const std::string& token) {
    constexpr std::string_view kScores = "/scores";
    ServerUnderTest* server = ServerOnPort(m_port);
    nlohmann::json report = nlohmann::json::parse(body, nullptr, false);
    // Whatever lacks the expected shape goes out untouched, so that malformed reports reach the
    // server just as the test wrote them. A body that fails to parse is no object and ends here
    // too.
    if (server == nullptr || !path.ends_with(kScores) || !report.is_object() || report.contains("ticket") ||
        !report.contains("stage") || !report["stage"].is_number_integer() || !report.contains("replay") ||
        !report["replay"].is_string())
        return body;
    const auto stage = report["stage"].get<std::int64_t>();
    const std::string replay = report["replay"].get<std::string>();
    std::string ticket;
    {
        // Held during the request as well: threads that race with the same report must end up with
        // one ticket and move the clock once.
        std::lock_guard lock(g_ticketsMutex);
        // Creates an empty entry when there is none; if the request below fails, the id stays
        // empty and the next report asks again.
        KeptTicket& kept = g_tickets[{m_port, path, stage, replay}];
        if (kept.id.empty() || kept.expiresAtMs <= server->Now()) {
            httplib::Client asker("127.0.0.1", m_port);
            // Turns /v1/players/7/scores into /v1/players/7/rounds.
            const std::string rounds = path.substr(0, path.size() - kScores.size()) + "/rounds";
            const auto answer =
                asker.Post(rounds, Auth(token), nlohmann::json{{"stage", stage}}.dump(), "application/json");
            if (!answer || answer->status != 200) return body;  // the report meets the same refusal
            const nlohmann::json issued = nlohmann::json::parse(answer->body);
            kept = {issued["ticket"].get<std::string>(), issued["expiresAt"].get<std::int64_t>() * 1000};
            const bool score = report.contains("score") && report["score"].is_number_integer();
            // A score counts tenths of a second, so 125 moves the clock by 12,500 ms. A negative
            // or missing score moves it by nothing, and so does a report on a ticket already kept.
            server->AdvanceClock(score ? std::max<std::int64_t>(0, report["score"].get<std::int64_t>()) * 100 : 0);
        }
        ticket = kept.id;
    }
    report["ticket"] = ticket;
    // A replay that doesn't decode, or names no ticket, stays as the test wrote it, although the
    // report now names one.
    if (const auto bytes = DecodeBase64(replay)) {
        const std::optional<std::string> named = RoundReplayTicket(*bytes);
        if (named && !named->empty()) report["replay"] = EncodeBase64(WithTicket(*bytes, ticket));
    }
    return report.dump();
}

Reply Client::Send(const std::string& method, const std::string& path, const std::string& body,
                   const std::string& token) {
    const auto headers = Auth(token);
    // Only POST bodies pass through OnTicket; it returns them unchanged unless the path ends in
    // /scores.
    if (method == "POST") return ToReply(m_client.Post(path, headers, OnTicket(path, body, token), "application/json"));
    if (method == "PUT") return ToReply(m_client.Put(path, headers, body, "application/json"));
    if (method == "DELETE") return ToReply(m_client.Delete(path, headers, body, "application/json"));
    // Any other method is sent as a GET without the body, and its reply skips the AsMade step of
    // Get.
    return ToReply(m_client.Get(path, headers));
}

std::string ScoresPath(const Account& account) {
    return "/v1/players/" + std::to_string(account.playerId) + "/scores";
}

int TakenOfRacing(const std::vector<Reply>& replies, const std::string& refusal) {
    int taken = 0;
    for (const Reply& reply : replies) {
        if (reply.status == 200) {
            ++taken;
        } else {
            // EXPECT lets the loop go on, so each wrong reply is reported. A request that got no
            // answer has status 0 and fails here as well.
            EXPECT_EQ(reply.status, 422) << reply.body;
            EXPECT_EQ(reply.body["error"], refusal);
        }
    }
    return taken;
}

Account NewAccount(Client& client) {
    Account account;
    const Reply registered = client.Send("POST", "/v1/devices", "");
    EXPECT_EQ(registered.status, 201) << registered.body;
    // The ASSERT macros can't be used in a function that returns a value, so a failed step is
    // recorded and the account returned as far as it got: here with id 0, after a failed sign-in
    // without a token.
    if (registered.status != 201) return account;
    account.playerId = registered.body["player_id"].get<std::int64_t>();
    account.secret = registered.body["secret"].get<std::string>();
    const nlohmann::json signIn = {{"player_id", account.playerId}, {"secret", account.secret}};
    const Reply session = client.Send("POST", "/v1/sessions", signIn.dump());
    EXPECT_EQ(session.status, 200) << session.body;
    if (session.status == 200) account.token = session.body["token"].get<std::string>();
    return account;
}

std::string ReportBody(const std::string& submissionId, int stage, std::int64_t score, const std::string& replay) {
    return nlohmann::json{{"submission_id", submissionId}, {"stage", stage}, {"score", score}, {"replay", replay}}
        .dump();
}

std::string ReportBody(const std::string& submissionId, const RealReplay& replay) {
    // Leaving the field out, rather than sending it empty, is what makes Client::OnTicket fetch a
    // ticket for the report.
    if (replay.ticket.empty()) return ReportBody(submissionId, replay.stage, replay.score, replay.base64);
    nlohmann::json body = nlohmann::json::parse(ReportBody(submissionId, replay.stage, replay.score, replay.base64));
    body["ticket"] = replay.ticket;
    return body.dump();
}

namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

RealReplay RoundOnTicket(Client& client, const Account& account, int stage, int missAfter) {
    const double asked = SteadySeconds();
    const Ticket ticket = NewTicket(client, account, stage);
    if (ticket.id.empty()) return {};
    // The round must start from the seed the server gave with this ticket, not from
    // kTestTicketSeed as the shared rounds do.
    const Recorded round = RealRound().Play(static_cast<Difficulty>(stage), static_cast<float>(missAfter), false,
                                            HeadlessHost::kDefaultDelta, static_cast<int>(ticket.seed));
    EXPECT_FALSE(round.file.empty());
    // The recorded file names a placeholder ticket, which the issued id replaces.
    std::vector<std::uint8_t> file = WithTicket(round.file, ticket.id);
    const std::int64_t score = ScoreFromSeconds(round.end.lastTime);
    // Encoded before the return statement moves `file` away.
    const std::string base64 = EncodeBase64(file);
    return {stage, score, std::move(file), base64, ticket.id, asked + static_cast<double>(score) / 10.0};
}

void WaitTillPlayed(const RealReplay& round) {
    // Negative when the time has already passed, and then there is no wait. Both sides count on
    // SteadySeconds, so changes to the system time don't matter.
    const double wait = round.playedBy - SteadySeconds();
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

Ticket NewTicket(Client& client, const Account& account, int stage) {
    const Reply reply = client.Send("POST", "/v1/players/" + std::to_string(account.playerId) + "/rounds",
                                    nlohmann::json{{"stage", stage}}.dump(), account.token);
    EXPECT_EQ(reply.status, 200) << reply.body;
    // The empty id tells RoundOnTicket to give up.
    if (reply.status != 200) return {};
    return {reply.body["ticket"].get<std::string>(), reply.body["seed"].get<std::int64_t>()};
}

std::vector<std::uint8_t> WithTicket(std::vector<std::uint8_t> file, const std::string& ticketId) {
    // The header: "ZRPL", the format (u16), the rules version and the body's size (u32 each), then
    // on a ticket's round the id's length (u8) and the id.
    constexpr std::size_t kTicketAt = 14;
    // The fields before the id's length take 4 + 2 + 4 + 4 = 14 bytes. The size is tested first,
    // so that bytes 4 and 14 exist when they are read.
    if (file.size() <= kTicketAt || file[4] != kTicketedReplayFormatVersion) {
        ADD_FAILURE() << "the replay was not played on a ticket";
        return file;
    }
    const std::size_t length = file[kTicketAt];
    // Removes the length byte together with the old id: for an id of 5 characters the 6 bytes from
    // 14 to 19. What follows moves up and is otherwise unchanged.
    file.erase(file.begin() + kTicketAt, file.begin() + static_cast<std::ptrdiff_t>(kTicketAt + 1 + length));
    std::vector<std::uint8_t> id(ticketId.begin(), ticketId.end());
    // The length goes in front of the id as a single byte, so an id may have at most 255
    // characters.
    id.insert(id.begin(), static_cast<std::uint8_t>(ticketId.size()));
    file.insert(file.begin() + kTicketAt, id.begin(), id.end());
    return file;
}

// Names the ticket both in the report and inside the replay. Since the report carries a ticket,
// Client sends it as it is and the server's clock doesn't move.
std::string TicketedReportBody(const std::string& submissionId, const RealReplay& replay, const std::string& ticketId) {
    return nlohmann::json{{"submission_id", submissionId},
                          {"stage", replay.stage},
                          {"score", replay.score},
                          {"replay", EncodeBase64(WithTicket(replay.file, ticketId))},
                          {"ticket", ticketId}}
        .dump();
}

namespace {

RealReplay Played(int stage, int missAfter, bool slowMotion, float delta) {
    const Recorded round = RealRound().Play(static_cast<Difficulty>(stage), static_cast<float>(missAfter), slowMotion,
                                            delta, static_cast<int>(kTestTicketSeed));
    EXPECT_FALSE(round.file.empty());
    // `ticket` stays empty, so ReportBody leaves it to the client to get one.
    return {stage, ScoreFromSeconds(round.end.lastTime), round.file, EncodeBase64(round.file)};
}

// The variants of one round found so far, and the next frame length to try.
struct Variants {
    std::deque<RealReplay> found;  // a deque: what was handed out stays where it is
    // Kept between calls, so that asking for a higher variant goes on where the last search
    // stopped.
    int nextTry = 1;
};

}  // namespace

const RealReplay& MadeReplay(int stage, int missAfter, bool slowMotion, int variant) {
    // Frames longer or shorter by whole steps of the frame clock (one step longer, one shorter, two
    // longer, ...) move the miss by less than a frame: most tries reach the first round's tenths,
    // each a round of its own (another round clock). A round that misses just by a tenth's edge has
    // few such variants.
    constexpr int kTries = 200;
    static std::mutex mutex;
    static std::map<std::tuple<int, int, bool>, Variants> made;
    // Held while rounds are played: a second thread that wants the same round waits for it instead
    // of playing it again. The references returned stay valid after the lock is released, because
    // nothing is ever removed from the map or its deques.
    std::lock_guard lock(mutex);
    Variants& variants = made[{stage, missAfter, slowMotion}];
    // The round at the default frame length comes first; its score is the one that each variant
    // has to match.
    if (variants.found.empty()) {
        variants.found.push_back(Played(stage, missAfter, slowMotion, HeadlessHost::kDefaultDelta));
    }
    const auto wanted = static_cast<std::size_t>(variant);
    while (variants.found.size() <= wanted && variants.nextTry <= kTries) {
        const int n = variants.nextTry++;
        // Tries 1, 2, 3, 4 give +1, -1, +2, -2 steps, and the last, 200, gives -100.
        const double steps = static_cast<double>((n + 1) / 2) * (n % 2 == 1 ? 1.0 : -1.0);
        const float delta = HeadlessHost::kDefaultDelta + static_cast<float>(steps / kFrameClockStepsPerSecond);
        RealReplay other = Played(stage, missAfter, slowMotion, delta);
        // A try that lands on another tenth is dropped and never repeated, so a variant's number
        // counts matches, not tries.
        if (other.score == variants.found[0].score) variants.found.push_back(std::move(other));
    }
    // All tries are used up. The caller still needs something to refer to, so it gets the first
    // round along with the recorded failure; asking again fails at once without playing.
    if (variants.found.size() <= wanted) {
        ADD_FAILURE() << "no variant " << variant << " of the round of stage " << stage << " missed after " << missAfter
                      << " s reaches its tenths";
        return variants.found[0];
    }
    return variants.found[wanted];
}

double MetricSample(const std::string& metrics, const std::string& series) {
    std::istringstream lines(metrics);
    for (std::string line; std::getline(lines, line);) {
        // The space must follow directly, or a search for `hits` would also take the line of
        // `hits_total`. The size test comes first, so that this character exists.
        if (line.size() > series.size() && line.compare(0, series.size(), series) == 0 && line[series.size()] == ' ') {
            return std::stod(line.substr(series.size() + 1));
        }
    }
    return -1;
}

// Raises the limits so far that a test's many requests from one address don't run into them; the
// other settings keep their defaults. A test of the limits passes settings of its own.
ApiSettings ServerUnderTest::Generous() {
    ApiSettings settings;
    settings.addressRequestsPerSecond = 1e6;
    settings.addressBurst = 1e6;
    settings.playerRequestsPerSecond = 1e6;
    settings.playerBurst = 1e6;
    settings.registrationsPerHour = 1e6;
    return settings;
}

// The members are built in the order the class declares them: the clock and seed before the
// callbacks that read them, the store and replay pool before the Api that is given them. The
// callbacks load the values at each call, so AdvanceClock and SetTicketSeed work on a running
// server.
ServerUnderTest::ServerUnderTest(const std::string& target, ApiSettings settings, HttpLimits limits)
    : m_store(OpenDatabase(target), 8),
      m_replays(ShippedReplayAssets(), 4, 64),
      m_api(
          m_store, m_replays, settings, [this] { return m_now.load(); }, [this] { return m_seed.load(); }),
      m_service(m_api, limits.trustedProxy),
      m_http(m_service, limits) {
    // Port 0 lets the system pick a free one. It has to be known before the entry in g_servers
    // below can be made.
    m_port = m_http.Bind("127.0.0.1", 0);
    m_http.Start();
    std::lock_guard lock(g_serversMutex);
    g_servers[m_port] = this;
}

// The entries go before Stop gives up the port. Done afterwards, the erase could hit a new server
// that had meanwhile been given the same port and entered itself.
ServerUnderTest::~ServerUnderTest() {
    {
        std::lock_guard lock(g_serversMutex);
        g_servers.erase(m_port);
    }
    {
        // A later server on the same port knows none of them.
        std::lock_guard lock(g_ticketsMutex);
        std::erase_if(g_tickets, [&](const auto& kept) { return std::get<0>(kept.first) == m_port; });
    }
    m_http.Stop();
}

}  // namespace zorblent::server::test
