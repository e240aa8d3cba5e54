/*
 * Cuts a language file at CR LF and carries at most one pending key and value from line to line. A
 * line that continues neither hands a finished pair to Commit, which converts escapes, refuses
 * repeated keys and stores the rest. Lookups read the resulting map and hand out views into its
 * strings, valid until the next Parse.
 */
#include "game/text/TextTable.h"

#include <algorithm>
#include <optional>

#include "platform/Utf8.h"

namespace zorblent {

namespace {

constexpr std::string_view kKeyPrefix = "msgid \"";
constexpr std::string_view kValuePrefix = "msgstr \"";
constexpr std::string_view kLineEnd = "\r\n";

// Compares with ASCII characters directly, so no locale matters and the bytes of a multi-byte
// UTF-8 character never match.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string LineProblem(int line, std::string_view what) {
    return "line " + std::to_string(line) + ": " + std::string(what);
}

// The text after an opening of `open` characters, without the line's last character (normally
// the closing quote). A line too short to hold that last character after its opening gives "".
std::string_view Inner(std::string_view line, std::size_t open, int lineNumber, TextTableParse& result) {
    if (line.size() <= open) {
        result.problems.push_back(LineProblem(lineNumber, "the line ends before its closing double quote"));
        return {};
    }
    if (line.back() != '"')
        result.problems.push_back(LineProblem(lineNumber, "the line does not end with a double quote"));
    return line.substr(open, line.size() - open - 1);
}

// Works in place: two characters become one, so out never passes i and nothing unread is
// overwritten. Other backslash sequences stay as they are.
void ReplaceLineFeedEscapes(std::string& s) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            s[out++] = '\n';
            ++i;
        } else {
            s[out++] = s[i];
        }
    }
    s.resize(out);
}

// Counts blanks plus one, so two words with two spaces between them give 3.
int Pieces(std::string_view key) {
    return 1 + static_cast<int>(std::count_if(key.begin(), key.end(), IsBlank));
}

}  // namespace

TextTableParse TextTable::Parse(std::string_view file, bool collectCharacters) {
    TextTableParse result;
    m_entries.clear();
    m_allCharacters.clear();
    m_seenCharacters.clear();
    m_wordCount = 0;
    if (file.find('\n') != std::string_view::npos && file.find(kLineEnd) == std::string_view::npos)
        result.problems.emplace_back("the lines end in a lone line feed, not CR LF: the file reads as one line");

    std::optional<std::string> key, value;
    int lineNumber = 0, keyLine = 0;
    // The bound includes the file's size: after a final CR LF start equals it, and the extra empty
    // line read there commits the last entry.
    for (std::size_t start = 0; start <= file.size();) {
        const std::size_t end = std::min(file.find(kLineEnd, start), file.size());
        const std::string_view line = Trim(file.substr(start, end - start));
        start = end + kLineEnd.size();
        ++lineNumber;
        if (line.starts_with(kKeyPrefix)) {
            // Overwrites a pending key without committing it, so two entries need a line of
            // another kind between them.
            key = std::string(Inner(line, kKeyPrefix.size(), lineNumber, result));
            keyLine = lineNumber;
        } else if (line.starts_with(kValuePrefix)) {
            value = std::string(Inner(line, kValuePrefix.size(), lineNumber, result));
        } else if (line.starts_with('"')) {
            const std::string_view piece = Inner(line, 1, lineNumber, result);
            if (value) {
                value->append(piece);
            } else {
                if (!key) key.emplace();
                key->append(piece);
            }
        } else if (key && !key->empty() && value) {
            Commit(std::move(*key), std::move(*value), keyLine, collectCharacters, result);
            // Moving out of an optional's string leaves the optional engaged, so without the
            // resets a later quoted line would be appended to the old value.
            key.reset(), value.reset();
        } else if (value) {
            // A value whose key is empty (the header entry) or absent ends here and is dropped:
            // left pending, it would become the value of a later key that has no msgstr of its own.
            key.reset(), value.reset();
        }
    }
    if (key && !key->empty() && value)
        result.problems.push_back(LineProblem(lineNumber,
                                              "the file ends right after an entry, without CR LF; "
                                              "that entry is not read"));
    if (collectCharacters) {
        for (char32_t c : m_seenCharacters) AppendUtf8(m_allCharacters, c);
    }
    return result;
}

void TextTable::Commit(std::string key, std::string value, int line, bool collectCharacters, TextTableParse& result) {
    // Converted before the repeat check, so keys are compared and stored with real line feeds.
    ReplaceLineFeedEscapes(key);
    ReplaceLineFeedEscapes(value);
    if (m_entries.contains(key)) {
        // The first value is kept, as the checker of the language files does, which reports the repeat.
        result.problems.push_back(LineProblem(line, "\"" + key + "\" repeats an earlier key; the first value is kept"));
        // Leaves before anything is counted, so the word count, the characters and the stored
        // total cover stored pairs only.
        return;
    }
    if (collectCharacters) {
        m_wordCount += Pieces(key);
        for (std::size_t i = 0; i < value.size();) {
            const char32_t c = DecodeUtf8(value, i);
            if (c != U'\n' && std::find(m_seenCharacters.begin(), m_seenCharacters.end(), c) == m_seenCharacters.end())
                m_seenCharacters.push_back(c);
        }
    }
    m_entries.emplace(std::move(key), std::move(value));
    ++result.stored;
}

std::string_view TextTable::Find(std::string_view key) const {
    const auto it = m_entries.find(key);
    return it == m_entries.end() ? std::string_view() : std::string_view(it->second);
}

std::vector<TextTable::Pair> TextTable::Pairs() const {
    std::vector<Pair> pairs;
    pairs.reserve(m_entries.size());
    // Binds by reference because each Pair holds views, which would dangle if k and v were the
    // loop's own copies.
    for (const auto& [k, v] : m_entries) pairs.push_back({k, v});
    return pairs;
}

}  // namespace zorblent
