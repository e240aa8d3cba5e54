// The translations of the language in force, and the reader of a language file.
//
// The game writes every text in English, and the English text is the key: a lookup returns the
// translation, or the key itself when there is none (no table, no entry, or an empty one), so
// English needs no file and a missing translation never shows as an empty text.
//
// A language file is a small subset of the gettext PO format, read line by line:
//   - lines end only at CR LF (a lone LF or CR is part of the line) and are trimmed;
//   - `msgid "..."` sets the pending key, `msgstr "..."` the pending value, each taking the text
//     between the opening quote and the line's last character;
//   - a line starting with a double quote is appended (without its first and last character) to
//     the pending value if there is one, else to the pending key;
//   - any other line (blank, comment, other keyword) commits a pending pair whose key is not empty;
//   - the only escape is \n, turned into a line feed in keys and values when a pair is committed.
// An entry is stored only when a commit point follows it, so the last entry needs the file's
// final CR LF. The reader never fails on bad input: what it cannot take is listed as problems with
// the line number, and the caller decides how loud to be.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorblent {

struct TextTableParse {
    int stored = 0;                     // pairs added to the table
    std::vector<std::string> problems;  // "line 12: ...", in file order
};

class TextTable {
public:
    // Replaces the whole content with the file's entries. `collectCharacters` also gathers every
    // character of the stored values (line feeds excepted), for the report of glyphs a font lacks.
    TextTableParse Parse(std::string_view file, bool collectCharacters);

    // The stored value; empty when the key is not in the table or its value is empty.
    std::string_view Find(std::string_view key) const;
    std::size_t Size() const { return m_entries.size(); }
    // Each character of the stored values once, in order of first appearance, as UTF-8.
    const std::string& AllCharacters() const { return m_allCharacters; }
    // The English keys' rough word count: pieces between white-space characters, empty ones too.
    int WordCount() const { return m_wordCount; }

    struct Pair {
        std::string_view key, value;
    };
    // Every stored pair, in no particular order.
    std::vector<Pair> Pairs() const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void Commit(std::string key, std::string value, int line, bool collectCharacters, TextTableParse& result);

    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> m_entries;
    std::string m_allCharacters;
    std::vector<char32_t> m_seenCharacters;
    int m_wordCount = 0;
};

}  // namespace zorblent
