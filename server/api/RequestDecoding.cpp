#include "server/api/RequestDecoding.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/base/Base64.h"
#include "engine/replay/RoundReplay.h"
#include "platform/PlayerName.h"
#include "server/Limits.h"
#include "server/api/JsonDepth.h"

namespace zorblent::server {
namespace {

using nlohmann::json;

std::string Quoted(std::string_view field) {
    return "\"" + std::string(field) + "\"";
}

// The member `field` of `object`, or the error naming it when absent.
Decoded<const json*> Member(const json& object, std::string_view field) {
    auto it = object.find(field);
    if (it == object.end()) return DecodeError{Quoted(field) + " is missing"};
    return &*it;
}

Decoded<std::int64_t> WholeNumber(const json& object, std::string_view field, std::int64_t min, std::int64_t max,
                                  std::string_view what) {
    auto member = Member(object, field);
    if (auto* error = std::get_if<DecodeError>(&member)) return *error;
    const json& value = *std::get<const json*>(member);
    if (!value.is_number_integer()) return DecodeError{Quoted(field) + " must be " + std::string(what)};
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
        return DecodeError{Quoted(field) + " is too large (at most " + std::to_string(max) + ")"};
    }
    const auto number = value.get<std::int64_t>();
    if (number < min) return DecodeError{Quoted(field) + " must be at least " + std::to_string(min)};
    if (number > max) return DecodeError{Quoted(field) + " is too large (at most " + std::to_string(max) + ")"};
    return number;
}

Decoded<std::string> Text(const json& object, std::string_view field) {
    auto member = Member(object, field);
    if (auto* error = std::get_if<DecodeError>(&member)) return *error;
    const json& value = *std::get<const json*>(member);
    if (!value.is_string()) return DecodeError{Quoted(field) + " must be a string"};
    return value.get<std::string>();
}

Decoded<int> Stage(const json& object) {
    auto stage = WholeNumber(object, "stage", std::numeric_limits<std::int64_t>::min(),
                             std::numeric_limits<std::int64_t>::max(), "a stage number");
    if (auto* error = std::get_if<DecodeError>(&stage)) return *error;
    const auto value = std::get<std::int64_t>(stage);
    if (value < 0 || value >= kStageCount) return DecodeError{"unknown stage " + std::to_string(value)};
    return static_cast<int>(value);
}

bool IsSubmissionIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool IsLowerHex(std::string_view text) {
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

template <typename T>
Decoded<T> FromObject(std::string_view body, Decoded<T> (*decode)(const json&),
                      std::size_t maxBytes = kMaxRequestBodyBytes) {
    auto parsed = ParseBodyObject(body, maxBytes);
    if (auto* error = std::get_if<DecodeError>(&parsed)) return *error;
    return decode(std::get<json>(parsed));
}

#define ZORBLENT_TRY(target, expression)                                         \
    auto target##Decoded = (expression);                                         \
    if (auto* error = std::get_if<DecodeError>(&target##Decoded)) return *error; \
    auto target = std::move(std::get<0>(target##Decoded))

Decoded<SignInBody> SignInFrom(const json& object) {
    ZORBLENT_TRY(playerId,
                 WholeNumber(object, "player_id", 1, std::numeric_limits<std::int64_t>::max(), "a whole number"));
    ZORBLENT_TRY(secret, Text(object, "secret"));
    if (secret.size() != 64 || !IsLowerHex(secret)) return DecodeError{"\"secret\" must be 64 hexadecimal digits"};
    return SignInBody{playerId, std::move(secret)};
}

Decoded<NameBody> NameFrom(const json& object) {
    ZORBLENT_TRY(name, Text(object, "name"));
    if (auto problem = NameProblem(name)) return DecodeError{"\"name\" " + *problem};
    return NameBody{std::move(name)};
}

Decoded<ReportBody> ReportFrom(const json& object) {
    ZORBLENT_TRY(submissionId, Text(object, "submission_id"));
    if (submissionId.empty() || submissionId.size() > kMaxSubmissionIdLength) {
        return DecodeError{"\"submission_id\" must be 1 to " + std::to_string(kMaxSubmissionIdLength) +
                           " characters long"};
    }
    for (char c : submissionId) {
        if (!IsSubmissionIdCharacter(c)) return DecodeError{"\"submission_id\" may hold only A-Z, a-z, 0-9, - and _"};
    }
    ZORBLENT_TRY(stage, Stage(object));
    ZORBLENT_TRY(score, WholeNumber(object, "score", 1, kMaxScoreTenths,
                                    "a whole number of tenths of a second (finite, no fraction)"));
    ZORBLENT_TRY(replayText, Text(object, "replay"));
    if (replayText.empty()) return DecodeError{"\"replay\" is empty (the round's replay file in base64)"};
    auto replay = DecodeBase64(replayText);
    if (!replay) return DecodeError{"\"replay\" is not base64 (RFC 4648, with padding, no line breaks)"};
    // Only a round played on a ticket the server issued can be ranked (docs/server.md, "Round tickets").
    if (!object.contains("ticket")) {
        return DecodeError{
            "\"ticket\" is missing (the round ticket the round was played on, from POST "
            "/v1/players/{id}/rounds before the round)"};
    }
    ZORBLENT_TRY(ticket, Text(object, "ticket"));
    if (!IsReplayTicketId(ticket)) return DecodeError{"\"ticket\" is not a round ticket's id"};
    return ReportBody{std::move(submissionId), stage, score, std::move(*replay), std::move(ticket)};
}

Decoded<AchievementBody> AchievementFrom(const json& object) {
    ZORBLENT_TRY(stage, Stage(object));
    return AchievementBody{stage};
}

#undef ZORBLENT_TRY

}  // namespace

Decoded<json> ParseBodyObject(std::string_view body, std::size_t maxBytes) {
    if (body.size() > maxBytes) return DecodeError{"the body is larger than " + std::to_string(maxBytes) + " bytes"};
    if (body.find_first_not_of(" \t\r\n") == std::string_view::npos) return json::object();
    if (!JsonDepthWithin(body, kMaxJsonDepth)) {
        return DecodeError{"the body is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
    }
    json parsed;
    try {
        parsed = json::parse(body);
    } catch (const json::parse_error& error) {
        return DecodeError{"the body is not valid JSON (at byte " + std::to_string(error.byte) + ")"};
    } catch (const json::out_of_range&) {
        // The parser refuses a number too large for a double rather than make it infinite.
        return DecodeError{"the body holds a number that is not finite"};
    }
    if (!parsed.is_object()) return DecodeError{"the body must be a JSON object"};
    return parsed;
}

Decoded<SignInBody> DecodeSignIn(std::string_view body) {
    return FromObject(body, &SignInFrom);
}
Decoded<NameBody> DecodeName(std::string_view body) {
    return FromObject(body, &NameFrom);
}
Decoded<ReportBody> DecodeReport(std::string_view body) {
    return FromObject(body, &ReportFrom, kMaxReportBodyBytes);
}
Decoded<AchievementBody> DecodeAchievement(std::string_view body) {
    return FromObject(body, &AchievementFrom);
}
Decoded<AchievementBody> DecodeRound(std::string_view body) {
    return FromObject(body, &AchievementFrom);
}

std::optional<std::int64_t> ParsePlayerId(std::string_view text) {
    std::int64_t value = 0;
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value < 1) return std::nullopt;
    return value;
}

std::optional<int> ParseStage(std::string_view text) {
    if (text.size() != 1 || text[0] < '0' || text[0] >= '0' + kStageCount) return std::nullopt;
    return text[0] - '0';
}

Decoded<int> ParseCount(const std::optional<std::string>& text, int fallback, int max) {
    if (!text) return fallback;
    const std::string range = "\"count\" must be a whole number from 1 to " + std::to_string(max);
    if (text->empty() || text->size() > 4 || text->find_first_not_of("0123456789") != std::string::npos) {
        return DecodeError{range};
    }
    const int value = std::stoi(*text);
    if (value < 1 || value > max) return DecodeError{range};
    return value;
}

std::optional<std::string> NameProblem(std::string_view name) {
    const NameCheck check = CheckName(name);
    if (!check) return std::nullopt;
    return NameProblemText(check);
}

std::optional<std::string> NameProblemFor(std::string_view name, std::int64_t player) {
    const NameCheck check = CheckNameFor(name, player);
    if (!check) return std::nullopt;
    return NameProblemText(check);
}

}  // namespace zorblent::server
