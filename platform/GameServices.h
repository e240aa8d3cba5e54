// The game-services client: sign-in of the local player, one leaderboard and one achievement per
// stage, the top scores and the players' names, and the client's own screens over the game.
//
// Every request takes an answer function, and each request is answered exactly once, later, on
// the main thread between frames (never inside the call that asked). Several requests can be out at
// once and their answers may come in any order; a scores answer names the leaderboard it is for.
// The client may lose the player's sign-in at any time: IsAuthenticated then turns false, which is
// the client's notice of it (the game asks every frame on the screens that show the service buttons).
//
// Scores are 64-bit integers whose meaning is the game's (tenths of a second).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace zorblent {

struct LeaderboardScore {
    std::string userId;
    std::int64_t value = 0;
};

struct UserProfile {
    std::string id;
    std::string displayName;
};

enum class ScoresStatus { Success, SuccessCached, Failure };

// How a sign-in ended. A refusal is an answer: the player declined or cancelled, or the service
// refused the account, and asking again by itself would only ask the same. No answer is a network
// that carried none (unreachable, a timeout, a 5xx, a page from something on the way), which a
// later attempt may well get past.
enum class SignInOutcome { SignedIn, Refused, NoAnswer };

struct SignInAnswer {
    SignInOutcome outcome = SignInOutcome::Refused;
    // An answer function that only asks whether the player is signed in may take a bool.
    operator bool() const { return outcome == SignInOutcome::SignedIn; }
};

// Which rows of a leaderboard to load. The game asks for the top three public all-time scores.
struct ScoresRequest {
    enum class Start { Top, AroundPlayer };
    enum class Collection { Public, Social };
    enum class Span { AllTime, Week, Day };
    Start start = Start::Top;
    int rows = 3;
    Collection collection = Collection::Public;
    Span span = Span::AllTime;
};

class GameServices {
public:
    using Done = std::function<void(bool success)>;
    using SignInDone = std::function<void(SignInAnswer answer)>;
    using ScoresDone = std::function<void(std::string_view leaderboardId, ScoresStatus status,
                                          std::span<const LeaderboardScore> scoresInRankOrder)>;
    using ProfilesDone = std::function<void(std::span<const UserProfile> profiles)>;

    virtual ~GameServices() = default;
    // Before any other call; makes this client the one the calls below reach.
    virtual void Activate(bool debugLogging) = 0;
    virtual void Authenticate(SignInDone done) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void ReportScore(std::int64_t score, std::string_view leaderboardId, Done done) = 0;
    virtual void ReportProgress(std::string_view achievementId, double percent, Done done) = 0;
    virtual void LoadScores(std::string_view leaderboardId, const ScoresRequest& request, ScoresDone done) = 0;
    virtual void LoadUsers(std::span<const std::string> userIds, ProfilesDone done) = 0;
    // The client's own screens, shown over the game until the player closes them.
    virtual void ShowLeaderboard(std::string_view leaderboardId) = 0;
    virtual void ShowAchievements() = 0;
};

}  // namespace zorblent
