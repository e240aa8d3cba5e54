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
    auto admin = OpenDatabase("postgresql:///postgres")->Connect();
    admin->Execute("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
    admin->Execute("CREATE DATABASE " + database);
    return {"postgresql:///" + database, ""};
}

Client::Client(int port) : m_client("127.0.0.1", port) {
    m_client.set_connection_timeout(5, 0);
    m_client.set_read_timeout(10, 0);
    m_client.set_write_timeout(10, 0);
}

namespace {

Reply ToReply(const httplib::Result& result) {
    if (!result) return {};
    Reply reply{result->status, nlohmann::json::parse(result->body, nullptr, false), result->body,
                result->get_header_value("Content-Type")};
    return reply;
}

httplib::Headers Auth(const std::string& token) {
    if (token.empty()) return {};
    return {{"Authorization", "Bearer " + token}};
}

}  // namespace

Reply Client::Get(const std::string& path, const std::string& token) {
    return ToReply(m_client.Get(path, Auth(token)));
}

Reply Client::Send(const std::string& method, const std::string& path, const std::string& body,
                   const std::string& token) {
    const auto headers = Auth(token);
    if (method == "POST") return ToReply(m_client.Post(path, headers, body, "application/json"));
    if (method == "PUT") return ToReply(m_client.Put(path, headers, body, "application/json"));
    if (method == "DELETE") return ToReply(m_client.Delete(path, headers, body, "application/json"));
    return ToReply(m_client.Get(path, headers));
}

Account NewAccount(Client& client) {
    Account account;
    const Reply registered = client.Send("POST", "/v1/devices", "");
    EXPECT_EQ(registered.status, 201) << registered.body;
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
    return ReportBody(submissionId, replay.stage, replay.score, replay.base64);
}

namespace {

RealReplay Played(int stage, int missAfter, bool slowMotion, float delta) {
    const Recorded round =
        RealRound().Play(static_cast<Difficulty>(stage), static_cast<float>(missAfter), slowMotion, delta);
    EXPECT_FALSE(round.file.empty());
    return {stage, ScoreFromSeconds(round.end.lastTime), round.file, EncodeBase64(round.file)};
}

// The variants of one round found so far, and the next frame length to try.
struct Variants {
    std::deque<RealReplay> found;  // a deque: what was handed out stays where it is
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
    std::lock_guard lock(mutex);
    Variants& variants = made[{stage, missAfter, slowMotion}];
    if (variants.found.empty()) {
        variants.found.push_back(Played(stage, missAfter, slowMotion, HeadlessHost::kDefaultDelta));
    }
    const auto wanted = static_cast<std::size_t>(variant);
    while (variants.found.size() <= wanted && variants.nextTry <= kTries) {
        const int n = variants.nextTry++;
        const double steps = static_cast<double>((n + 1) / 2) * (n % 2 == 1 ? 1.0 : -1.0);
        const float delta = HeadlessHost::kDefaultDelta + static_cast<float>(steps / kFrameClockStepsPerSecond);
        RealReplay other = Played(stage, missAfter, slowMotion, delta);
        if (other.score == variants.found[0].score) variants.found.push_back(std::move(other));
    }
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
        if (line.size() > series.size() && line.compare(0, series.size(), series) == 0 && line[series.size()] == ' ') {
            return std::stod(line.substr(series.size() + 1));
        }
    }
    return -1;
}

ApiSettings ServerUnderTest::Generous() {
    ApiSettings settings;
    settings.addressRequestsPerSecond = 1e6;
    settings.addressBurst = 1e6;
    settings.playerRequestsPerSecond = 1e6;
    settings.playerBurst = 1e6;
    settings.registrationsPerHour = 1e6;
    return settings;
}

ServerUnderTest::ServerUnderTest(const std::string& target, ApiSettings settings, HttpLimits limits)
    : m_store(OpenDatabase(target), 8),
      m_replays(ShippedReplayAssets(), 4, 64),
      m_api(m_store, m_replays, settings, [this] { return m_now.load(); }),
      m_service(m_api, limits.trustedProxy),
      m_http(m_service, limits) {
    m_port = m_http.Bind("127.0.0.1", 0);
    m_http.Start();
}

ServerUnderTest::~ServerUnderTest() {
    m_http.Stop();
}

}  // namespace zorblent::server::test
