// A game-services client that records every answer of the client it wraps before the game hears
// it (while a recorder is set; else it only passes everything on), as the lines a replay gives the scripted client
// ("signin ok", "services answer report ok", "services answer scores 2 ok local:634"), so a run with a real client
// replays exactly. Requests pass through unchanged.
#pragma once

#include "engine/replay/Recorder.h"
#include "platform/BuildSettings.h"
#include "platform/GameServices.h"

namespace zorblent {

class RecordedGameServices : public GameServices {
public:
    RecordedGameServices(GameServices& inner, const BuildSettings& settings) : m_inner(inner), m_settings(settings) {}
    // Null stops the recording; the recorder must outlive the answers still out.
    void SetRecorder(Recorder* recorder) { m_recorder = recorder; }

    void Activate(bool debugLogging) override { m_inner.Activate(debugLogging); }
    void Authenticate(SignInDone done) override;
    bool IsAuthenticated() const override { return m_inner.IsAuthenticated(); }
    void ReportScore(std::int64_t score, std::string_view leaderboardId, Done done) override;
    void ReportProgress(std::string_view achievementId, double percent, Done done) override;
    void LoadScores(std::string_view leaderboardId, const ScoresRequest& request, ScoresDone done) override;
    void LoadUsers(std::span<const std::string> userIds, ProfilesDone done) override;
    void ShowLeaderboard(std::string_view leaderboardId) override { m_inner.ShowLeaderboard(leaderboardId); }
    void ShowAchievements() override { m_inner.ShowAchievements(); }

private:
    GameServices& m_inner;
    Recorder* m_recorder = nullptr;
    const BuildSettings& m_settings;
};

}  // namespace zorblent
