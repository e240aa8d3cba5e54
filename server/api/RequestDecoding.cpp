/*
 * Turns request bodies, path segments and query values into checked values, or into a DecodeError
 * whose text names the problem. A body goes through FromObject, which has ParseBodyObject check
 * size and nesting and parse it, then hands the object to one of the ...From functions. Those read
 * their fields through Member, WholeNumber, Text and Stage, and the first error ends the decoding.
 * Fields they do not ask for are ignored. Nothing here reaches the store, so whether a player or
 * ticket exists is left to the caller.
 */
#include "server/api/RequestDecoding.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/base/Base64.h"
#include "engine/replay/RoundReplay.h"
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
    // The pointer returned points into `object` and is good only as long as that object lives
    // unchanged.
    auto it = object.find(field);
    if (it == object.end()) return DecodeError{Quoted(field) + " is missing"};
    return &*it;
}

// `what` completes the error "... must be ..." for a value that is not an integer. Both bounds are
// inclusive, and `max` must not be negative, since it is compared as unsigned below.
Decoded<std::int64_t> WholeNumber(const json& object, std::string_view field, std::int64_t min, std::int64_t max,
                                  std::string_view what) {
    auto member = Member(object, field);
    if (auto* error = std::get_if<DecodeError>(&member)) return *error;
    const json& value = *std::get<const json*>(member);
    // The test is on how the number is written: 5 passes, 5.0 is a floating-point value and does
    // not.
    if (!value.is_number_integer()) return DecodeError{Quoted(field) + " must be " + std::string(what)};
    // Has to come before the signed read: 9223372036854775808 would turn negative there and be
    // reported as too small instead of too large.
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
    // The full 64-bit range is allowed through so that -1 or 99 gets the "unknown stage" error
    // below rather than one about bounds.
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

// Upper-case digits fail, and an empty text passes, so callers check the length as well.
bool IsLowerHex(std::string_view text) {
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Decodes one UTF-8 sequence at `text[i]`, advancing `i`; nothing for a malformed, overlong or
// surrogate sequence.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length: 0xxxxxxx is 1, 110xxxxx 2, 1110xxxx 3, 11110xxx
    // 4. Anything else, such as a continuation byte with no lead before it, gives 0 and is
    // refused.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
    // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. For C3 A9 that leaves 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
    char32_t code = static_cast<char32_t>(length == 1 ? lead : lead & (0x7F >> length));
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((next >> 6) != 0x2) return std::nullopt;
        code = (code << 6) | static_cast<char32_t>(next & 0x3F);
    }
    // Indexed by length, with entry 0 unused: the smallest code point that needs that many bytes.
    // C0 AF decodes to 0x2F, which is below 0x80 and so overlong. Without this, one character
    // could be written in several ways.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    i += static_cast<std::size_t>(length);
    return code;
}

bool IsControl(char32_t c) {
    // U+2028 and U+2029 are the line and paragraph separators, which can break a name over lines
    // just as a newline does.
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029;
}

// Characters that show nothing themselves but change how the text around them shows: direction
// marks, embeddings, overrides and isolates (a name that turns the board's line around), zero-width
// spaces and joiners, the word joiner and invisible operators, the byte-order mark, the soft hyphen
// and the tag characters (a name that looks like another's, or hides text).
bool IsFormatCharacter(char32_t c) {
    return c == 0xAD || c == 0x61C || c == 0x180E || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF ||
           (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE007F);
}

std::string CodePointText(char32_t c) {
    // The longest text, "U+10FFFF", takes nine bytes with its terminator, so nothing is cut.
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// The parsed object lives only in this function, so a decoder must return values of its own and no
// pointers or views into the JSON.
template <typename T>
Decoded<T> FromObject(std::string_view body, Decoded<T> (*decode)(const json&),
                      std::size_t maxBytes = kMaxRequestBodyBytes) {
    auto parsed = ParseBodyObject(body, maxBytes);
    if (auto* error = std::get_if<DecodeError>(&parsed)) return *error;
    return decode(std::get<json>(parsed));
}

// Declares `target` with the decoded value, or returns the error from the enclosing function. It
// expands to several statements, so it cannot stand as the body of an if without braces. The value
// must be the first alternative of Decoded, as it is taken by index 0.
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

// Fields are checked in the order written, so a report with several faults is answered with the
// first of them only.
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
    // The score is counted in tenths: 12.3 seconds arrives as 123. Zero is refused, as the
    // smallest score is 1.
    ZORBLENT_TRY(score, WholeNumber(object, "score", 1, kMaxScoreTenths,
                                    "a whole number of tenths of a second (finite, no fraction)"));
    ZORBLENT_TRY(replayText, Text(object, "replay"));
    // Tested apart from the decoding so that an empty replay gets an error of its own.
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

// Reads a body whose one needed field is the stage, which is why DecodeRound uses it as well as
// DecodeAchievement.
Decoded<AchievementBody> AchievementFrom(const json& object) {
    ZORBLENT_TRY(stage, Stage(object));
    return AchievementBody{stage};
}

#undef ZORBLENT_TRY

}  // namespace

Decoded<json> ParseBodyObject(std::string_view body, std::size_t maxBytes) {
    if (body.size() > maxBytes) return DecodeError{"the body is larger than " + std::to_string(maxBytes) + " bytes"};
    // An empty or blank body counts as {}, so the client is told which field is missing rather
    // than that the JSON is invalid.
    if (body.find_first_not_of(" \t\r\n") == std::string_view::npos) return json::object();
    if (!JsonDepthWithin(body, kMaxJsonDepth)) {
        return DecodeError{"the body is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
    }
    json parsed;
    // Exceptions are left on here because the parse error carries the byte position that the
    // message gives.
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
    // Reports have a size limit of their own, because the body carries a whole replay in base64.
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
    // Eighteen digits at most means the largest value, 999999999999999999, fits in 64 bits. The
    // conversion below therefore cannot overflow, and its result code need not be looked at.
    // Leading zeros are accepted, so "007" is player 7, while "0" is refused by the check after
    // it.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value < 1) return std::nullopt;
    return value;
}

std::optional<int> ParseStage(std::string_view text) {
    // Takes exactly one digit, so this form holds only while there are at most ten stages.
    if (text.size() != 1 || text[0] < '0' || text[0] >= '0' + kStageCount) return std::nullopt;
    return text[0] - '0';
}

// An absent count gives `fallback` as it stands, without comparing it with `max`.
Decoded<int> ParseCount(const std::optional<std::string>& text, int fallback, int max) {
    if (!text) return fallback;
    const std::string range = "\"count\" must be a whole number from 1 to " + std::to_string(max);
    // Digits only and at most four of them, so std::stoi cannot throw. This also means a `max`
    // above 9999 could never be reached.
    if (text->empty() || text->size() > 4 || text->find_first_not_of("0123456789") != std::string::npos) {
        return DecodeError{range};
    }
    const int value = std::stoi(*text);
    if (value < 1 || value > max) return DecodeError{range};
    return value;
}

// The text returned is the end of a sentence, and the caller puts its subject in front, as
// NameFrom does with "name".
std::optional<std::string> NameProblem(std::string_view name) {
    std::size_t characters = 0;
    bool onlySpaces = true;
    // NextCodePoint moves `i` past each character it decodes, so the loop has no step of its own.
    // It leaves `i` alone on failure, and the return right after keeps that from looping forever.
    for (std::size_t i = 0; i < name.size();) {
        auto code = NextCodePoint(name, i);
        if (!code) return "is not valid UTF-8";
        if (IsControl(*code)) return "holds a control character";
        if (IsFormatCharacter(*code)) return "holds an invisible formatting character (" + CodePointText(*code) + ")";
        if (*code != U' ') onlySpaces = false;
        // Counts code points, not bytes, so an accented letter sent as one code point costs one.
        // Checking inside the loop stops a very long name early.
        if (++characters > kMaxNameCharacters) {
            return "is longer than " + std::to_string(kMaxNameCharacters) + " characters";
        }
    }
    if (characters == 0 || onlySpaces) return "is empty";
    return std::nullopt;
}

// Refuses a name that reads as "Player" and a number unless it is this player's own. For player 7,
// "Player 7" is allowed and "player 8" is refused, as is "PLAYER8", since case and the spaces
// between do not matter. "Players 8" is allowed, because what follows the word is not all digits.
std::optional<std::string> NameProblemFor(std::string_view name, std::int64_t player) {
    const auto trimmed = [](std::string_view text) {
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        return text;
    };
    std::string_view rest = trimmed(name);
    constexpr std::string_view kWord = "player";
    // The bare word "player" names nobody and is allowed. The check also keeps the loop below from
    // reading past the end.
    if (rest.size() <= kWord.size()) return std::nullopt;
    for (std::size_t i = 0; i < kWord.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(rest[i])) != kWord[i]) return std::nullopt;
    // Trimmed again so that several spaces before the number do not hide it.
    rest = trimmed(rest.substr(kWord.size()));
    if (rest.empty() || rest.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    // Leading zeros name the same player to a reader, so only the id's own digits are the player's.
    if (trimmed(name) == "Player " + std::to_string(player)) return std::nullopt;
    return "is the name the board shows for another player";
}

}  // namespace zorblent::server
