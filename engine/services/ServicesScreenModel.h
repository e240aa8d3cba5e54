// What the game-services clients' own screens show, whichever client fills it: which screen is
// open (a stage's leaderboard or the achievements), the board's rows, and whether each stage's
// achievement is unlocked. LocalServicesScreen draws it over the game; the host closes it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/BuildSettings.h"

namespace zorblent {

enum class ServicesScreen { None, Leaderboard, Achievements };
// Whether the open screen's contents are there yet: a client that asks a server for them shows
// the screen at once and fills it when the answer comes.
enum class ServicesContents { Ready, Loading, Unreachable };

struct ServicesBoardRow {
    std::int64_t rank = 0;
    std::string name;
    std::int64_t score = 0;  // tenths of a second
    bool isPlayer = false;   // the local player's own row
    std::string playerId;    // the client's id of the row's player
    bool watchable = false;  // the run can be watched (the server keeps the replay of the top's bests)
};

class ServicesScreenModel {
public:
    virtual ~ServicesScreenModel() = default;
    virtual ServicesScreen OpenScreen() const = 0;
    // The open leaderboard's stage (0 to 4).
    virtual int OpenLeaderboard() const = 0;
    virtual void CloseScreen() = 0;
    // Bumped whenever a screen opens or its contents change, so whoever draws it rebuilds them.
    virtual unsigned ScreenGeneration() const = 0;
    virtual ServicesContents Contents() const { return ServicesContents::Ready; }
    // The open leaderboard's rows in rank order (ranks may jump: the top, then the player's place).
    virtual std::span<const ServicesBoardRow> BoardRows() const = 0;
    virtual bool Unlocked(int stage) const = 0;
    // The player pressed a watchable row's watch button: the client fetches its run and hands it to
    // the host to watch, and the screen is there again when the player leaves it.
    virtual void WatchRow(std::size_t /*row*/) {}
    // A short line under the board (a text key of the game's table): a run being fetched, or one
    // that cannot be watched; empty for none.
    virtual std::string_view Notice() const { return {}; }
    // What the board holds, said in small print under it (a text key of the game's table); empty for
    // nothing to say.
    virtual std::string_view BoardFootnote() const { return {}; }
    virtual const BuildSettings& Settings() const = 0;
};

}  // namespace zorblent
