/*
 * Forwards each request to the wrapped client with a callback put in front of the caller's: when
 * the answer arrives, the callback writes it to the recorder, if one is set, and then calls the
 * caller's. Recording first matters, because the caller's callback may make the game do something
 * that is recorded itself, and the answer must stand before that. The callbacks hold `this`, so
 * this object must outlive the requests still waiting.
 */
#include "engine/replay/RecordedGameServices.h"

#include <vector>

#include "engine/replay/ServiceAnswerWords.h"

namespace zorblent {

void RecordedGameServices::Authenticate(SignInDone done) {
    m_inner.Authenticate([this, done = std::move(done)](SignInAnswer answer) {
        // The recorder is looked up when the answer comes, not when the request is made, so a
        // recorder set or removed in between counts.
        if (m_recorder != nullptr) m_recorder->SignIn(answer.outcome);
        done(answer);
    });
}

void RecordedGameServices::ReportScore(std::int64_t score, std::string_view leaderboardId, Done done) {
    m_inner.ReportScore(score, leaderboardId, [this, done = std::move(done)](bool success) {
        if (m_recorder != nullptr) m_recorder->ServiceAnswer(success ? "report ok" : "report fail");
        done(success);
    });
}

void RecordedGameServices::ReportProgress(std::string_view achievementId, double percent, Done done) {
    m_inner.ReportProgress(achievementId, percent, [this, done = std::move(done)](bool success) {
        if (m_recorder != nullptr) m_recorder->ServiceAnswer(success ? "achievement ok" : "achievement fail");
        done(success);
    });
}

// The replay finds the request by its stage; an answer for no stage's leaderboard cannot be
// replayed, and the game ignores it anyway, so it is not recorded.
void RecordedGameServices::LoadScores(std::string_view leaderboardId, const ScoresRequest& request, ScoresDone done) {
    m_inner.LoadScores(
        leaderboardId, request,
        [this, done = std::move(done)](std::string_view id, ScoresStatus status,
                                       std::span<const LeaderboardScore> scores) {
            for (int stage = 0; stage < BuildSettings::kStages; ++stage) {
                if (m_recorder == nullptr || m_settings.leaderboardIds[static_cast<std::size_t>(stage)] != id) continue;
                m_recorder->ServiceAnswer(ScoresAnswerWords(stage, status, {scores.begin(), scores.end()}));
                // One line per answer: if two stages share a leaderboard id, the lowest stage is
                // the one recorded.
                break;
            }
            done(id, status, scores);
        });
}

void RecordedGameServices::LoadUsers(std::span<const std::string> userIds, ProfilesDone done) {
    m_inner.LoadUsers(userIds, [this, done = std::move(done)](std::span<const UserProfile> profiles) {
        if (m_recorder != nullptr) m_recorder->ServiceAnswer(ProfilesAnswerWords({profiles.begin(), profiles.end()}));
        done(profiles);
    });
}

}  // namespace zorblent
