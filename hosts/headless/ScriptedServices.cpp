/*
 * Puts each request at the back of a queue for its kind together with the caller's callback, and
 * lets the matching answer call take one entry out and run that callback. Score and progress
 * reports are also copied into lists that answering does not shrink, so the history outlasts the
 * queues. Most answers take the front entry, while the one for scores searches by leaderboard. An
 * answer that finds no entry changes nothing and returns false.
 */
#include "hosts/headless/ScriptedServices.h"

#include <algorithm>

namespace zorblent {

void ScriptedGameServices::ReportScore(std::int64_t score, std::string_view leaderboardId, Done done) {
    // The id is copied because the view need not outlive this call, while the answer may come much
    // later.
    reportedScores.emplace_back(std::string(leaderboardId), score);
    pendingReports.push_back({score, std::string(leaderboardId), std::move(done)});
}

void ScriptedGameServices::ReportProgress(std::string_view achievementId, double percent, Done done) {
    reportedProgress.emplace_back(achievementId);
    pendingProgress.push_back({std::string(achievementId), percent, std::move(done)});
}

void ScriptedGameServices::LoadScores(std::string_view leaderboardId, const ScoresRequest& request, ScoresDone done) {
    pendingScores.push_back({std::string(leaderboardId), request, std::move(done)});
}

void ScriptedGameServices::LoadUsers(std::span<const std::string> userIds, ProfilesDone done) {
    pendingProfiles.push_back({{userIds.begin(), userIds.end()}, std::move(done)});
}

bool ScriptedGameServices::AnswerSignIn(SignInOutcome outcome) {
    if (pendingSignIns.empty()) return false;
    SignInDone done = std::move(pendingSignIns.front());
    // The entry leaves the queue before its callback runs, so a callback that asks or answers
    // again meets only the requests still waiting.
    pendingSignIns.pop_front();
    // Set before the callback, so code in it that asks IsAuthenticated already sees the new state.
    // Any outcome but SignedIn clears it.
    authenticated = outcome == SignInOutcome::SignedIn;
    if (done) done({outcome});
    return true;
}

bool ScriptedGameServices::AnswerReport(bool success) {
    if (pendingReports.empty()) return false;
    ScoreReport report = std::move(pendingReports.front());
    pendingReports.pop_front();
    if (report.done) report.done(success);
    return true;
}

bool ScriptedGameServices::AnswerProgress(bool success) {
    if (pendingProgress.empty()) return false;
    ProgressReport report = std::move(pendingProgress.front());
    pendingProgress.pop_front();
    if (report.done) report.done(success);
    return true;
}

bool ScriptedGameServices::AnswerScores(std::string_view leaderboardId, ScoresStatus status,
                                        const std::vector<LeaderboardScore>& rows) {
    // Entries stand in the order asked, so the first match is the oldest for this board; requests
    // for other boards keep their places.
    const auto it = std::find_if(pendingScores.begin(), pendingScores.end(),
                                 [&](const ScoresLoad& s) { return s.leaderboardId == leaderboardId; });
    if (it == pendingScores.end()) return false;
    ScoresLoad load = std::move(*it);
    pendingScores.erase(it);
    if (load.done) load.done(load.leaderboardId, status, rows);
    return true;
}

bool ScriptedGameServices::AnswerProfiles(const std::vector<UserProfile>& profiles) {
    if (pendingProfiles.empty()) return false;
    ProfilesLoad load = std::move(pendingProfiles.front());
    pendingProfiles.pop_front();
    if (load.done) load.done(profiles);
    return true;
}

}  // namespace zorblent
