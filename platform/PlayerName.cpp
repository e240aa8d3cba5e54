#include "platform/PlayerName.h"

#include <cstdio>
#include <optional>

namespace zorblent {

namespace {

// Decodes one UTF-8 sequence at `text[i]`, advancing `i`; nothing for a malformed, overlong or
// surrogate sequence. Stricter than DecodeUtf8, which draws damaged text rather than refusing it.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
    char32_t code = static_cast<char32_t>(length == 1 ? lead : lead & (0x7F >> length));
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((next >> 6) != 0x2) return std::nullopt;
        code = (code << 6) | static_cast<char32_t>(next & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    i += static_cast<std::size_t>(length);
    return code;
}

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029;
}

// Direction marks, embeddings, overrides and isolates, zero-width spaces and joiners, the word
// joiner and invisible operators, the byte-order mark, the soft hyphen, the interlinear annotation
// marks and the tag characters.
bool IsFormatCharacter(char32_t c) {
    return c == 0xAD || c == 0x61C || c == 0x180E || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF ||
           (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE007F);
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Whether `name` reads "Player N" for some id N other than `player`'s own.
bool IsAnotherPlayersDefault(std::string_view name, std::int64_t player) {
    std::string_view rest = Trimmed(name);
    constexpr std::string_view kWord = "player";
    if (rest.size() <= kWord.size()) return false;
    for (std::size_t i = 0; i < kWord.size(); ++i) {
        const char c = rest[i] >= 'A' && rest[i] <= 'Z' ? static_cast<char>(rest[i] - 'A' + 'a') : rest[i];
        if (c != kWord[i]) return false;
    }
    rest = Trimmed(rest.substr(kWord.size()));
    if (rest.empty() || rest.find_first_not_of("0123456789") != std::string_view::npos) return false;
    // Leading zeros name the same player to a reader, so only the id's own digits are the player's.
    return player <= 0 || Trimmed(name) != "Player " + std::to_string(player);
}

}  // namespace

NameCheck CheckName(std::string_view name) {
    std::size_t characters = 0;
    bool onlySpaces = true;
    for (std::size_t i = 0; i < name.size();) {
        const auto code = NextCodePoint(name, i);
        if (!code) return {NameProblem::NotUtf8};
        if (IsControl(*code)) return {NameProblem::ControlCharacter, *code};
        if (IsFormatCharacter(*code)) return {NameProblem::FormatCharacter, *code};
        if (*code != U' ') onlySpaces = false;
        if (++characters > kMostNameCharacters) return {NameProblem::TooLong};
    }
    if (characters == 0 || onlySpaces) return {NameProblem::Empty};
    return {};
}

NameCheck CheckNameFor(std::string_view name, std::int64_t player) {
    const NameCheck check = CheckName(name);
    if (check) return check;
    if (IsAnotherPlayersDefault(name, player)) return {NameProblem::AnotherPlayersName};
    return {};
}

std::string NameProblemText(const NameCheck& check) {
    switch (check.problem) {
        case NameProblem::None:
            return {};
        case NameProblem::NotUtf8:
            return "is not valid UTF-8";
        case NameProblem::ControlCharacter:
            return "holds a control character";
        case NameProblem::FormatCharacter: {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(check.character));
            return "holds an invisible formatting character (" + std::string(code) + ")";
        }
        case NameProblem::TooLong:
            return "is longer than " + std::to_string(kMostNameCharacters) + " characters";
        case NameProblem::Empty:
            return "is empty";
        case NameProblem::AnotherPlayersName:
            return "is the name the board shows for another player";
    }
    return {};
}

}  // namespace zorblent
