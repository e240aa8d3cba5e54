#include "engine/services/online/OnlineGameServices.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>
#include <random>
#include <utility>

#include "engine/replay/RoundReplay.h"
#include "engine/services/online/ReplyJson.h"
#include "platform/Score.h"

namespace zorblent {

namespace {

// The round ticket a kept replay names ("" for a round played without one); nothing for bytes that
// are no replay.
std::optional<std::string> ReplayTicket(std::string_view replay) {
    return RoundReplayTicket(std::span(reinterpret_cast<const std::uint8_t*>(replay.data()), replay.size()));
}

using Json = nlohmann::json;

// What the server takes as a name: 24 characters (code points), no control characters.
constexpr std::size_t kMostNameCharacters = 24;

Json ParseBody(const HttpReply& reply) {
    return ParseReplyJson(reply.body);
}

bool Succeeded(const HttpReply& reply) {
    return reply.status >= 200 && reply.status < 300;
}

// The API's own error answer: a JSON object naming the error. A proxy's or a web server's page,
// an empty body or a bare status is not the server speaking.
bool ApiError(const HttpReply& reply) {
    const Json body = ParseBody(reply);
    return body.is_object() && body.contains("error") && body["error"].is_string();
}

// The API's refusal of the request itself, which sending it again cannot change: a report so
// refused is dropped. Any other answer (no answer, a 5xx, a 429, a proxy's 404 or its page, a
// redirect) may come from something between the game and the server, and changes nothing.
bool ApiRefusal(const HttpReply& reply) {
    const int s = reply.status;
    return (s == 400 || s == 409 || s == 413 || s == 422) && ApiError(reply);
}

// What the server says, with a 401 at sign-in, when it does not know the device's account (or its
// secret is wrong).
bool UnknownAccount(const HttpReply& reply) {
    return reply.status == 401 && ApiError(reply);
}

// The server itself said no to a registration or a sign-in (a 4xx in the API's words), as opposed
// to no answer: nothing came, a 5xx, a timeout or a 429 (come back later), or a page from something
// on the way.
bool ServerRefused(const HttpReply& reply) {
    const int s = reply.status;
    return s >= 400 && s < 500 && s != 408 && s != 429 && ApiError(reply);
}

std::string ErrorText(const HttpReply& reply) {
    if (reply.status == 0) return reply.error.empty() ? "no answer" : "no answer (" + reply.error + ")";
    const Json body = ParseBody(reply);
    const std::string error =
        body.is_object() && body.contains("error") && body["error"].is_string() ? body["error"].get<std::string>() : "";
    return "HTTP " + std::to_string(reply.status) + (error.empty() ? "" : ": " + error);
}

// A missing key, a value that is no integer (12.0 counts as none) and a body that is no object all
// give 0. Callers therefore take an id of 0 or less as absent.
std::int64_t IntegerOf(const Json& object, const char* key) {
    if (!object.is_object()) return 0;
    const auto it = object.find(key);
    return it != object.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

std::string TextOf(const Json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// "the report of stage 2, 123.4 s", for the log.
std::string Describe(const QueuedReport& report) {
    return "the report of stage " + std::to_string(report.stage) + ", " + std::to_string(report.score / 10) + "." +
           std::to_string(report.score % 10) + " s";
}

// 32 random hexadecimal digits.
std::string NewSubmissionId() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::string id;
    // Four draws of 32 bits give eight digits each, lowest four bits first: 0x1234ABCD adds
    // "dcba4321".
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t bits = device();
        for (int k = 0; k < 8; ++k) id += kHex[(bits >> (4 * k)) & 15];
    }
    return id;
}

// The name cut to what the server shows: whole UTF-8 characters, control characters left out.
std::string ServerName(std::string_view name) {
    std::string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size() && characters < kMostNameCharacters;) {
        const auto lead = static_cast<unsigned char>(name[i]);
        // The first byte tells the character's length: 0xC3 starts two bytes, 0xE2 three. The loop
        // moves on by whole characters, so the cut at 24 cannot fall inside one.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
        // A last character with bytes missing is left out rather than sent in part.
        if (i + length > name.size()) break;
        // A skipped control character does not count towards the 24.
        if (!(length == 1 && (lead < 0x20 || lead == 0x7F))) {
            out.append(name.substr(i, length));
            ++characters;
        }
        i += length;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

OnlineGameServices::OnlineGameServices(HttpTransport& transport, ByteStore& store, AnswerQueue& answers,
                                       const BuildSettings& settings, OnlineOptions options)
    : m_transport(transport),
      m_store(store),
      m_answers(answers),
      m_settings(settings),
      m_options(std::move(options)),
      m_queue(store) {
    // Cleaned once here, so SendName compares the same form of the name that was sent and saved.
    m_options.playerName = ServerName(m_options.playerName);
    // Room for a burst of replies, so that taking them rarely grows the list.
    m_replies.reserve(16);
}

std::vector<std::string> OnlineGameServices::Load() {
    std::vector<std::string> problems = m_queue.Load();
    if (!problems.empty())
        problems.push_back(std::string(ReportQueue::kName) + ": the damaged file is kept as " +
                           std::string(ReportQueue::kDamagedName) + "; its good reports are still sent");
    std::string text;
    // Having no account file is no problem: the device registers at the game's first sign-in.
    if (m_store.Read(kAccountName, &text)) {
        // Text that is not JSON needs no test of its own: the readers then give 0 and an empty
        // secret, which leads to the damaged branch.
        const Json j = Json::parse(text, nullptr, false);
        const std::int64_t id = IntegerOf(j, "player_id");
        const std::string secret = TextOf(j, "secret");
        if (id > 0 && secret.size() == 64) {
            m_account = Account{id, secret, TextOf(j, "name")};
        } else {
            // Kept aside before a new registration replaces it: it may still be mended by hand.
            std::string error;
            const std::string aside = std::string(kAccountName) + ".damaged";
            problems.push_back(std::string(kAccountName) + ": not a device account; it is kept as " + aside +
                               " and the device registers anew");
            if (!m_store.Write(aside, text, &error)) problems.push_back(error);
        }
    }
    return problems;
}

void OnlineGameServices::Log(const std::string& line) const {
    if (m_options.log) m_options.log(line);
}

std::string OnlineGameServices::PlayerId() const {
    return m_account ? std::to_string(m_account->playerId) : std::string();
}

std::string OnlineGameServices::PlayerPath(std::string_view rest) const {
    return "/v1/players/" + PlayerId() + std::string(rest);
}

int OnlineGameServices::LeaderboardStage(std::string_view id) const {
    return BuildSettings::StageOf(m_settings.leaderboardIds, id);
}

int OnlineGameServices::AchievementStage(std::string_view id) const {
    return BuildSettings::StageOf(m_settings.achievementIds, id);
}

bool OnlineGameServices::Unlocked(int stage) const {
    return stage >= 0 && stage < BuildSettings::kStages && m_unlocked[static_cast<std::size_t>(stage)];
}

void OnlineGameServices::Pump(double nowSeconds) {
    m_now = nowSeconds;
    if (m_session == Session::AskingAgain && m_now >= m_signInAgainAt) SignIn();
    m_transport.TakeReplies(&m_replies);
    for (HttpReply& reply : m_replies) {
        const auto it = m_pending.find(reply.id);
        if (it == m_pending.end()) continue;
        ReplyHandler then = std::move(it->second);
        m_pending.erase(it);
        then(reply);
    }
    m_replies.clear();
    if (!m_incoming.empty()) TakeIncoming();
    SendDueReport();
}

// --- Requests and the session ---------------------------------------------------------------

void OnlineGameServices::Send(std::string method, std::string path, std::string body, ReplyHandler then,
                              std::size_t mostReplyBytes) {
    const std::uint64_t id = m_nextRequestId++;
    m_pending.emplace(id, std::move(then));
    m_transport.Send(HttpRequest{id, std::move(method), std::move(path), std::move(body), m_token, mostReplyBytes});
}

void OnlineGameServices::PostEvents(std::string body, std::function<void(int status)> done) {
    const std::uint64_t id = m_nextRequestId++;
    m_pending.emplace(id, [done = std::move(done)](const HttpReply& reply) { done(reply.status); });
    m_transport.Send(HttpRequest{id, "POST", "/v1/events", std::move(body), "", kMostJsonReplyBytes});
}

void OnlineGameServices::SendAuthorized(std::string method, std::string path, std::string body, ReplyHandler then,
                                        bool renewed) {
    // Does not itself allow a registration. When no session can be had, the handler gets an empty
    // reply with status 0, the same as an answer that never came, so callers need one failure path
    // only.
    WithSession(false, [this, method = std::move(method), path = std::move(path), body = std::move(body),
                        then = std::move(then), renewed](bool ok) mutable {
        if (!ok) {
            then(HttpReply{});
            return;
        }
        // The handler keeps its own copies of the request's parts, as it may have to send the
        // whole request a second time.
        Send(method, path, body, [this, method, path, body, then = std::move(then), renewed](const HttpReply& reply) {
            // `renewed` ends the cycle: a second 401 or 403 goes to the caller's handler instead
            // of starting another sign-in.
            if ((reply.status == 401 || reply.status == 403) && !renewed) {
                // The token ran out (or the server restarted its sessions): sign in again, once.
                m_token.clear();
                SendAuthorized(method, path, body, then, true);
                return;
            }
            then(reply);
        });
    });
}

// Calls `then` at once when the token is still good, so a caller must have its own state in order
// before calling. Otherwise `then` joins the waiters, and only the first of them starts a session;
// those that come during it share its outcome.
void OnlineGameServices::WithSession(bool mayRegister, std::function<void(bool)> then) {
    if (!m_token.empty() && m_now < m_tokenExpiresAt) {
        then(true);
        return;
    }
    m_token.clear();
    // One caller that allows registering allows it for the whole attempt; FinishSession takes the
    // permission back.
    m_mayRegister = m_mayRegister || mayRegister;
    m_sessionWaiters.push_back(std::move(then));
    if (m_session == Session::None) StartSession();
}

void OnlineGameServices::StartSession() {
    m_sessionRefused = false;
    if (m_account) {
        SignIn();
    } else if (m_mayRegister) {
        Register();
    } else {
        FinishSession(false);
    }
}

void OnlineGameServices::Register() {
    m_session = Session::Registering;
    Send("POST", "/v1/devices", "{}", [this](const HttpReply& reply) {
        const Json body = ParseBody(reply);
        const std::int64_t id = IntegerOf(body, "player_id");
        const std::string secret = TextOf(body, "secret");
        if (!Succeeded(reply) || id <= 0 || secret.empty()) {
            Log("registering this device: " + ErrorText(reply));
            m_sessionRefused = ServerRefused(reply);
            FinishSession(false);
            return;
        }
        m_account = Account{id, secret, ""};
        SaveAccount();
        SignIn();
    });
}

void OnlineGameServices::SignIn() {
    m_session = Session::SigningIn;
    const Json body{{"player_id", m_account->playerId}, {"secret", m_account->secret}};
    Send("POST", "/v1/sessions", body.dump(), [this](const HttpReply& reply) {
        const Json answer = ParseBody(reply);
        const std::string token = TextOf(answer, "token");
        if (Succeeded(reply) && !token.empty()) {
            m_token = token;
            // A minute early, so a request sent just before the end is not refused on arrival.
            m_tokenExpiresAt =
                m_now + static_cast<double>(std::max<std::int64_t>(IntegerOf(answer, "expires_in") - 60, 1));
            FinishSession(true);
            SendName();
            return;
        }
        if (UnknownAccount(reply) && m_mayRegister && !m_registeredAgain) {
            // The server no longer knows this device (its database was made anew): a new account,
            // once the server has said so twice, a moment apart, over a connection nobody on the
            // path can answer for; the old account is kept aside, never lost.
            if (!m_transport.Verified()) {
                Log("signing in: refused (" + ErrorText(reply) +
                    "), over a connection that is not verified; the device keeps its account");
            } else if (++m_unknownAnswers < kUnknownAnswersToRegister) {
                Log("signing in: the server does not know this device's account (" + ErrorText(reply) +
                    "); asking again before registering anew");
                m_session = Session::AskingAgain;
                m_signInAgainAt = m_now + kAskAgainSeconds;
                return;
            } else if (ForgetAccount()) {
                Log("signing in: the server still does not know this device's account; registering anew");
                m_registeredAgain = true;
                Register();
                return;
            }
            FinishSession(false);
            return;
        }
        Log("signing in: " + ErrorText(reply));
        if (reply.status == 401) m_authenticated = false;
        m_sessionRefused = ServerRefused(reply);
        FinishSession(false);
    });
}

void OnlineGameServices::FinishSession(bool ok) {
    m_session = Session::None;
    m_mayRegister = false;
    m_registeredAgain = false;
    m_unknownAnswers = 0;
    std::vector<std::function<void(bool)>> waiters;
    waiters.swap(m_sessionWaiters);
    for (auto& then : waiters) then(ok);
}

void OnlineGameServices::SendName() {
    if (m_options.playerName.empty() || m_options.playerName == m_account->nameSent) return;
    const std::string name = m_options.playerName;
    SendAuthorized("PUT", PlayerPath("/name"), Json{{"name", name}}.dump(), [this, name](const HttpReply& reply) {
        if (Succeeded(reply) || ApiRefusal(reply)) {
            // A refused name is not sent again every run; the boards show the server's default.
            if (!Succeeded(reply)) Log("setting the player's name: " + ErrorText(reply));
            m_account->nameSent = name;
            SaveAccount();
        }
    });
}

std::string OnlineGameServices::AccountText() const {
    const Json j{{"player_id", m_account->playerId}, {"secret", m_account->secret}, {"name", m_account->nameSent}};
    return j.dump() + "\n";
}

bool OnlineGameServices::SaveAccount() {
    std::string error;
    if (m_store.Write(kAccountName, AccountText(), &error)) return true;
    Log("keeping the device's account: " + error);
    return false;
}

// The refused account is kept aside, not deleted: it is the only trace of the scores it made, and
// a server that forgot it may remember it again. Each goes under the next free number, so none is
// ever written over; when none can be kept, the account stays in use.
bool OnlineGameServices::ForgetAccount() {
    for (int n = 1; n <= kMostRefusedAccounts; ++n) {
        const std::string name = RefusedAccountName(n);
        std::string existing, error;
        if (m_store.Read(name, &existing)) continue;
        if (!m_store.Write(name, AccountText(), &error)) {
            Log("keeping the refused account aside: " + error + "; the device keeps using it");
            return false;
        }
        Log("the refused account is kept as " + name);
        m_account.reset();
        return true;
    }
    Log("keeping the refused account aside: " + std::to_string(kMostRefusedAccounts) +
        " refused accounts are kept already; the device keeps using it");
    return false;
}

std::string OnlineGameServices::RefusedAccountName(int n) {
    return std::string(kAccountName) + ".refused-" + std::to_string(n);
}

void OnlineGameServices::Authenticate(SignInDone done) {
    WithSession(true, [this, done = std::move(done)](bool ok) mutable {
        const SignInOutcome outcome = ok                 ? SignInOutcome::SignedIn
                                      : m_sessionRefused ? SignInOutcome::Refused
                                                         : SignInOutcome::NoAnswer;
        if (ok) {
            m_authenticated = true;
            // A new session may send at once what waited.
            m_nextReportAt = m_now;
            m_backoff = 0.0;
        }
        m_answers.Post([done = std::move(done), outcome] { done({outcome}); });
    });
}

// --- Score reports ----------------------------------------------------------------------------

void OnlineGameServices::ReportScore(std::int64_t score, std::string_view leaderboardId, Done done) {
    const int stage = LeaderboardStage(leaderboardId);
    if (stage < 0 || score <= 0 || score > kLongestReportedScore) {
        m_answers.Post([done = std::move(done)] { done(false); });
        return;
    }
    // Taken at the next Pump: by then the host has kept the round's replay.
    m_incoming.push_back({stage, score, std::move(done)});
}

void OnlineGameServices::TakeIncoming() {
    std::vector<Incoming> incoming;
    incoming.swap(m_incoming);
    std::vector<QueuedReport>& reports = m_queue.Reports();
    for (Incoming& report : incoming) {
        auto same = std::find_if(reports.begin(), reports.end(), [&](const QueuedReport& r) {
            return r.stage == report.stage && r.score == report.score;
        });
        if (same == reports.end()) {
            std::string replay = m_options.replays ? m_options.replays(report.stage, report.score) : std::string();
            // A round played without a ticket cannot be ranked: it stays on the device. (Bytes that
            // are no round at all go to the server, which says why it refuses them.)
            if (ReplayTicket(replay) == std::optional<std::string>("")) {
                Log("the round of " + std::to_string(report.score) + " tenths on stage " +
                    std::to_string(report.stage) + " was played without a round ticket: it counts on this device only");
                m_answers.Post([done = std::move(report.done)] { done(false); });
                continue;
            }
            for (const QueuedReport& dropped :
                 m_queue.Add({NewSubmissionId(), report.stage, report.score, std::move(replay)})) {
                Log("the queue of score reports is full: " + Describe(dropped) + " is dropped (the queue keeps each " +
                    "stage's best and the last " + std::to_string(ReportQueue::kLastRoundsKept) + " rounds)");
                AnswerReport(dropped.submissionId, false);
            }
            same = reports.end() - 1;  // the latest report is always kept, last
        }
        if (!m_account || m_backoff > 0.0) {
            // Nothing can be sent before the device has an account, nor while the server could not
            // be reached a moment ago: kept for later, refused now.
            m_answers.Post([done = std::move(report.done)] { done(false); });
        } else {
            m_reportWaiters[same->submissionId].push_back(std::move(report.done));
        }
    }
    SaveQueue();
}

void OnlineGameServices::AskTicketAhead(int stage) {
    if (stage < 0 || stage >= BuildSettings::kStages || !m_account || !m_authenticated) return;
    const auto at = static_cast<std::size_t>(stage);
    if (m_ticketAsked[at] || m_now < m_ticketRetryAt[at]) return;
    const RoundTicket& held = m_tickets[at];
    if (!held.id.empty() && held.usableUntil - m_now > kTicketAskAheadSeconds) return;
    m_ticketAsked[at] = true;
    SendAuthorized("POST", PlayerPath("/rounds"), Json{{"stage", stage}}.dump(),
                   [this, stage, askedAt = m_now](const HttpReply& reply) { OnTicketReply(stage, askedAt, reply); });
}

void OnlineGameServices::OnTicketReply(int stage, double askedAt, const HttpReply& reply) {
    const auto at = static_cast<std::size_t>(stage);
    m_ticketAsked[at] = false;
    const Json body = Succeeded(reply) ? ParseBody(reply) : Json();
    const auto field = [&](const char* name) { return body.is_object() ? body.find(name) : body.end(); };
    const auto id = field("ticket"), seed = field("seed"), issued = field("issuedAt"), expires = field("expiresAt");
    const bool whole = body.is_object() && id != body.end() && id->is_string() && seed != body.end() &&
                       seed->is_number_integer() && issued != body.end() && issued->is_number_integer() &&
                       expires != body.end() && expires->is_number_integer();
    // The ticket's life is counted from when it was asked for, on this device's own clock: no clock
    // of the server's is needed, and the ticket cannot be older than that.
    const double usableUntil =
        whole ? askedAt + static_cast<double>(expires->get<std::int64_t>() - issued->get<std::int64_t>()) -
                    kTicketKeptForRoundSeconds
              : 0.0;
    if (!whole || !IsReplayTicketId(id->get<std::string>()) || seed->get<std::int64_t>() < INT32_MIN ||
        seed->get<std::int64_t>() > INT32_MAX || usableUntil <= m_now) {
        m_ticketRetryAt[at] = m_now + kTicketRetrySeconds;
        return;
    }
    m_tickets[at] = {id->get<std::string>(), static_cast<int>(seed->get<std::int64_t>()), usableUntil};
}

bool OnlineGameServices::HoldsTicket(int stage) const {
    if (stage < 0 || stage >= BuildSettings::kStages) return false;
    const RoundTicket& held = m_tickets[static_cast<std::size_t>(stage)];
    return !held.id.empty() && m_now < held.usableUntil;
}

std::optional<HeldTicket> OnlineGameServices::TakeTicket(int stage) {
    if (!HoldsTicket(stage)) return std::nullopt;
    RoundTicket& held = m_tickets[static_cast<std::size_t>(stage)];
    m_takenTicket = std::exchange(held.id, {});
    return HeldTicket{m_takenTicket, held.seed};
}

void OnlineGameServices::SaveQueue() {
    std::string error;
    if (!m_queue.Save(&error)) Log("keeping the waiting score reports: " + error);
}

void OnlineGameServices::SendDueReport() {
    if (m_reportInFlight || m_queue.Reports().empty() || m_now < m_nextReportAt || !m_account) return;
    const QueuedReport& report = m_queue.Reports().front();
    Json body{{"submission_id", report.submissionId},
              {"stage", report.stage},
              {"score", report.score},
              {"replay", ReplayText(report)}};
    if (const std::optional<std::string> ticket = ReplayTicket(report.replay); ticket && !ticket->empty())
        body["ticket"] = *ticket;
    m_reportInFlight = true;
    SendAuthorized("POST", PlayerPath("/scores"), body.dump(),
                   [this, id = report.submissionId](const HttpReply& reply) { OnReportReply(id, reply); });
}

void OnlineGameServices::OnReportReply(const std::string& submissionId, const HttpReply& reply) {
    m_reportInFlight = false;
    std::vector<QueuedReport>& reports = m_queue.Reports();
    const auto it = std::find_if(reports.begin(), reports.end(),
                                 [&](const QueuedReport& r) { return r.submissionId == submissionId; });
    // Taken: a 2xx with the API's JSON answer (a portal's page of 200 is not the server's).
    const bool taken = Succeeded(reply) && ParseBody(reply).is_object();
    if (taken || ApiRefusal(reply)) {
        if (!taken)
            Log("the server refused " + (it != reports.end() ? Describe(*it) : std::string("a score report")) + ": " +
                ErrorText(reply) + "; it is not sent again");
        if (it != reports.end()) reports.erase(it);
        SaveQueue();
        AnswerReport(submissionId, taken);
        m_backoff = 0.0;
        m_nextReportAt = m_now;
        return;
    }
    if (m_backoff == 0.0)
        Log("sending " + (it != reports.end() ? Describe(*it) : std::string("a score report")) + ": " +
            ErrorText(reply) + "; it waits and is sent again");
    // Kept for later; whoever waits for this report, or one behind it, hears now that it did not
    // get through.
    for (const QueuedReport& report : reports) AnswerReport(report.submissionId, false);
    // It goes to the back, so that one report the server keeps failing on holds up no other.
    if (it != reports.end()) std::rotate(it, it + 1, reports.end());
    m_backoff = std::clamp(m_backoff * 2.0, 1.0, kMostBackoffSeconds);
    m_nextReportAt = m_now + m_backoff;
}

// The waiters are removed with their answer, so each callback is posted once: a report answered
// false and delivered later does not call the game again.
void OnlineGameServices::AnswerReport(const std::string& submissionId, bool success) {
    const auto it = m_reportWaiters.find(submissionId);
    if (it == m_reportWaiters.end()) return;
    for (Done& done : it->second) m_answers.Post([done = std::move(done), success] { done(success); });
    m_reportWaiters.erase(it);
}

// --- Achievements -----------------------------------------------------------------------------

void OnlineGameServices::ReportProgress(std::string_view achievementId, double percent, Done done) {
    const int stage = AchievementStage(achievementId);
    // Progress of 50 on a known achievement is answered true with no request; an unknown
    // achievement is answered false.
    if (stage < 0 || percent < 100.0) {
        // The server keeps unlocked achievements only: progress short of complete has nothing to send.
        m_answers.Post([done = std::move(done), ok = stage >= 0] { done(ok); });
        return;
    }
    // Unlike a score, an unlock that fails is not queued: the game hears false, and the local flag
    // is set only once the server has taken it.
    SendAuthorized("POST", PlayerPath("/achievements"), Json{{"stage", stage}}.dump(),
                   [this, stage, done = std::move(done)](const HttpReply& reply) {
                       const bool ok = Succeeded(reply);
                       if (ok) m_unlocked[static_cast<std::size_t>(stage)] = true;
                       m_answers.Post([done, ok] { done(ok); });
                   });
}

// --- Boards and profiles ----------------------------------------------------------------------

void OnlineGameServices::LoadScores(std::string_view leaderboardId, const ScoresRequest& request, ScoresDone done) {
    const int stage = LeaderboardStage(leaderboardId);
    // Copied because the answer comes after this call has returned, when the text behind the view
    // may be gone.
    std::string id(leaderboardId);
    if (stage < 0) {
        m_answers.Post([done = std::move(done), id] { done(id, ScoresStatus::Failure, {}); });
        return;
    }
    const bool top = request.start == ScoresRequest::Start::Top;
    const std::string stagePath = "/v1/stages/" + std::to_string(stage);
    auto then = [this, id, stage, top, done = std::move(done)](const HttpReply& reply) {
        AnswerScores(id, stage, top, reply, done);
    };
    // The top is the same for everyone and goes out without waiting for a session, while the rows
    // around the player need the account's id. Row counts are held to the range, so a request for
    // 0 rows asks for 1.
    if (top) {
        Send("GET", stagePath + "/top?count=" + std::to_string(std::clamp(request.rows, 1, 100)), "", std::move(then));
    } else {
        SendAuthorized(
            "GET", stagePath + "/around/" + PlayerId() + "?count=" + std::to_string(std::clamp(request.rows, 1, 50)),
            "", std::move(then));
    }
}

void OnlineGameServices::AnswerScores(std::string leaderboardId, int stage, bool top, const HttpReply& reply,
                                      ScoresDone done) {
    const Json body = ParseBody(reply);
    const auto stageIndex = static_cast<std::size_t>(stage);
    // A success status with a body of the wrong shape counts as a failure too.
    if (!Succeeded(reply) || !body.is_object() || !body.contains("entries") || !body["entries"].is_array()) {
        // A top answer of earlier in the run stands in while the server cannot be reached.
        const bool cached = top && !m_cachedTop[stageIndex].empty();
        // The status tells the game that the rows are old. The rows around the player are not
        // cached, so they simply fail.
        m_answers.Post([done = std::move(done), id = std::move(leaderboardId), cached,
                        rows = cached ? m_cachedTop[stageIndex] : std::vector<LeaderboardScore>()] {
            done(id, cached ? ScoresStatus::SuccessCached : ScoresStatus::Failure, rows);
        });
        return;
    }
    std::vector<LeaderboardScore> rows;
    for (const Json& entry : body["entries"]) {
        const std::int64_t player = IntegerOf(entry, "player_id");
        if (player <= 0) continue;
        rows.push_back({std::to_string(player), IntegerOf(entry, "score")});
        // Remembered for LoadUsers, which the game can then have answered without a request.
        m_names[player] = TextOf(entry, "name");
    }
    // A newer top replaces the older one whole. If it is empty, a later failure has nothing to
    // stand in for it.
    if (top) m_cachedTop[stageIndex] = rows;
    m_answers.Post([done = std::move(done), id = std::move(leaderboardId), rows = std::move(rows)] {
        done(id, ScoresStatus::Success, rows);
    });
}

void OnlineGameServices::LoadUsers(std::span<const std::string> userIds, ProfilesDone done) {
    std::vector<UserProfile> known;
    std::string unknown;
    for (const std::string& id : userIds) {
        std::int64_t player = 0;
        try {
            // Digits only and at most 18 of them, which fits a signed 64-bit number whatever the
            // digits are. Other ids become 0 and are left out of the answer.
            player = id.find_first_not_of("0123456789") == std::string::npos && !id.empty() && id.size() < 19
                         ? std::stoll(id)
                         : 0;
        } catch (const std::exception&) {
            player = 0;
        }
        if (player <= 0) continue;
        const auto it = m_names.find(player);
        if (it != m_names.end()) {
            known.push_back({id, it->second});
        } else {
            // Builds the list for the query, as "7,12".
            unknown += (unknown.empty() ? "" : ",") + id;
        }
    }
    // The boards' answers name their players: the game's usual question needs no request.
    if (unknown.empty()) {
        m_answers.Post([done = std::move(done), known = std::move(known)] { done(known); });
        return;
    }
    Send("GET", "/v1/profiles?ids=" + unknown, "",
         [this, done = std::move(done), known = std::move(known)](const HttpReply& reply) mutable {
             const Json body = ParseBody(reply);
             // When the request fails, the names already known are still handed over, so the
             // answer may hold fewer users than were asked for.
             if (Succeeded(reply) && body.is_object() && body.contains("profiles") && body["profiles"].is_array()) {
                 for (const Json& p : body["profiles"]) {
                     const std::int64_t player = IntegerOf(p, "player_id");
                     if (player <= 0) continue;
                     m_names[player] = TextOf(p, "name");
                     // Fetched profiles follow the known ones, so the order can differ from that
                     // of the ids asked for.
                     known.push_back({std::to_string(player), TextOf(p, "name")});
                 }
             }
             m_answers.Post([done = std::move(done), known = std::move(known)] { done(known); });
         });
}

// --- The client's own screens -----------------------------------------------------------------

void OnlineGameServices::CloseScreen() {
    m_screen = ServicesScreen::None;
    m_notice = {};
    // Makes replies still under way stale, so that they do not fill a screen that has been closed.
    ++m_screenRequest;
}

void OnlineGameServices::ShowLeaderboard(std::string_view leaderboardId) {
    const int stage = LeaderboardStage(leaderboardId);
    if (!m_authenticated || stage < 0) return;
    m_screen = ServicesScreen::Leaderboard;
    m_screenStage = stage;
    m_contents = ServicesContents::Loading;
    m_boardRows.clear();
    m_notice = {};
    // The old rows are gone and the contents are Loading by now, so the next draw shows the new
    // screen before any answer arrives.
    ++m_screenGeneration;
    const unsigned request = ++m_screenRequest;
    Send("GET", "/v1/stages/" + std::to_string(stage) + "/top?count=" + std::to_string(kScreenTopRows), "",
         [this, request](const HttpReply& reply) { FillLeaderboardScreen(request, reply); });
}

// The top, then (when the player is below it) the player's place and its neighbours.
void OnlineGameServices::FillLeaderboardScreen(unsigned request, const HttpReply& top) {
    // The player has closed the screen or opened another since this request went out.
    if (request != m_screenRequest) return;
    const Json body = ParseBody(top);
    if (!Succeeded(top) || !body.is_object() || !body.contains("entries") || !body["entries"].is_array()) {
        m_contents = ServicesContents::Unreachable;
        ++m_screenGeneration;
        return;
    }
    // Every ranked score was ranked from its replay, which the server keeps: the top's runs can be
    // watched (the player's own place below the top is theirs to watch from the stage select).
    const auto addRows = [this](const Json& entries, bool ofTheTop) {
        for (const Json& entry : entries) {
            const std::int64_t rank = IntegerOf(entry, "rank");
            // Ranks must rise, which removes the overlap of the two answers: after a top that ends
            // at 10, the ranks 8 to 12 around the player add only 11 and 12.
            if (!m_boardRows.empty() && rank <= m_boardRows.back().rank) continue;
            const std::int64_t player = IntegerOf(entry, "player_id");
            // A row is watchable only if it came with the top, names a player and the host has
            // given a way to play runs, so WatchRow may call m_options.watch without testing it.
            m_boardRows.push_back({rank, TextOf(entry, "name"), IntegerOf(entry, "score"),
                                   m_account && player == m_account->playerId, std::to_string(player),
                                   ofTheTop && m_options.watch != nullptr && player > 0});
        }
    };
    addRows(body["entries"], true);
    m_contents = ServicesContents::Ready;
    // The top is shown at once; the rows around the player are added by a second change when their
    // answer comes.
    ++m_screenGeneration;
    const bool playerShown =
        std::any_of(m_boardRows.begin(), m_boardRows.end(), [](const ServicesBoardRow& r) { return r.isPlayer; });
    // Nothing more to fetch when the player is already in the top or the device has no account.
    if (!m_account || playerShown) return;
    // If this answer fails, the board keeps the top alone and does not turn to Unreachable.
    SendAuthorized("GET",
                   "/v1/stages/" + std::to_string(m_screenStage) + "/around/" + PlayerId() +
                       "?count=" + std::to_string(kScreenAroundRows),
                   "", [this, request, addRows](const HttpReply& reply) {
                       const Json around = ParseBody(reply);
                       if (request != m_screenRequest || !Succeeded(reply) || !around.is_object() ||
                           !around.contains("entries") || !around["entries"].is_array())
                           return;
                       addRows(around["entries"], false);
                       ++m_screenGeneration;
                   });
}

void OnlineGameServices::LoadReplay(int stage, std::string_view playerId,
                                    std::function<void(std::optional<std::string>)> done) {
    const bool valid = stage >= 0 && stage < BuildSettings::kStages && !playerId.empty() &&
                       playerId.find_first_not_of("0123456789") == std::string_view::npos;
    if (!valid) {
        m_answers.Post([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    Send(
        "GET", "/v1/stages/" + std::to_string(stage) + "/replays/" + std::string(playerId), "",
        [this, done = std::move(done)](const HttpReply& reply) {
            std::optional<std::string> bytes;
            if (reply.status == 200) bytes = reply.body;
            m_answers.Post([done, bytes = std::move(bytes)] { done(bytes); });
        },
        kMostReplayReplyBytes);
}

void OnlineGameServices::WatchRow(std::size_t row) {
    // One run is fetched at a time, so a second press during a download does nothing.
    if (m_screen != ServicesScreen::Leaderboard || m_fetchingRun || row >= m_boardRows.size() ||
        !m_boardRows[row].watchable)
        return;
    m_fetchingRun = true;
    m_notice = kFetchingRun;
    ++m_screenGeneration;
    const unsigned request = m_screenRequest;
    // The id is copied because the rows may be replaced before the run arrives.
    const std::string player = m_boardRows[row].playerId;
    LoadReplay(m_screenStage, player, [this, request, player](std::optional<std::string> bytes) {
        // Cleared before the check for a closed screen; in the other order, closing the screen
        // during a download would block every later watch.
        m_fetchingRun = false;
        if (request != m_screenRequest) return;  // the screen was closed meanwhile
        std::string error = bytes ? "" : "it could not be downloaded";
        if (bytes) {
            const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
            // Given to the host to call when the player comes back from the run; it clears the
            // notice and has the screen drawn again.
            const auto left = [this] {
                m_notice = {};
                ++m_screenGeneration;
            };
            if (m_options.watch(std::span(data, bytes->size()), left, &error))
                error.clear();
            else if (error.empty())
                error = "it cannot be played";
        }
        if (!error.empty()) Log("the run of player " + player + " cannot be watched: " + error);
        // On success this removes the notice about fetching; on failure the player sees the
        // general notice, and the exact reason goes to the log alone.
        m_notice = error.empty() ? std::string_view() : kRunNotWatchable;
        ++m_screenGeneration;
    });
}

void OnlineGameServices::ShowAchievements() {
    if (!m_authenticated) return;
    m_screen = ServicesScreen::Achievements;
    m_contents = ServicesContents::Loading;
    ++m_screenGeneration;
    // Taken before the request is made, because without a session the handler can run inside
    // SendAuthorized and has to find its own number current.
    const unsigned request = ++m_screenRequest;
    SendAuthorized("GET", PlayerPath("/achievements"), "", [this, request](const HttpReply& reply) {
        if (request != m_screenRequest) return;
        const Json body = ParseBody(reply);
        if (!Succeeded(reply) || !body.is_object() || !body.contains("achievements") ||
            !body["achievements"].is_array()) {
            m_contents = ServicesContents::Unreachable;
        } else {
            // Only sets flags and clears none, so an unlock already noted in this run stays even
            // if the answer lacks it. Stages out of range are passed over.
            for (const Json& a : body["achievements"]) {
                const std::int64_t stage = IntegerOf(a, "stage");
                if (stage >= 0 && stage < BuildSettings::kStages) m_unlocked[static_cast<std::size_t>(stage)] = true;
            }
            m_contents = ServicesContents::Ready;
        }
        ++m_screenGeneration;
    });
}

}  // namespace zorblent
