// Sign-in to the game-services client, the stage leaderboards and achievements, and the top-three
// panel of the stage select.
//
// Every request goes out with an answer function; answers come later, between frames, in any
// order, and may find the game on another screen than the one that asked. So an answer only
// writes the run's tables (and the saved "reported" flags); what the player sees is rebuilt from
// those tables by the per-frame rules of the screens that show them.
#include <algorithm>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/progress/PreferenceKeys.h"
#include "game/text/Placeholders.h"
#include "platform/Score.h"

namespace zorblent {

namespace {

constexpr double kAchievementComplete = 100.0;
constexpr int kTopPlaces = 3;
// A sign-in that got no answer is tried again after this long, twice as long each time after.
constexpr float kFirstSignInRetrySeconds = 5.0f;
constexpr float kLongestSignInRetrySeconds = 300.0f;

std::size_t Index(int stage) {
    return static_cast<std::size_t>(stage);
}

// The names the panel shows are upper case. Letters outside ASCII pass unchanged: the fonts'
// coverage, not the case, decides what can be drawn.
std::string UpperCase(std::string_view name) {
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

void SetShownIfDifferent(Element* e, bool shown) {
    if (e != nullptr && e->ActiveSelf() != shown) e->SetActive(shown);
}

[[maybe_unused]] std::string Decimal(double value) {
    std::string text = std::to_string(value);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

void Game::StartSignIn() {
    m_platform.gameServices.Activate(true);
    if (m_signedInStatus != SignedInStatus::Unknown) return;
    AuthenticateLocalPlayer();
}

void Game::AuthenticateLocalPlayer() {
    m_signedInStatus = SignedInStatus::AttemptingSignIn;
    m_platform.gameServices.Authenticate([this](SignInAnswer answer) { HandleSignInResult(answer); });
}

// Only a refusal (the player declined or cancelled, or the service said no) is saved, and keeps the
// next starts from asking by themselves. A sign-in the network left unanswered says nothing about
// the player: it is asked again in a moment, and at the next start.
void Game::HandleSignInResult(SignInAnswer answer) {
    const bool success = answer.outcome == SignInOutcome::SignedIn;
    m_signedInStatus = success ? SignedInStatus::SignedIn : SignedInStatus::SignedOut;
    m_signInUnanswered = answer.outcome == SignInOutcome::NoAnswer;
    if (m_signInUnanswered) {
        m_signInRetryDelay = m_signInRetryDelay > 0.0f ? std::min(2.0f * m_signInRetryDelay, kLongestSignInRetrySeconds)
                                                       : kFirstSignInRetrySeconds;
        m_signInRetryAt = m_platform.time.FrameClock() + m_signInRetryDelay;
        return;
    }
    m_signInRetryDelay = 0.0f;
    m_platform.preferences.SetInt(keys::kSignedOut, success ? 0 : 1);
    if (success) {
        for (int d = 0; d < kDifficultyCount; ++d) {
            if (m_bestTimeReported[Index(d)] == 0 && m_bestTime[Index(d)] > 0.0f)
                SubmitLeaderboardScoreAndUnlockAchievement(m_bestTime[Index(d)], true, static_cast<Difficulty>(d));
        }
        RequestLeaderboardScores(kDifficultyCount);
    }
    m_platform.preferences.Flush();
}

void Game::RefreshSignInButton(Element* signedInElement, Element* signInButton) {
    if (m_screenshotProcessing) return;
    if (m_signedInStatus == SignedInStatus::SignedOut && m_signInUnanswered &&
        m_platform.time.FrameClock() >= m_signInRetryAt)
        AuthenticateLocalPlayer();
    // While the server is away the screen says so, and the buttons stay as they are through the
    // attempts made in the background.
    const bool away = m_signInUnanswered && m_signedInStatus != SignedInStatus::SignedIn;
    if (away && !servicesAwayNotice->ActiveSelf())
        SetText(servicesAwayNotice, GetText("THE SCORE SERVER CANNOT BE REACHED"));
    SetShownIfDifferent(servicesAwayNotice, away);
    switch (m_signedInStatus) {
        case SignedInStatus::AttemptingSignIn:
            SetShownIfDifferent(signedInElement, false);
            SetShownIfDifferent(signInButton, away);
            break;
        case SignedInStatus::SignedIn:
            if (!m_platform.gameServices.IsAuthenticated()) {
                m_signedInStatus = SignedInStatus::SignedOut;
                m_platform.preferences.SetInt(keys::kSignedOut, 1);
                m_platform.preferences.Flush();
            }
            SetShownIfDifferent(signedInElement, true);
            SetShownIfDifferent(signInButton, false);
            break;
        case SignedInStatus::Unknown:
        case SignedInStatus::SignedOut:
            SetShownIfDifferent(signedInElement, false);
            SetShownIfDifferent(signInButton, true);
            break;
    }
}

void Game::SubmitLeaderboardScoreAndUnlockAchievement(float time, bool bestTime, Difficulty difficulty) {
    if (!(time > 0.0f) || time > kLongestReportedRoundSeconds) return;
    const int d = static_cast<int>(difficulty);
    const std::string& leaderboard = m_leaderboardIds[Index(d)];
    const std::int64_t score = ScoreFromSeconds(time);
    m_platform.gameServices.ReportScore(
        score, leaderboard, [=, this](bool success) {  // time is read only by the log line
            if constexpr (kDevelopmentBuild)
                Log("Leaderboard: ReportScore(" + Decimal(static_cast<double>(time)) + ", " +
                    m_leaderboardIds[Index(d)] + ") returned " + (success ? "True" : "False"));
            if (!bestTime) return;
            m_bestTimeReported[Index(d)] = success ? 1 : 0;
            m_platform.preferences.SetInt(IndexedKey(keys::kBestTimeReported, d), m_bestTimeReported[Index(d)]);
        });
    if (time >= m_achievementTime) {
        m_platform.gameServices.ReportProgress(m_achievementIds[Index(d)], kAchievementComplete,
                                               [=, this](bool success) {
                                                   if constexpr (kDevelopmentBuild)
                                                       Log("Achievement: ReportProgress(" + m_achievementIds[Index(d)] +
                                                           ") returned " + (success ? "True" : "False"));
                                               });
    }
}

std::string Game::AchievementHint() const {
    std::string hint(GetText("REACH {0} SECONDS IN A STAGE\nTO UNLOCK ITS ACHIEVEMENT"));
    FillPlaceholder(hint, "{0}", std::to_string(static_cast<int>(m_achievementTime)));
    return hint;
}

void Game::RequestLeaderboardScores(int specificDifficulty) {
    if (m_signedInStatus != SignedInStatus::SignedIn) return;
    const ScoresRequest topThree;  // the top three public all-time scores
    for (int d = 0; d < kDifficultyCount; ++d) {
        if (d != specificDifficulty && specificDifficulty != kDifficultyCount) continue;
        if constexpr (kDevelopmentBuild) Log("Refreshing leaderboard " + std::to_string(d) + "...");
        m_platform.gameServices.LoadScores(
            m_leaderboardIds[Index(d)], topThree,
            [this](std::string_view leaderboardId, ScoresStatus status, std::span<const LeaderboardScore> scores) {
                HandleLeaderboardScores(leaderboardId, status, scores);
            });
    }
}

void Game::HandleLeaderboardScores(std::string_view leaderboardId, ScoresStatus status,
                                   std::span<const LeaderboardScore> scores) {
    int d = 0;
    while (d < kDifficultyCount && m_leaderboardIds[Index(d)] != leaderboardId) ++d;
    if (d == kDifficultyCount || status == ScoresStatus::Failure || scores.empty()) return;
    if constexpr (kDevelopmentBuild)
        Log("Got " + std::to_string(scores.size()) + " scores for difficulty " + std::to_string(d));
    for (std::size_t place = 0; place < kTopPlaces; ++place) {
        const bool present = place < scores.size();
        m_leaderboardScoreUserID[Index(d)][place] = present ? scores[place].userId : std::string();
        m_leaderboardScoreTime[Index(d)][place] = present ? SecondsFromScore(scores[place].value) : 0.0f;
    }
    std::vector<std::string> userIds;
    userIds.reserve(scores.size());
    for (const LeaderboardScore& s : scores) userIds.push_back(s.userId);
    m_platform.gameServices.LoadUsers(
        userIds, [this, d](std::span<const UserProfile> profiles) { HandleLeaderboardProfiles(d, profiles); });
}

// A profile names a place only when its id is the place's current user id: profiles that arrive
// after a newer scores answer moved the places on name nobody wrongly.
void Game::HandleLeaderboardProfiles(int stage, std::span<const UserProfile> profiles) {
    for (std::size_t place = 0; place < kTopPlaces; ++place) {
        std::string& name = m_leaderboardScoreName[Index(stage)][place];
        name.clear();
        const std::string& id = m_leaderboardScoreUserID[Index(stage)][place];
        if (id.empty()) continue;
        for (const UserProfile& p : profiles)
            if (p.id == id) name = p.displayName;
    }
    RefreshStageSelectTopLeaderboardContents();
}

bool Game::IsTopLeaderboardComplete(int stage) const {
    const auto& names = m_leaderboardScoreName[Index(stage)];
    const auto& times = m_leaderboardScoreTime[Index(stage)];
    const auto placeComplete = [&](std::size_t p) { return !names[p].empty() || !(times[p] > 0.0f); };
    return !names[0].empty() && times[0] > 0.0f && placeComplete(1) && placeComplete(2);
}

void Game::RefreshStageSelectTopLeaderboardContents() {
    const int d = static_cast<int>(m_difficulty);
    if (m_signedInStatus != SignedInStatus::SignedIn || !IsTopLeaderboardComplete(d)) return;
    Element* const nameTexts[kTopPlaces] = {stageSelectTopLeaderboardFirstName, stageSelectTopLeaderboardSecondName,
                                            stageSelectTopLeaderboardThirdName};
    Element* const timeTexts[kTopPlaces] = {stageSelectTopLeaderboardFirstTime, stageSelectTopLeaderboardSecondTime,
                                            stageSelectTopLeaderboardThirdTime};
    for (std::size_t place = 0; place < kTopPlaces; ++place) {
        SetText(nameTexts[place], UpperCase(m_leaderboardScoreName[Index(d)][place]));
        // A name may be in any script: what the name's font cannot draw shows as "?", never as a box.
        if (nameTexts[place]->text)
            SanitizeTextForFont(nameTexts[place], m_platform.fonts.Find(nameTexts[place]->text->font));
        ApplyTextBestFit(nameTexts[place]);
        SetText(timeTexts[place], GetTimeString(m_leaderboardScoreTime[Index(d)][place]));
    }
}

// Per frame on the stage select: the panel shows only a complete table of the current stage.
void Game::TickStageSelectTopLeaderboard() {
    if (m_screenshotProcessing) return;
    const int d = static_cast<int>(m_difficulty);
    const bool signedIn = m_signedInStatus == SignedInStatus::SignedIn;
    if (stageSelectTopLeaderboard->ActiveSelf()) {
        if (!signedIn || m_leaderboardScoreName[Index(d)][0].empty() || !(m_leaderboardScoreTime[Index(d)][0] > 0.0f))
            stageSelectTopLeaderboard->SetActive(false);
        return;
    }
    RefreshStageSelectTopLeaderboardContents();
    if (signedIn && IsTopLeaderboardComplete(d)) stageSelectTopLeaderboard->SetActive(true);
}

void Game::OnWelcomeSignInPressed() {
    if (m_gameState != GameState::Welcome && m_gameState != GameState::StageSelect &&
        m_gameState != GameState::GameOver)
        return;
    EventParams params;
    SendEvent("welcomeSignIn", AddSummary(params));
    if (m_signedInStatus == SignedInStatus::Unknown || m_signedInStatus == SignedInStatus::SignedOut)
        AuthenticateLocalPlayer();
    PlaySound(soundUIAccept);
}

void Game::OnWelcomeAchievementsPressed() {
    EventParams params;
    SendEvent("welcomeAchievements", AddSummary(params));
    if (m_signedInStatus == SignedInStatus::SignedIn) m_platform.gameServices.ShowAchievements();
    PlaySound(soundUIAccept);
}

void Game::OnStageSelectLeaderboardPressed() {
    EventParams params;
    SendEvent("stageSelectLeaderboards", AddSummary(params));
    const std::string& leaderboard = m_leaderboardIds[static_cast<std::size_t>(m_difficulty)];
    if (m_signedInStatus == SignedInStatus::SignedIn && !leaderboard.empty())
        m_platform.gameServices.ShowLeaderboard(leaderboard);
    PlaySound(soundUIAccept);
}

}  // namespace zorblent
