// The headless world's game-services client and share sheet: they record every request and hold
// its answer until the script (or a test) gives one, so any answer can come now, later, out of
// order, as a failure, with fewer scores than asked for or with names for other players.
// Answers given here run at once: the script's lines run between frames, as answers do.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/BuildSettings.h"
#include "platform/GameServices.h"
#include "platform/ShareSheet.h"

namespace zorblent {

class ScriptedGameServices : public GameServices {
public:
    struct ScoreReport {
        std::int64_t score = 0;
        std::string leaderboardId;
        Done done;
    };
    struct ProgressReport {
        std::string achievementId;
        double percent = 0.0;
        Done done;
    };
    struct ScoresLoad {
        std::string leaderboardId;
        ScoresRequest request;
        ScoresDone done;
    };
    struct ProfilesLoad {
        std::vector<std::string> userIds;
        ProfilesDone done;
    };

    void Activate(bool debugLogging) override {
        activated = true;
        debugLoggingOn = debugLogging;
    }
    void Authenticate(SignInDone done) override { pendingSignIns.push_back(std::move(done)); }
    bool IsAuthenticated() const override { return authenticated; }
    void ReportScore(std::int64_t score, std::string_view leaderboardId, Done done) override;
    void ReportProgress(std::string_view achievementId, double percent, Done done) override;
    void LoadScores(std::string_view leaderboardId, const ScoresRequest& request, ScoresDone done) override;
    void LoadUsers(std::span<const std::string> userIds, ProfilesDone done) override;
    void ShowLeaderboard(std::string_view leaderboardId) override {
        screensShown.push_back("leaderboard " + std::string(leaderboardId));
    }
    void ShowAchievements() override { screensShown.emplace_back("achievements"); }

    // Each answers the oldest request of its kind waiting; false when none waits.
    bool AnswerSignIn(SignInOutcome outcome);
    bool AnswerSignIn(bool success) { return AnswerSignIn(success ? SignInOutcome::SignedIn : SignInOutcome::Refused); }
    bool AnswerReport(bool success);
    bool AnswerProgress(bool success);
    // Answers the oldest scores request for this leaderboard, with these rows; false when none waits.
    bool AnswerScores(std::string_view leaderboardId, ScoresStatus status, const std::vector<LeaderboardScore>& rows);
    bool AnswerProfiles(const std::vector<UserProfile>& profiles);
    // The client lost the player's sign-in.
    void LoseSignIn() { authenticated = false; }

    bool activated = false;
    bool debugLoggingOn = false;
    bool authenticated = false;
    std::deque<SignInDone> pendingSignIns;
    std::deque<ScoreReport> pendingReports;
    std::deque<ProgressReport> pendingProgress;
    std::deque<ScoresLoad> pendingScores;
    std::deque<ProfilesLoad> pendingProfiles;
    // Everything asked, in order, whether answered or not.
    std::vector<std::pair<std::string, std::int64_t>> reportedScores;
    std::vector<std::string> reportedProgress;
    std::vector<std::string> screensShown;
};

class RecordingShareSheet : public ShareSheet {
public:
    struct Shared {
        std::string text, imagePath, link, subject;
    };
    void Share(std::string_view text, std::string_view imagePath, std::string_view link,
               std::string_view subject) override {
        shares.push_back({std::string(text), std::string(imagePath), std::string(link), std::string(subject)});
    }
    std::vector<Shared> shares;
};

}  // namespace zorblent
