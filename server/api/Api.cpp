/*
 * Answers the score server's requests: `Handle` applies the address limit and turns exceptions
 * into responses, and `Dispatch` picks the handler from path and method. Handlers decode the body
 * or query first, then work through the shared `m_store` and return JSON or raw replay bytes. A
 * client registers a device for a secret, signs in with it for a token, and sends that token on
 * the player's own routes, where `Authorize` checks it. A score report also needs a ticket from
 * `IssueTicket`, and its replay is played by `m_replays` unless an earlier answer or verdict is
 * stored.
 */
#include "server/api/Api.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/base/Base64.h"
#include "engine/replay/RoundReplay.h"
#include "platform/Log.h"
#include "platform/Score.h"
#include "server/Limits.h"
#include "server/api/EventBatch.h"
#include "server/api/RequestDecoding.h"
#include "server/api/Routes.h"
#include "server/api/Secrets.h"
#include "server/replays/RoundIdentity.h"

namespace zorblent::server {
namespace {

using nlohmann::json;

// Sizes in random bytes. As hex they take twice as many characters, so a session id is 32
// characters and a secret 64, which is what `Authorize` checks.
constexpr std::size_t kSecretBytes = 32;
constexpr std::size_t kSessionIdBytes = 16;
constexpr std::size_t kTicketIdBytes = 16;

// The parts of `text` between `separator`s, empty ones included.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    // The views point into `text`, which has to outlive them. Empty text gives one empty part, and
    // "a," gives "a" and "": there `start` equals the size, which `substr` still accepts.
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::vector<std::string_view> Segments(std::string_view path) {
    std::vector<std::string_view> segments = Split(path, '/');
    // Repeated and trailing slashes do not matter to routing: "/v1//devices/" gives "v1" and
    // "devices".
    std::erase_if(segments, [](std::string_view part) { return part.empty(); });
    return segments;
}

json EntryJson(const BoardEntry& entry) {
    return {{"rank", entry.rank}, {"player_id", entry.playerId}, {"name", entry.name}, {"score", entry.score}};
}

json EntriesJson(const std::vector<BoardEntry>& entries) {
    // Starts as an array so that an empty board is written as `[]`; a default `json` would be
    // written as `null`.
    json list = json::array();
    for (const auto& entry : entries) list.push_back(EntryJson(entry));
    return list;
}

std::optional<std::string> QueryValue(const ApiRequest& request, const std::string& name) {
    auto it = request.query.find(name);
    // A parameter that is absent gives no value, one that is present but empty gives an empty
    // string; a caller that treats them alike has to test both, as `Profiles` does.
    if (it == request.query.end()) return std::nullopt;
    return it->second;
}

ApiResponse Refusal(const DecodeError& error) {
    return ErrorResponse(400, error.message);
}

ApiResponse TooMany(std::string message) {
    ApiResponse response = ErrorResponse(429, std::move(message));
    response.retryAfterSeconds = 1;
    return response;
}

// What the checker is told of a report. The claim is in the board's tenths, compared with the time
// the replay reaches as the game cuts it. The frames are held to the real-time clock recorded with
// them: the server has no clock of its own for a round it never saw begin (docs/server.md).
ReplayReport CheckedClaim(const ReportBody& body, const std::optional<RoundTicket>& ticket) {
    ReplayReport report;
    // The cast loses nothing for seeds from `RandomSeed`, which stay within 31 bits.
    if (ticket) report.ticketSeed = static_cast<std::int32_t>(ticket->seed);
    report.stage = body.stage;
    report.time = SecondsFromScore(body.score);
    report.scoreTenths = body.score;
    report.framesHeldToRecordedClock = true;
    return report;
}

}  // namespace

std::int64_t SystemMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t RandomSeed() {
    // Four random bytes are eight hex digits, and the mask clears the top bit: FFFFFFFF becomes
    // 2147483647, the largest signed 32-bit value, so a seed is never negative.
    return static_cast<std::int64_t>(std::stoul(RandomHex(4), nullptr, 16) & 0x7FFFFFFFu);
}

ApiResponse ErrorResponse(int status, std::string message) {
    return {status, json{{"error", std::move(message)}}};
}

// The registration limit is set per hour but the limiter counts per second, hence the division by
// 3600. Its burst is the whole hour's number, so a new address may use all its registrations at
// once and then regains them slowly.
Api::Api(ScoreStore& store, ReplayPool& replays, ApiSettings settings, Clock clock, SeedSource seeds)
    : m_store(store),
      m_replays(replays),
      m_settings(settings),
      m_clock(std::move(clock)),
      m_seeds(std::move(seeds)),
      m_addressLimiter(settings.addressRequestsPerSecond, settings.addressBurst, &store, "address"),
      m_playerLimiter(settings.playerRequestsPerSecond, settings.playerBurst, &store, "player"),
      m_registrationLimiter(settings.registrationsPerHour / 3600.0, settings.registrationsPerHour, &store, "register") {
}

ApiResponse Api::Handle(const ApiRequest& request) {
    try {
        // Comes before routing, so requests to unknown routes count against the address as well.
        // It stands inside the `try` because the limiter is given the store: a database error
        // there is answered like one in a handler.
        if (!m_addressLimiter.Allow(request.remoteAddress, m_clock())) {
            return TooMany("too many requests from this address");
        }
        return Dispatch(request);
    } catch (const DatabaseError& error) {
        m_databaseErrors.fetch_add(1, std::memory_order_relaxed);
        // Logs the route's name, not the path the client sent. The error's own text goes to the
        // log only; the client gets the general message below.
        LogError("database", std::string(FindRoute(request.method, request.path).name) + ": " + error.what());
        return ErrorResponse(503, "the score database is unavailable");
    } catch (const std::exception& error) {
        LogError("server", std::string(FindRoute(request.method, request.path).name) + ": " + error.what());
        return ErrorResponse(500, "internal error");
    }
}

ApiResponse Api::Dispatch(const ApiRequest& request) {
    const auto segments = Segments(request.path);
    const auto& method = request.method;
    auto wrongMethod = [&] { return ErrorResponse(405, "method " + method + " is not allowed here"); };
    if (segments.empty() || segments[0] != "v1") return ErrorResponse(404, "unknown route");
    const std::size_t n = segments.size();
    // The limit depends on the route, since a score report may be far larger than a sign-in. It is
    // tested before a handler runs, so no decoder sees an oversized body.
    if (const std::size_t limit = FindRoute(method, request.path).bodyLimit; request.body.size() > limit) {
        return ErrorResponse(413, "the body is larger than " + std::to_string(limit) + " bytes");
    }

    if (n == 2 && segments[1] == "devices") return method == "POST" ? RegisterDevice(request) : wrongMethod();
    if (n == 2 && segments[1] == "sessions") return method == "POST" ? SignIn(request) : wrongMethod();
    if (n == 2 && segments[1] == "profiles") return method == "GET" ? Profiles(request) : wrongMethod();
    if (n == 2 && segments[1] == "events") return method == "POST" ? ReportEvents(request) : wrongMethod();

    if (n >= 3 && segments[1] == "stages") {
        auto stage = ParseStage(segments[2]);
        const bool top = n == 4 && segments[3] == "top";
        const bool around = n == 5 && segments[3] == "around";
        const bool replay = n == 5 && segments[3] == "replays";
        // The route's shape is settled before stage and method are judged: an unknown route or
        // stage is a 404 whatever the method, and a 405 means that the path itself is right.
        if (!top && !around && !replay) return ErrorResponse(404, "unknown route");
        if (!stage) return ErrorResponse(404, "unknown stage " + std::string(segments[2]).substr(0, 20));
        if (method != "GET") return wrongMethod();
        // Has to return before `segments[4]` is read below: a "top" path has four segments, so
        // that index would be past the end.
        if (top) return Top(request, *stage);
        auto player = ParsePlayerId(segments[4]);
        if (!player) return ErrorResponse(404, "unknown player");
        // Replays are served without a token, as the top list is. Only "around" goes on to
        // `Authorize`, with the player the path names.
        if (replay) return Replay(*stage, *player);
        auto authorized = Authorize(request, *player);
        if (auto* refusal = std::get_if<ApiResponse>(&authorized)) return *refusal;
        return Around(request, *stage, *player);
    }

    if (n == 4 && segments[1] == "players") {
        const auto what = segments[3];
        const bool known = what == "name" || what == "scores" || what == "achievements" || what == "rounds";
        if (!known) return ErrorResponse(404, "unknown route");
        auto player = ParsePlayerId(segments[2]);
        if (!player) return ErrorResponse(404, "unknown player");
        const bool allowed = (what == "name" && method == "PUT") || (what == "scores" && method == "POST") ||
                             (what == "rounds" && method == "POST") ||
                             (what == "achievements" && (method == "POST" || method == "GET"));
        if (!allowed) return wrongMethod();
        // Asking for a ticket counts against the address only: a player holds a few unused tickets
        // at most however often it asks (the oldest are revoked), and a round's ask and its report
        // are then one request of the player's.
        auto authorized = Authorize(request, *player, what != "rounds");
        if (auto* refusal = std::get_if<ApiResponse>(&authorized)) return *refusal;
        if (what == "name") return SetName(request, *player);
        if (what == "scores") return ReportScore(request, *player);
        if (what == "rounds") return IssueTicket(request, *player);
        return method == "POST" ? UnlockAchievement(request, *player) : ListAchievements(*player);
    }
    return ErrorResponse(404, "unknown route");
}

std::variant<std::int64_t, ApiResponse> Api::Authorize(const ApiRequest& request, std::int64_t pathPlayer,
                                                       bool countsForPlayer) {
    const std::string_view header = request.authorization;
    constexpr std::string_view kScheme = "Bearer ";
    if (header.empty()) return ErrorResponse(401, "a token is required (Authorization: Bearer ...)");
    // The scheme holds no dot, so in a header that starts with it the first dot lies after the
    // scheme, and the `substr` lengths below cannot go negative. The expected form is "Bearer ",
    // 32 characters, a dot and 64 characters.
    const auto dot = header.find('.');
    if (!header.starts_with(kScheme) || dot == std::string_view::npos)
        return ErrorResponse(401, "the token is malformed");
    const std::string sessionId(header.substr(kScheme.size(), dot - kScheme.size()));
    const std::string_view secret = header.substr(dot + 1);
    if (sessionId.size() != 2 * kSessionIdBytes || secret.size() != 2 * kSecretBytes) {
        return ErrorResponse(401, "the token is malformed");
    }
    // The session cache is asked first and the store only on a miss. Hash, expiry and player are
    // checked below in both cases, so a remembered session still stops working when it expires.
    auto session = m_sessions.Find(sessionId);
    if (!session) {
        session = m_store.FindSession(sessionId);
        if (session) m_sessions.Remember(sessionId, *session);
    }
    // Only the token's hash is stored, so the secret sent is hashed before comparing. This check
    // comes before those of expiry and owner: a caller without the right secret learns neither.
    if (!session || !ConstantTimeEqual(Sha256Hex(secret), session->tokenHash)) {
        return ErrorResponse(401, "the token is not valid");
    }
    if (session->expiresAtMs <= m_clock()) return ErrorResponse(401, "the token has expired; sign in again");
    if (session->playerId != pathPlayer) return ErrorResponse(403, "the token belongs to another player");
    // Comes last so that only requests with a valid token of this player use up the player's
    // allowance; others cannot spend it by naming the player in a path.
    if (countsForPlayer && !m_playerLimiter.Allow(std::to_string(session->playerId), m_clock())) {
        return TooMany("too many requests from this player");
    }
    return session->playerId;
}

ApiResponse Api::RegisterDevice(const ApiRequest& request) {
    // A device registers once; an address that keeps registering is making accounts to throw away.
    if (!m_registrationLimiter.Allow(request.remoteAddress, m_clock())) {
        ApiResponse refused = ErrorResponse(429, "too many new players from this address in the last hour");
        // The average wait for one more registration, rounded up so that a client does not return
        // too early: at 7 an hour, 514.3 becomes 515 seconds.
        refused.retryAfterSeconds = static_cast<int>(std::ceil(3600.0 / m_settings.registrationsPerHour));
        return refused;
    }
    // This answer is the only place the secret appears in clear. The store gets its hash, so a
    // client that loses the secret cannot be told it again.
    const std::string secret = RandomHex(kSecretBytes);
    const std::int64_t id = m_store.AddPlayer(Sha256Hex(secret), m_clock());
    return {201, json{{"player_id", id}, {"secret", secret}}};
}

ApiResponse Api::SignIn(const ApiRequest& request) {
    auto decoded = DecodeSignIn(request.body);
    if (auto* error = std::get_if<DecodeError>(&decoded)) return Refusal(*error);
    const auto& body = std::get<SignInBody>(decoded);
    // Only the address limit applies here: a limit per player id named in the body would let
    // anyone keep that player from signing in, and guessing a 256-bit secret is hopeless anyway.
    auto stored = m_store.SecretHash(body.playerId);
    // The hash is compared even for an unknown player, so that the answer's time does not tell
    // which ids exist.
    const std::string given = Sha256Hex(body.secret);
    // For an unknown player the given hash is compared with a filler of the same length. No hex
    // digit is an "x", so the filler cannot match, and `stored` is tested below as well.
    const bool match = ConstantTimeEqual(given, stored.value_or(std::string(given.size(), 'x')));
    // One message for both cases, so that the text does not tell which ids exist either.
    if (!stored || !match) return ErrorResponse(401, "unknown player or wrong secret");

    const std::string sessionId = RandomHex(kSessionIdBytes);
    const std::string token = RandomHex(kSecretBytes);
    const std::int64_t now = m_clock();
    // The clock counts milliseconds and the lifetime is in seconds, hence the factor 1000; the
    // answer divides again, so clients see seconds.
    const std::int64_t expiresAt = now + m_settings.tokenLifetimeSeconds * 1000;
    m_store.AddSession(sessionId, body.playerId, Sha256Hex(token), expiresAt, now, m_settings.maxLiveSessions);
    return {200, json{{"token", sessionId + "." + token},
                      {"expires_at", expiresAt / 1000},
                      {"expires_in", m_settings.tokenLifetimeSeconds}}};
}

ApiResponse Api::SetName(const ApiRequest& request, std::int64_t player) {
    auto decoded = DecodeName(request.body);
    if (auto* error = std::get_if<DecodeError>(&decoded)) return Refusal(*error);
    const auto& name = std::get<NameBody>(decoded).name;
    // `NameProblemFor` returns the rest of a sentence, which is put after the word "name" here.
    // The store is changed only when there is no problem.
    if (auto problem = NameProblemFor(name, player)) return ErrorResponse(400, "\"name\" " + *problem);
    m_store.SetName(player, name);
    return {200, json{{"player_id", player}, {"name", name}}};
}

ApiResponse Api::ReportScore(const ApiRequest& request, std::int64_t player) {
    auto decoded = DecodeReport(request.body);
    if (auto* error = std::get_if<DecodeError>(&decoded)) return Refusal(*error);
    const auto& body = std::get<ReportBody>(decoded);
    // A view of the decoded replay bytes, without a copy; it is valid as long as `decoded` lives.
    const std::string_view file(reinterpret_cast<const char*>(body.replay.data()), body.replay.size());
    // The two empty fields are the round's identity and the replay's text. They are not known yet
    // and are filled in on the copy `checked` once the replay is accepted.
    const ReportedRound round{body.submissionId, body.stage, body.score, Sha256Hex(file), {}, {}, body.ticket};
    // A resend is answered from what was stored, without playing its replay again.
    auto outcome = m_store.StoredReport(player, round);
    if (!outcome) {
        std::optional<RoundTicket> ticket;
        // The cheap checks come before the replay is played. A ticket refusal is not kept as a
        // verdict, because it depends on the clock and on the ticket's state, not on the file
        // alone.
        if (auto refusal = TicketRefusal(body, player, round.replayHash, ticket)) return ErrorResponse(422, *refusal);
        if (const auto unpacked = RoundReplayBodyBytes(body.replay); unpacked && *unpacked > kMaxReplayBodyBytes) {
            return ErrorResponse(422, "the replay unpacks to " + std::to_string(*unpacked) + " bytes, more than the " +
                                          std::to_string(kMaxReplayBodyBytes) +
                                          " of the longest round the server plays");
        }
        // The same file with the same claim under a new submission id is answered from the verdict
        // it got before, without playing it again.
        const std::optional<KeptVerdict> kept = m_store.StoredVerdict(round);
        // A kept verdict with an empty refusal means the replay was accepted. Such a report skips
        // the check but still goes through `Report` below, with the identity worked out the first
        // time.
        if (kept && !kept->refusal.empty()) return ErrorResponse(422, kept->refusal);
        ReportedRound checked = round;
        if (kept) {
            checked.roundIdentity = kept->roundIdentity;
        } else {
            // No verdict means the pool had no room. Nothing has been stored by then, so the same
            // report can simply be sent again.
            const auto verdict = m_replays.Check(body.replay, CheckedClaim(body, ticket));
            if (!verdict) {
                ApiResponse busy = ErrorResponse(503, "the server is checking too many rounds; send the report again");
                busy.retryAfterSeconds = 1;
                return busy;
            }
            if (!verdict->accepted) {
                // A refusal is kept with its reason, so that sending the same file and claim again
                // gets the same answer without another play.
                m_store.KeepVerdict(round, verdict->reason, m_clock());
                return ErrorResponse(422, verdict->reason);
            }
            // The seed is part of what tells a round from every other: two players whose rounds met the
            // same opening and missed on the same shape ended alike, but played from other seeds.
            checked.roundIdentity = std::to_string(ticket->seed) + "/" + RoundIdentity(*verdict);
            // The empty reason records acceptance. `checked` is passed, not `round`, because it
            // carries the identity that a later report takes from the kept verdict.
            m_store.KeepVerdict(checked, "", m_clock());
        }
        checked.replayBase64 = EncodeBase64(body.replay);
        // The store has the last word on ticket and round: another report may have used either
        // since `TicketRefusal` looked, for a replay check takes time.
        outcome = m_store.Report(player, checked, m_clock());
        if (outcome->kind == ReportOutcome::Kind::RoundTaken) {
            return ErrorResponse(422, "this round was already reported by another player");
        }
        if (outcome->kind == ReportOutcome::Kind::TicketTaken) {
            return ErrorResponse(422, "the round ticket was already used by another report");
        }
    }
    // Stands outside the block because a conflict can come from `StoredReport` as well as from
    // `Report`.
    if (outcome->kind == ReportOutcome::Kind::Conflict) {
        return ErrorResponse(409, "\"submission_id\" was already used for a different report");
    }
    return {200, json{{"submission_id", body.submissionId},
                      {"stage", outcome->stage},
                      {"score", outcome->score},
                      {"best", outcome->best},
                      {"new_best", outcome->newBest}}};
}

// A ticket for one round: the seed its random generator starts from, used by one report. The round
// it is for cannot claim more time than has passed since it was issued.
ApiResponse Api::IssueTicket(const ApiRequest& request, std::int64_t player) {
    auto decoded = DecodeRound(request.body);
    if (auto* error = std::get_if<DecodeError>(&decoded)) return Refusal(*error);
    // Read once, so that issue and expiry lie exactly one lifetime apart and `AddTicket` works
    // with the same time.
    const std::int64_t now = m_clock();
    RoundTicket ticket;
    ticket.id = RandomHex(kTicketIdBytes);
    ticket.playerId = player;
    // A round request names just a stage, so its decoder returns the same body type as an
    // achievement's.
    ticket.stage = std::get<AchievementBody>(decoded).stage;
    ticket.seed = m_seeds();
    ticket.issuedAtMs = now;
    ticket.expiresAtMs = now + m_settings.ticketLifetimeSeconds * 1000;
    m_store.AddTicket(ticket, m_settings.maxUnusedTickets, now);
    return {200, json{{"ticket", ticket.id},
                      {"stage", ticket.stage},
                      {"seed", ticket.seed},
                      {"issuedAt", ticket.issuedAtMs / 1000},
                      {"expiresAt", ticket.expiresAtMs / 1000}}};
}

// Returns the reason to refuse, or nothing when the ticket fits. `ticket` is filled as soon as the
// store finds it, even if a later check refuses; with no refusal it is certain to hold a value,
// which `ReportScore` relies on when it reads the seed.
std::optional<std::string> Api::TicketRefusal(const ReportBody& body, std::int64_t player,
                                              const std::string& replayHash, std::optional<RoundTicket>& ticket) {
    const std::optional<std::string> played = RoundReplayTicket(body.replay);
    // Compared only when a ticket could be read from the replay. An empty one means that the round
    // was played without a ticket, which gets its own message.
    if (played && *played != body.ticket) {
        return played->empty() ? "the replay was played without a round ticket, the report names one"
                               : "the replay was played on another round ticket than the report names";
    }
    ticket = m_store.FindTicket(body.ticket);
    if (!ticket) return "unknown round ticket (never issued, or long expired)";
    if (ticket->playerId != player) return "the round ticket belongs to another player";
    if (ticket->stage != body.stage) {
        return "the round ticket is for stage " + std::to_string(ticket->stage) + ", the report is of stage " +
               std::to_string(body.stage);
    }
    const std::int64_t now = m_clock();
    if (ticket->expiresAtMs <= now) {
        return "the round ticket expired " + std::to_string((now - ticket->expiresAtMs) / 1000) +
               " s before the report";
    }
    // A ticket is claimed by a replay's hash, not by a submission id, so the same file sent under
    // a new id passes here and can be answered from its kept verdict.
    if (!ticket->claimedBy.empty() && ticket->claimedBy != replayHash) {
        return "the round ticket was already used by another report";
    }
    const double age = static_cast<double>(now - ticket->issuedAtMs) / 1000.0;
    const double claimed = static_cast<double>(body.score) / static_cast<double>(kScoreUnitsPerSecond);
    // A round cannot have lasted longer than its ticket has existed. With a score of 905 the claim
    // is 90.5 s; if the ticket was issued 80 s ago, the report passes only if the tolerance is at
    // least 10.5 s.
    if (claimed > age + kTicketTimeToleranceSeconds) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "the round claims %.1f s, more than the %.1f s since its round ticket was issued", claimed, age);
        return std::string(text);
    }
    return std::nullopt;
}

ApiResponse Api::UnlockAchievement(const ApiRequest& request, std::int64_t player) {
    auto decoded = DecodeAchievement(request.body);
    if (auto* error = std::get_if<DecodeError>(&decoded)) return Refusal(*error);
    const int stage = std::get<AchievementBody>(decoded).stage;
    const auto unlock = m_store.UnlockAchievement(player, stage, m_clock());
    // Unlocking again is no error. "new" tells the cases apart, and the time is the one the store
    // returns, not this request's clock.
    return {200, json{{"stage", stage}, {"unlocked_at", unlock.unlockedAtMs / 1000}, {"new", unlock.newlyUnlocked}}};
}

ApiResponse Api::ListAchievements(std::int64_t player) {
    json list = json::array();
    for (const auto& record : m_store.Achievements(player)) {
        list.push_back({{"stage", record.stage}, {"unlocked_at", record.unlockedAtMs / 1000}});
    }
    return {200, json{{"player_id", player}, {"achievements", list}}};
}

ApiResponse Api::Top(const ApiRequest& request, int stage) {
    auto count = ParseCount(QueryValue(request, "count"), 3, kMaxTopCount);
    if (auto* error = std::get_if<DecodeError>(&count)) return Refusal(*error);
    return {200, json{{"stage", stage}, {"entries", EntriesJson(m_store.Top(stage, std::get<int>(count)))}}};
}

ApiResponse Api::Around(const ApiRequest& request, int stage, std::int64_t player) {
    auto count = ParseCount(QueryValue(request, "count"), 5, kMaxAroundCount);
    if (auto* error = std::get_if<DecodeError>(&count)) return Refusal(*error);
    // A player without an entry on the stage still gets a 200, with "player" written as `null` and
    // not left out.
    const auto around = m_store.Around(stage, player, std::get<int>(count));
    return {200, json{{"stage", stage},
                      {"player", around.player ? EntryJson(*around.player) : json(nullptr)},
                      {"entries", EntriesJson(around.entries)}}};
}

ApiResponse Api::Replay(int stage, std::int64_t player) {
    auto stored = m_store.Replay(stage, player);
    // `ReportScore` stores the replay as base64, so it is decoded here. A missing replay and one
    // that does not decode get the same 404.
    auto bytes = stored ? DecodeBase64(*stored) : std::nullopt;
    if (!bytes) {
        return ErrorResponse(
            404, "player " + std::to_string(player) + " has no ranked replay on stage " + std::to_string(stage));
    }
    ApiResponse response;
    // The answer is the replay's raw bytes, so `octets` is filled and the JSON body left alone.
    response.octets.emplace(bytes->begin(), bytes->end());
    return response;
}

ApiResponse Api::Profiles(const ApiRequest& request) {
    const auto ids = QueryValue(request, "ids");
    if (!ids || ids->empty()) return ErrorResponse(400, "\"ids\" is missing (a comma-separated list of player ids)");
    std::vector<std::int64_t> players;
    // `Split` keeps empty parts, so a doubled or trailing comma is passed to `ParsePlayerId` like
    // any other part and not silently skipped.
    for (std::string_view text : Split(*ids, ',')) {
        auto id = ParsePlayerId(text);
        if (!id) return ErrorResponse(400, "\"ids\" holds something that is not a player id");
        // Tested before adding, so 100 ids pass and the 101st is refused. An id given twice counts
        // twice.
        if (players.size() == kMaxProfileIds) {
            return ErrorResponse(400, "\"ids\" names more than " + std::to_string(kMaxProfileIds) + " players");
        }
        players.push_back(*id);
    }
    json list = json::array();
    for (const auto& profile : m_store.Profiles(players)) {
        list.push_back({{"player_id", profile.playerId}, {"name", profile.name}});
    }
    return {200, json{{"profiles", list}}};
}

// A batch of analytics events: kept whole or not at all, with nothing of the request but the
// batch itself (no address, no player).
ApiResponse Api::ReportEvents(const ApiRequest& request) {
    auto decoded = DecodeEventBatch(request.body);
    if (auto* error = std::get_if<DecodeError>(&decoded)) return Refusal(*error);
    const auto& batch = std::get<EventBatch>(decoded);
    m_store.AddEvents(batch.install, batch.language, batch.events, m_clock());
    // Reports the size of the whole batch, since a batch with a decoding error has already been
    // refused above.
    return {202, json{{"stored", batch.events.size()}}};
}

}  // namespace zorblent::server
