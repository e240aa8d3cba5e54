// Turns request bodies, path segments and query values into checked values. Every refusal carries
// the text that the client is shown, naming the field and what was wrong; nothing here touches the
// database, so a refused request has changed nothing.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zorblent::server {

struct DecodeError {
    std::string message;
};

template <typename T>
using Decoded = std::variant<T, DecodeError>;

struct SignInBody {
    std::int64_t playerId = 0;
    std::string secret;
};

struct NameBody {
    std::string name;
};

struct ReportBody {
    std::string submissionId;
    int stage = 0;
    std::int64_t score = 0;
    std::vector<std::uint8_t> replay;  // the round's replay file, decoded from its base64
    std::string ticket;                // the round ticket it was played on
};

struct AchievementBody {
    int stage = 0;
};

// The body as a JSON object: refused when larger than `maxBytes`, too deep (checked before
// parsing), not JSON, or not an object. An empty body reads as an empty object.
Decoded<nlohmann::json> ParseBodyObject(std::string_view body, std::size_t maxBytes);

Decoded<SignInBody> DecodeSignIn(std::string_view body);
Decoded<NameBody> DecodeName(std::string_view body);
Decoded<ReportBody> DecodeReport(std::string_view body);
Decoded<AchievementBody> DecodeAchievement(std::string_view body);
// A round ticket's request: the stage, as an achievement's.
Decoded<AchievementBody> DecodeRound(std::string_view body);

// Decimal ids and counts as they appear in paths and queries: digits only, no sign, no spaces.
std::optional<std::int64_t> ParsePlayerId(std::string_view text);
std::optional<int> ParseStage(std::string_view text);
// A count query parameter: absent gives `fallback`; otherwise 1..max.
Decoded<int> ParseCount(const std::optional<std::string>& text, int fallback, int max);

// A display name's problem, or nothing when it may be shown: valid UTF-8, 1..kMaxNameCharacters
// characters, no control characters, not only spaces.
std::optional<std::string> NameProblem(std::string_view name);
// Why `player` may not take `name` though it is a valid name: it is the default form a board shows
// for a player without a name ("Player N", in any case and spacing) of another player's id.
std::optional<std::string> NameProblemFor(std::string_view name, std::int64_t player);

}  // namespace zorblent::server
