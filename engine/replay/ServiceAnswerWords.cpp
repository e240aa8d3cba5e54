/*
 * Turns top-scores and user-profiles answers into lines of space-separated words. Both line
 * builders escape ids and names, so the separators cannot occur inside them, and UnescapeWord
 * reverses the escaping of one word.
 */
#include "engine/replay/ServiceAnswerWords.h"

#include "engine/text/HexDigit.h"

namespace zorblent {

std::string_view ScoresStatusWord(ScoresStatus status) {
    switch (status) {
        case ScoresStatus::Success:
            return "ok";
        case ScoresStatus::SuccessCached:
            return "cached";
        case ScoresStatus::Failure:
            break;
    }
    return "fail";
}

std::string EscapeWord(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string word;
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the control test; as
        // unsigned they stay as they are, so UTF-8 names are kept.
        const auto u = static_cast<unsigned char>(c);
        // ':' is 0x3A and becomes "%3A". '%' is escaped too, or a literal "%3A" would decode to
        // ':'.
        if (u <= ' ' || u == 0x7F || c == '%' || c == ':' || c == '=' || c == '#') {
            word += '%';
            word += kHex[u >> 4];
            word += kHex[u & 15];
        } else {
            word += c;
        }
    }
    return word;
}

std::optional<std::string> UnescapeWord(std::string_view word) {
    std::string text;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            text += word[i];
            continue;
        }
        // Both digits must lie inside the word: "%4" has size 2, so i + 2 reaches it and the
        // result is null.
        if (i + 2 >= word.size()) return std::nullopt;
        const int hi = HexDigit(word[i + 1]), lo = HexDigit(word[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        text += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return text;
}

std::string ScoresAnswerWords(int stage, ScoresStatus status, const std::vector<LeaderboardScore>& rows) {
    std::string words = "scores " + std::to_string(stage) + " " + std::string(ScoresStatusWord(status));
    for (const LeaderboardScore& row : rows) words += " " + EscapeWord(row.userId) + ":" + std::to_string(row.value);
    return words;
}

std::string ProfilesAnswerWords(const std::vector<UserProfile>& profiles) {
    std::string words = "profiles";
    for (const UserProfile& p : profiles) words += " " + EscapeWord(p.id) + "=" + EscapeWord(p.displayName);
    return words;
}

}  // namespace zorblent
