// The game services' answers as the words of a sim script line, so a recording can hold them and
// a replay give them again:
//   scores STAGE ok|cached|fail [USER:VALUE ...]     a top-scores answer for a stage's leaderboard
//   profiles [USER=NAME ...]                         a user-profiles answer
// User ids and names are written with %XX for spaces, '%', ':' and '=' and control characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameServices.h"

namespace zorblent {

std::string ScoresAnswerWords(int stage, ScoresStatus status, const std::vector<LeaderboardScore>& rows);
std::string ProfilesAnswerWords(const std::vector<UserProfile>& profiles);

std::string EscapeWord(std::string_view text);
// Null when a %XX is not two hexadecimal digits.
std::optional<std::string> UnescapeWord(std::string_view word);
std::string_view ScoresStatusWord(ScoresStatus status);

}  // namespace zorblent
