/*
 * Keeps one local player's name, best scores and unlocked achievements in memory and mirrors them
 * to a small text file. Load fills the in-memory data through Parse and must run before the first
 * change, because a save rewrites the whole file from memory. Reports and renames alter the data,
 * save it, and restore the old values if the save fails, so memory never claims a change the file
 * refused. Results go back through the answer queue rather than by a direct call. Scores,
 * progress, user look-ups and screens need Authenticate first; renaming does not.
 */
#include "engine/services/LocalGameServices.h"

#include <algorithm>
#include <charconv>

#include "engine/base/TextFile.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DamagedCopies.h"
#include "platform/PlayerName.h"

namespace zorblent {

namespace {

constexpr std::string_view kHeader = "# Zorblent local game services, format 1";

// Dropping a trailing '\r' lets a file with CRLF line ends parse like one with LF.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// An identifier as the settings give them: letters, digits and a few marks, no spaces.
bool ValidId(std::string_view id) {
    // The size limit counts bytes. Spaces must stay excluded because Parse ends a leaderboard id
    // at the first space.
    if (id.empty() || id.size() > 64) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
               c == '-';
    });
}

// A name is one line of printable text (UTF-8 passes; control characters do not).
bool ValidName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative there,
    // compare below ' ' and be refused as control characters.
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < ' ' || c == 0x7F; });
}

}  // namespace

// Writes what Parse reads, so a change of format has to be made in both. Comment lines are not
// part of the data and disappear at the next save.
std::string LocalServicesData::Serialize() const {
    std::string text(kHeader);
    text += '\n';
    if (!playerName.empty()) text += "player " + playerName + "\n";
    for (const auto& [id, score] : best) text += "best " + id + " " + std::to_string(score) + "\n";
    for (const std::string& id : unlocked) text += "unlocked " + id + "\n";
    return text;
}

// Adds to whatever `out` already holds. On repeated entries the last player name and the last
// score win, while a repeated achievement is kept once.
std::vector<std::string> LocalServicesData::Parse(std::string_view text, std::string_view fileName,
                                                  LocalServicesData* out) {
    std::vector<std::string> problems;
    int lineNumber = 0;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        // After the last line feed the remaining text is empty and the loop ends, so a final line
        // feed adds no extra line to the count.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        const auto problem = [&](const std::string& what) {
            problems.push_back(std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + what);
        };
        if (first) {
            first = false;
            if (line != kHeader) problem("expected the header \"" + std::string(kHeader) + "\"");
            // A wrong header that is still a "#" line is only reported; any other first line is
            // reported and then read as an entry, so a file that lost its header keeps its first
            // entry.
            if (line.starts_with("#")) continue;
        }
        if (line.empty() || line.starts_with("#")) continue;
        const std::size_t space = line.find(' ');
        const std::string_view word = line.substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? std::string_view() : Trim(line.substr(space));
        if (word == "player") {
            if (!ValidName(rest)) {
                problem("expected a name of one line, at most 64 bytes");
                continue;
            }
            out->playerName = std::string(rest);
        } else if (word == "best") {
            // "best zorblentleader0001 634" arrives here as "zorblentleader0001 634": the id ends
            // at the gap and the number is "634".
            const std::size_t gap = rest.find(' ');
            const std::string_view id = rest.substr(0, gap);
            const std::string_view number = gap == std::string_view::npos ? std::string_view() : Trim(rest.substr(gap));
            std::int64_t score = 0;
            const auto r = std::from_chars(number.data(), number.data() + number.size(), score);
            // The end pointer check refuses trailing characters such as "634x", which from_chars
            // alone would read as 634. A missing number or one too large for 64 bits sets r.ec.
            if (!ValidId(id) || r.ec != std::errc() || r.ptr != number.data() + number.size() || score < 0) {
                problem("expected \"best LEADERBOARD SCORE\" with a whole score of at least 0");
                continue;
            }
            out->best[std::string(id)] = score;
        } else if (word == "unlocked") {
            if (!ValidId(rest)) {
                problem("expected \"unlocked ACHIEVEMENT\"");
                continue;
            }
            if (std::find(out->unlocked.begin(), out->unlocked.end(), rest) == out->unlocked.end())
                out->unlocked.emplace_back(rest);
        } else {
            problem("expected \"player\", \"best\" or \"unlocked\", got \"" + std::string(word) + "\"");
        }
    }
    return problems;
}

// The queue and the settings are held by reference, so both must outlive this object.
LocalGameServices::LocalGameServices(std::string path, AnswerQueue& answers, const BuildSettings& settings,
                                     std::string defaultPlayerName)
    : m_path(std::move(path)),
      m_answers(answers),
      m_settings(settings),
      m_defaultPlayerName(defaultPlayerName.empty() ? std::string("PLAYER") : std::move(defaultPlayerName)) {}

std::vector<std::string> LocalGameServices::Load() {
    std::string text, error;
    if (!ReadTextFile(m_path, &text, &error)) return {};  // a first start
    std::vector<std::string> problems = LocalServicesData::Parse(text, m_path, &m_data);
    // A NUL byte in a comment line gets through Parse, so the whole text is searched for one here.
    if (text.find('\0') != std::string::npos) problems.push_back(m_path + ": holds binary data");
    m_keepDamagedFile = !problems.empty();
    return problems;
}

bool LocalGameServices::Save() {
    // The copy must succeed before the write, or the only record of the unreadable lines would be
    // lost. The flag is cleared at once, so a later failed write does not lead to a second copy on
    // the next try.
    if (m_keepDamagedFile) {
        if (!KeepDamagedFileAside(m_path, &m_lastError)) return false;
        m_keepDamagedFile = false;
    }
    if (!WriteFileAtomically(m_path, m_path + ".tmp", m_data.Serialize(), &m_lastError)) return false;
    m_lastError.clear();
    return true;
}

int LocalGameServices::LeaderboardStage(std::string_view id) const {
    return BuildSettings::StageOf(m_settings.leaderboardIds, id);
}

int LocalGameServices::AchievementStage(std::string_view id) const {
    return BuildSettings::StageOf(m_settings.achievementIds, id);
}

const std::string& LocalGameServices::PlayerName() const {
    return m_data.playerName.empty() ? m_defaultPlayerName : m_data.playerName;
}

std::int64_t LocalGameServices::Best(int stage) const {
    // The range check protects the array index below; a negative stage is how the callers
    // recognise an unknown id.
    if (stage < 0 || stage >= BuildSettings::kStages) return 0;
    const auto it = m_data.best.find(m_settings.leaderboardIds[static_cast<std::size_t>(stage)]);
    return it == m_data.best.end() ? 0 : it->second;
}

bool LocalGameServices::Unlocked(int stage) const {
    if (stage < 0 || stage >= BuildSettings::kStages) return false;
    const std::string& id = m_settings.achievementIds[static_cast<std::size_t>(stage)];
    return std::find(m_data.unlocked.begin(), m_data.unlocked.end(), id) != m_data.unlocked.end();
}

void LocalGameServices::Authenticate(SignInDone done) {
    // Set before the answer is posted, so calls made before `done` runs are already accepted.
    m_authenticated = true;
    m_answers.Post([done = std::move(done)] { done({SignInOutcome::SignedIn}); });
}

// A leaderboard keeps each player's best: a lower score is taken (the answer is a success) and
// changes nothing. A score the file could not keep is refused, so the game reports it again.
void LocalGameServices::ReportScore(std::int64_t score, std::string_view leaderboardId, Done done) {
    const int stage = LeaderboardStage(leaderboardId);
    bool ok = m_authenticated && stage >= 0 && score >= 0;
    if (ok && score > Best(stage)) {
        const std::string id(leaderboardId);
        // Restoring the copy also removes an entry that was new. If 700 replaces 634 and the save
        // fails, 634 returns, so a repeated report of 700 is again higher and is written instead
        // of being answered as a success.
        const LocalServicesData before = m_data;
        m_data.best[id] = score;
        ok = Save();
        if (!ok) m_data = before;
    }
    m_answers.Post([done = std::move(done), ok] { done(ok); });
}

void LocalGameServices::ReportProgress(std::string_view achievementId, double percent, Done done) {
    bool ok = m_authenticated && AchievementStage(achievementId) >= 0;
    // Progress below 100 is answered as a success but not stored.
    if (ok && percent >= 100.0 &&
        std::find(m_data.unlocked.begin(), m_data.unlocked.end(), achievementId) == m_data.unlocked.end()) {
        m_data.unlocked.emplace_back(achievementId);
        ok = Save();
        if (!ok) m_data.unlocked.pop_back();
    }
    m_answers.Post([done = std::move(done), ok] { done(ok); });
}

void LocalGameServices::LoadScores(std::string_view leaderboardId, const ScoresRequest& request, ScoresDone done) {
    const int stage = LeaderboardStage(leaderboardId);
    const bool ok = m_authenticated && stage >= 0;
    std::vector<LeaderboardScore> rows;
    // A known leaderboard without a score above 0 still answers Success, with no rows.
    if (ok && request.rows > 0 && Best(stage) > 0) rows.push_back({std::string(kLocalPlayerId), Best(stage)});
    // The id is copied into a string because the view may no longer be valid when the queue runs
    // the answer.
    m_answers.Post([done = std::move(done), id = std::string(leaderboardId), ok, rows = std::move(rows)] {
        done(id, ok ? ScoresStatus::Success : ScoresStatus::Failure, rows);
    });
}

void LocalGameServices::LoadUsers(std::span<const std::string> userIds, ProfilesDone done) {
    std::vector<UserProfile> profiles;
    if (m_authenticated)
        for (const std::string& id : userIds)
            if (id == kLocalPlayerId) profiles.push_back({id, PlayerName()});
    m_answers.Post([done = std::move(done), profiles = std::move(profiles)] { done(profiles); });
}

void LocalGameServices::ShowLeaderboard(std::string_view leaderboardId) {
    const int stage = LeaderboardStage(leaderboardId);
    if (!m_authenticated || stage < 0) return;
    m_screen = Screen::Leaderboard;
    m_screenStage = stage;
    // The row is a snapshot taken on opening; the raised generation tells the host that the
    // screen's content changed.
    m_boardRows.clear();
    if (Best(stage) > 0) m_boardRows.push_back({1, PlayerName(), Best(stage), true, std::string(kLocalPlayerId)});
    ++m_screenGeneration;
}

void LocalGameServices::RenamePlayer(std::string name, std::function<void(NameAnswer)> done) {
    NameAnswer answer{NameAnswer::Outcome::Taken, {}};
    // A check that converts to true means the name has a problem; nothing is changed or saved
    // then.
    if (const NameCheck check = CheckName(name)) {
        answer = {NameAnswer::Outcome::Refused, "\"name\" " + NameProblemText(check)};
    } else {
        const std::string before = m_data.playerName;
        m_data.playerName = std::move(name);
        if (!Save()) {
            // Restored before the rows are refreshed below, so after a failed save an open board
            // still shows the old name.
            m_data.playerName = before;
            answer = {NameAnswer::Outcome::NoAnswer, m_lastError};
        }
        // An open board shows the new name at once.
        for (ServicesBoardRow& row : m_boardRows) row.name = PlayerName();
        ++m_screenGeneration;
    }
    m_answers.Post([done = std::move(done), answer = std::move(answer)] { done(answer); });
}

void LocalGameServices::ShowAchievements() {
    if (!m_authenticated) return;
    m_screen = Screen::Achievements;
    ++m_screenGeneration;
}

}  // namespace zorblent
