// What the build says about the world outside the game: the game-services client's identifiers of
// the five stage leaderboards and achievements, and the web addresses the game hands the platform
// (the store's review page, the page appended to shared texts, the maker's two pages of the credits).
// The values come from a settings file shipped with the game, never from the game's code; an empty
// value means the build has none, and the game then asks nothing of it.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zorblent {

struct BuildSettings {
    static constexpr int kStages = 5;
    static constexpr std::size_t kIdentifierLength = 18;

    std::array<std::string, kStages> leaderboardIds;
    std::array<std::string, kStages> achievementIds;
    // The titles the game-services account gives them (its own screens show these).
    std::array<std::string, kStages> leaderboardNames;
    std::array<std::string, kStages> achievementNames;
    std::string storePage;        // the review prompt's page
    std::string shareLink;        // appended to every shared text
    std::string makerSocialPage;  // the credits' "game by" link
    std::string makerWebsite;     // the credits' website link
    // The game's own score server ("http://127.0.0.1:8080"); empty: the local services are used.
    std::string scoreServer;
    // No analytics event leaves the device (the settings file's "analyticsOff", the desktop's
    // --analytics-off), whatever the saved progress says.
    bool analyticsOff = false;

    // The stage (0 to 4) whose identifier in `ids` is `id`; -1 for none (and for an empty id).
    static int StageOf(const std::array<std::string, kStages>& ids, std::string_view id) {
        for (int i = 0; i < kStages; ++i)
            if (!id.empty() && ids[static_cast<std::size_t>(i)] == id) return i;
        return -1;
    }
};

}  // namespace zorblent
