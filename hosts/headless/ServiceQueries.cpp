/*
 * Builds one JSON object per query from the state the headless world has gathered, reading it
 * without answering or clearing anything. Each result sits under a single top-level key, so a
 * reader can tell the answers apart. Things that are absent, such as a local client, a readable
 * file or a first share, come out as null instead of being left out.
 */
#include "hosts/headless/ServiceQueries.h"

#include "engine/base/TextFile.h"

namespace zorblent {

Json ServiceRequestsJson(HeadlessHost& host) {
    const ScriptedGameServices& s = host.world().gameServices;
    // The lists start as explicit empty arrays, so a kind with nothing waiting prints as [] and
    // not as null. Sign-ins carry only a callback, so just their number is given.
    Json waiting = {{"signIns", s.pendingSignIns.size()},
                    {"reports", Json::array()},
                    {"achievements", Json::array()},
                    {"scores", Json::array()},
                    {"profiles", Json::array()}};
    for (const auto& r : s.pendingReports)
        waiting["reports"].push_back({{"leaderboard", r.leaderboardId}, {"score", r.score}});
    for (const auto& p : s.pendingProgress) waiting["achievements"].push_back(p.achievementId);
    for (const auto& l : s.pendingScores)
        waiting["scores"].push_back({{"leaderboard", l.leaderboardId}, {"rows", l.request.rows}});
    for (const auto& p : s.pendingProfiles) waiting["profiles"].push_back(p.userIds);
    // Taken from the history and not the queue: a score still waiting shows both here and under
    // "waiting", an answered one only here.
    Json reported = Json::array();
    for (const auto& [id, score] : s.reportedScores) reported.push_back({{"leaderboard", id}, {"score", score}});
    // "authenticated" is asked through the platform's gameServices, the other fields are read from
    // the scripted client directly.
    return {{"services",
             {{"activated", s.activated},
              {"authenticated", host.world().platform.gameServices.IsAuthenticated()},
              {"waiting", waiting},
              {"reportedScores", reported},
              {"reportedAchievements", s.reportedProgress},
              {"screensShown", s.screensShown}}}};
}

Json ServicesFileJson(HeadlessHost& host) {
    const LocalGameServices* local = host.world().localServices.get();
    // Without a local client there is no path to read, so the whole entry is null.
    if (local == nullptr) return {{"servicesFile", nullptr}};
    std::string text, error;
    // The result decides between text and null below, which keeps an empty file ("") distinct from
    // one that could not be read (null).
    const bool exists = ReadTextFile(local->Path(), &text, &error);
    return {{"servicesFile",
             {{"path", local->Path()},
              {"text", exists ? Json(text) : Json(nullptr)},
              {"problems", host.ServicesProblems()},
              {"screen", local->OpenScreen() == LocalGameServices::Screen::None          ? "none"
                         : local->OpenScreen() == LocalGameServices::Screen::Leaderboard ? "leaderboard"
                                                                                         : "achievements"}}}};
}

Json ShareJson(HeadlessHost& host) {
    const RecordingApp& app = host.world().app;
    const auto& shares = host.world().shareSheet.shares;
    // Stays null until the first capture. After that only the newest is described, while
    // "captures" counts them all.
    Json image = nullptr;
    if (!app.captures.empty()) {
        const auto& c = app.captures.back();
        image = {{"path", c.path}, {"width", c.width}, {"height", c.height}, {"written", c.written}};
    }
    Json last = nullptr;
    // back() needs a non-empty list, so with no shares "last" stays null and "shares" is 0.
    if (!shares.empty()) {
        const auto& s = shares.back();
        last = {{"text", s.text}, {"image", s.imagePath}, {"link", s.link}, {"subject", s.subject}};
    }
    return {{"share",
             {{"captures", app.captures.size()}, {"shares", shares.size()}, {"lastCapture", image}, {"last", last}}}};
}

Json UrlsJson(HeadlessHost& host) {
    return {{"urls", host.world().app.openedUrls}};
}

}  // namespace zorblent
