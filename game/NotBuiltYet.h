// A part of the game that is not built yet says so in a development build, one line each time it
// would have acted ("Not built yet: share sheet"), so that a button that does nothing is not taken
// for a fault. Release builds log nothing. Never called from a per-frame path: the line allocates.
#pragma once

#include <string>
#include <string_view>

#include "game/Game.h"

namespace zorblent {

inline void LogNotBuiltYet(Game& game, std::string_view part) {
    if constexpr (kDevelopmentBuild) {
        std::string line = "Not built yet: ";
        line += part;
        game.Log(line);
    }
}

}  // namespace zorblent
