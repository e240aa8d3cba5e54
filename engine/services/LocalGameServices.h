// The offline game-services client: one local player on this device, whose best score on each
// stage leaderboard and whose unlocked achievements are kept in one small file in the player's data
// folder (services.txt, beside the saved progress). Sign-in always succeeds; the leaderboards then
// hold the one local player, so a top-three answer has one row at most.
//
// The file, one entry a line after a header:
//   # Zorblent local game services, format 1
//   player Ada                       the name shown (the system's user name when absent)
//   best zorblentleader0001 634      the best score reported to a leaderboard
//   unlocked zorblentachieve001      an achievement reported complete
// It is written whole, atomically, whenever an entry changes. A damaged file never stops the game:
// its good lines are kept, each bad one is reported by line, and a copy of the damaged file is kept
// aside ("services.txt.damaged-1", numbered) before the first write replaces it.
//
// Every answer is posted to the host's answer queue, so it arrives between frames. The client's
// own screens are a state (which screen is open) that the host shows over the game.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/ServicesScreenModel.h"
#include "platform/AnswerQueue.h"
#include "platform/BuildSettings.h"
#include "platform/GameServices.h"

namespace zorblent {

struct LocalServicesData {
    std::string playerName;                    // "" for the default
    std::map<std::string, std::int64_t> best;  // by leaderboard id
    std::vector<std::string> unlocked;         // achievement ids, in the order unlocked

    std::string Serialize() const;
    // Reads every good line; returns the bad ones as problems ("file:line: what").
    static std::vector<std::string> Parse(std::string_view text, std::string_view fileName, LocalServicesData* out);
};

class LocalGameServices : public GameServices, public ServicesScreenModel {
public:
    static constexpr std::string_view kLocalPlayerId = "local";
    using Screen = ServicesScreen;

    LocalGameServices(std::string path, AnswerQueue& answers, const BuildSettings& settings,
                      std::string defaultPlayerName);

    // Reads the file; a missing one is a first start. Returns the problems found.
    std::vector<std::string> Load();

    void Activate(bool debugLogging) override { m_activated = true, m_debugLogging = debugLogging; }
    void Authenticate(SignInDone done) override;
    bool IsAuthenticated() const override { return m_authenticated; }
    void ReportScore(std::int64_t score, std::string_view leaderboardId, Done done) override;
    void ReportProgress(std::string_view achievementId, double percent, Done done) override;
    void LoadScores(std::string_view leaderboardId, const ScoresRequest& request, ScoresDone done) override;
    void LoadUsers(std::span<const std::string> userIds, ProfilesDone done) override;
    void ShowLeaderboard(std::string_view leaderboardId) override;
    void ShowAchievements() override;

    // The screen open over the game, and for the leaderboard screen its stage's index (0 to 4).
    Screen OpenScreen() const override { return m_screen; }
    int OpenLeaderboard() const override { return m_screenStage; }
    void CloseScreen() override { m_screen = Screen::None; }
    unsigned ScreenGeneration() const override { return m_screenGeneration; }
    std::span<const ServicesBoardRow> BoardRows() const override { return m_boardRows; }

    const std::string& PlayerName() const;
    bool TakesNames() const override { return true; }
    std::string BoardName() const override { return PlayerName(); }
    // Kept in the file; the answer is posted, as every answer of this client is.
    void RenamePlayer(std::string name, std::function<void(NameAnswer)> done) override;
    std::int64_t Best(int stage) const;  // 0 when none
    bool Unlocked(int stage) const override;
    const BuildSettings& Settings() const override { return m_settings; }
    const std::string& Path() const { return m_path; }
    // The last write's error; empty after a good write.
    const std::string& LastError() const { return m_lastError; }
    bool DebugLogging() const { return m_debugLogging; }

private:
    int LeaderboardStage(std::string_view id) const;
    int AchievementStage(std::string_view id) const;
    bool Save();

    std::string m_path;
    AnswerQueue& m_answers;
    const BuildSettings& m_settings;
    std::string m_defaultPlayerName;
    LocalServicesData m_data;
    bool m_keepDamagedFile = false;
    bool m_activated = false;
    bool m_debugLogging = false;
    bool m_authenticated = false;
    Screen m_screen = Screen::None;
    int m_screenStage = 0;
    unsigned m_screenGeneration = 0;
    std::vector<ServicesBoardRow> m_boardRows;  // the open leaderboard's one row, or none
    std::string m_lastError;
};

}  // namespace zorblent
