// The online game-services client: the game's own score server (its /v1/ API) behind the
// platform's game-services interface.
//
// The device registers once and keeps its player id and secret in the player's data folder
// ("online-account.json" in the byte store it is given, which the desktop keeps readable by the
// player alone); a sign-in gives a token, and the client signs in again whenever the token has
// run out or the server refuses it. The player's name is set on the server once, and again when
// it changes. The device registers anew only when the server itself (its JSON error, over a
// verified connection) has said twice, a few seconds apart, that it does not know the account;
// the old account is then kept aside as "online-account.json.refused-N", the next free N.
//
// Score reports go through a queue kept in the same store (ReportQueue): a report waits there
// until the server has taken it (a 2xx with its JSON answer) or refused it for good (its JSON
// error with a 400, 409, 413 or 422: the round will never be taken), and is sent again, with the
// same submission id and the same replay, after anything else (no answer, a 5xx, a 429, a
// proxy's 404 or page, a redirect), later in this run or in a later one. The game's own
// re-report of a best time at sign-in joins a report of the same score still waiting rather than
// making a second one.
//
// Round tickets: the server ranks only a round played on a ticket it issued (a seed the round
// starts from, used by one report). The host asks for one ahead of a round (on the screens before
// one: AskTicketAhead, which sends nothing while a usable ticket is held or asked for), keeps one per
// stage, and hands it to the round as it begins (TakeTicket). A round played without one (none had
// arrived, or the server cannot be reached) is not reported: it counts on the device only.
//
// Threads: none of its own. The transport carries the requests; Pump, called by the host between
// frames on the main thread before the answer queue drains, takes the replies that arrived and
// acts on them; every answer to the game is posted to the answer queue, so it runs between frames,
// exactly once, never inside the call that asked. A Pump with nothing arrived and nothing due
// allocates nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/ServicesScreenModel.h"
#include "engine/services/online/HttpTransport.h"
#include "engine/services/online/ReportQueue.h"
#include "engine/storage/ByteStore.h"
#include "platform/AnswerQueue.h"
#include "platform/BuildSettings.h"
#include "platform/GameServices.h"
#include "platform/RoundSeeds.h"
#include "platform/Score.h"

namespace zorblent {

struct OnlineOptions {
    // Shown on the boards (cut to what the server takes); empty: the server's "Player N".
    std::string playerName;
    // The replay of the round whose score this is, as kept in the data folder; empty for none.
    // Asked between frames once the round has ended.
    std::function<std::string(int stage, std::int64_t score)> replays;
    // How the host watches a run downloaded from the board (its WatchReplay): false with the reason
    // for one that cannot be played; `onLeft` runs once the player has left it. Unset: the board
    // offers no runs to watch.
    std::function<bool(std::span<const std::uint8_t> replay, std::function<void()> onLeft, std::string* error)> watch;
    // Lines for the player's log: problems and refusals, never a secret or a token.
    std::function<void(std::string_view)> log;
};

class OnlineGameServices : public GameServices, public ServicesScreenModel {
public:
    static constexpr std::string_view kAccountName = "online-account.json";
    // The longest wait before a report is sent again, in seconds.
    static constexpr double kMostBackoffSeconds = 60.0;
    // The server's "unknown account" answers, and the wait between them, before a new registration.
    static constexpr int kUnknownAnswersToRegister = 2;
    static constexpr double kAskAgainSeconds = 3.0;
    // Refused accounts kept aside, each under its own number; past it the account stays in use.
    static constexpr int kMostRefusedAccounts = 1000;
    static std::string RefusedAccountName(int n);
    // Rows the client's own leaderboard screen shows: the top, and the places beside the player's.
    static constexpr int kScreenTopRows = 10;
    static constexpr int kScreenAroundRows = 2;

    OnlineGameServices(HttpTransport& transport, ByteStore& store, AnswerQueue& answers, const BuildSettings& settings,
                       OnlineOptions options);

    // Reads the account and the waiting reports. Returns the problems found (a damaged queue is
    // kept aside and the game goes on).
    std::vector<std::string> Load();
    // Between frames, before the answers drain: the replies that arrived, and the report due.
    void Pump(double nowSeconds);

    void Activate(bool debugLogging) override { m_debugLogging = debugLogging; }
    void Authenticate(SignInDone done) override;
    bool IsAuthenticated() const override { return m_authenticated; }
    void ReportScore(std::int64_t score, std::string_view leaderboardId, Done done) override;
    void ReportProgress(std::string_view achievementId, double percent, Done done) override;
    void LoadScores(std::string_view leaderboardId, const ScoresRequest& request, ScoresDone done) override;
    void LoadUsers(std::span<const std::string> userIds, ProfilesDone done) override;
    void ShowLeaderboard(std::string_view leaderboardId) override;
    void ShowAchievements() override;

    ServicesScreen OpenScreen() const override { return m_screen; }
    int OpenLeaderboard() const override { return m_screenStage; }
    void CloseScreen() override;
    unsigned ScreenGeneration() const override { return m_screenGeneration; }
    ServicesContents Contents() const override { return m_contents; }
    std::span<const ServicesBoardRow> BoardRows() const override { return m_boardRows; }
    bool Unlocked(int stage) const override;
    const BuildSettings& Settings() const override { return m_settings; }
    // Downloads the row's run (a top player's ranked best on the open board) and hands it to the
    // host's watch; meanwhile, and when it fails, Notice says so. One download at a time.
    void WatchRow(std::size_t row) override;
    std::string_view Notice() const override { return m_notice; }
    // Only rounds played on a round ticket are reported (see above).
    std::string_view BoardFootnote() const override { return kTicketedRoundsOnly; }
    static constexpr std::string_view kTicketedRoundsOnly = "ROUNDS PLAYED OFFLINE ARE NOT ON THIS BOARD";
    static constexpr std::string_view kFetchingRun = "LOADING...";
    static constexpr std::string_view kRunNotWatchable = "THIS RUN CANNOT BE WATCHED";

    // Downloads the replay of a player's ranked best on a stage (a board row's playerId), for
    // watching it; the answer, between frames, is the replay file's bytes, or nothing when the
    // server has none or cannot be reached.
    void LoadReplay(int stage, std::string_view playerId, std::function<void(std::optional<std::string>)> done);

    // Sends a batch of analytics events (POST /v1/events) with no account's token, so that the
    // events stay apart from the player; `done` gets the reply's status (0: no answer), between frames.
    void PostEvents(std::string body, std::function<void(int status)> done);

    // A held ticket is handed to a round only while this much of its life is left, so that the
    // longest round the game reports still finds it alive at its report; one is asked for anew this
    // long before that, and again after a failed ask.
    static constexpr double kTicketKeptForRoundSeconds = kLongestReportedRoundSeconds + 60.0;
    static constexpr double kTicketAskAheadSeconds = 300.0;
    static constexpr double kTicketRetrySeconds = 30.0;
    // Asks the server for a ticket for a round on `stage` unless one is held (and not about to stop
    // being usable) or on its way. Cheap while nothing needs sending: a host calls it every frame
    // of the screens a round begins from.
    void AskTicketAhead(int stage);
    // The ticket held for `stage`, used up: the round now beginning is played on it. Its id stays
    // valid until the next call.
    std::optional<HeldTicket> TakeTicket(int stage);
    // Whether a round begun on `stage` now would be played on a ticket.
    bool HoldsTicket(int stage) const;

    // The player id on the server ("" before the device has registered).
    std::string PlayerId() const;
    const std::vector<QueuedReport>& WaitingReports() const { return m_queue.Reports(); }

private:
    using ReplyHandler = std::function<void(const HttpReply&)>;
    struct Account {
        std::int64_t playerId = 0;
        std::string secret;
        std::string nameSent;  // the name the server was last given
    };
    struct Incoming {
        int stage = 0;
        std::int64_t score = 0;
        Done done;
    };
    enum class Session { None, Registering, SigningIn, AskingAgain };

    void Send(std::string method, std::string path, std::string body, ReplyHandler then,
              std::size_t mostReplyBytes = kMostJsonReplyBytes);
    // Sends with the session's token, signing in first when there is none; a refused token is
    // renewed once. Without a session the handler gets a reply of status 0.
    void SendAuthorized(std::string method, std::string path, std::string body, ReplyHandler then,
                        bool renewed = false);
    void WithSession(bool mayRegister, std::function<void(bool)> then);
    void StartSession();
    void Register();
    void SignIn();
    void FinishSession(bool ok);
    void SendName();
    std::string AccountText() const;
    bool SaveAccount();
    bool ForgetAccount();  // false when the account could not be kept aside: it stays in use

    void TakeIncoming();
    void SendDueReport();
    void OnReportReply(const std::string& submissionId, const HttpReply& reply);
    void AnswerReport(const std::string& submissionId, bool success);
    void SaveQueue();

    void OnTicketReply(int stage, double askedAt, const HttpReply& reply);

    void AnswerScores(std::string leaderboardId, int stage, bool top, const HttpReply& reply, ScoresDone done);
    void FillLeaderboardScreen(unsigned request, const HttpReply& top);
    void Log(const std::string& line) const;
    int LeaderboardStage(std::string_view id) const;
    int AchievementStage(std::string_view id) const;
    std::string PlayerPath(std::string_view rest) const;

    HttpTransport& m_transport;
    ByteStore& m_store;
    AnswerQueue& m_answers;
    const BuildSettings& m_settings;
    OnlineOptions m_options;
    bool m_debugLogging = false;

    double m_now = 0.0;
    std::uint64_t m_nextRequestId = 1;
    std::map<std::uint64_t, ReplyHandler> m_pending;
    std::vector<HttpReply> m_replies;

    std::optional<Account> m_account;
    std::string m_token;
    double m_tokenExpiresAt = 0.0;
    Session m_session = Session::None;
    bool m_mayRegister = false;
    bool m_registeredAgain = false;  // once per session attempt, when the server forgot the account
    bool m_sessionRefused = false;   // the last session attempt failed on the server's own refusal
    int m_unknownAnswers = 0;        // in this session attempt
    double m_signInAgainAt = 0.0;
    std::vector<std::function<void(bool)>> m_sessionWaiters;
    bool m_authenticated = false;

    ReportQueue m_queue;
    std::vector<Incoming> m_incoming;
    std::map<std::string, std::vector<Done>> m_reportWaiters;  // by submission id
    bool m_reportInFlight = false;
    double m_nextReportAt = 0.0;
    double m_backoff = 0.0;

    struct RoundTicket {
        std::string id;
        int seed = 0;
        double usableUntil = 0.0;  // on the clock Pump is given
    };
    std::array<RoundTicket, BuildSettings::kStages> m_tickets;
    std::array<bool, BuildSettings::kStages> m_ticketAsked{};
    std::array<double, BuildSettings::kStages> m_ticketRetryAt{};
    std::string m_takenTicket;  // the id of the ticket handed to the last round begun

    std::map<std::int64_t, std::string> m_names;  // by player id, from the boards and profiles
    std::array<std::vector<LeaderboardScore>, BuildSettings::kStages> m_cachedTop;
    std::array<bool, BuildSettings::kStages> m_unlocked{};

    ServicesScreen m_screen = ServicesScreen::None;
    int m_screenStage = 0;
    unsigned m_screenGeneration = 0;
    unsigned m_screenRequest = 0;  // replies for an older opening of the screen are dropped
    ServicesContents m_contents = ServicesContents::Ready;
    std::vector<ServicesBoardRow> m_boardRows;
    std::string_view m_notice;
    bool m_fetchingRun = false;
};

}  // namespace zorblent
