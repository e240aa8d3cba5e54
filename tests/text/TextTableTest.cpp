// The language file reader by its line rules, and the text manager's loads.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/text/TextManager.h"
#include "game/text/TextTable.h"

namespace zorblent {
namespace {

constexpr std::string_view kHeader =
    "msgid \"\"\r\n"
    "msgstr \"\"\r\n"
    "\"Language: fr\\n\"\r\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\r\n"
    "\r\n";

struct Lookup {
    std::string_view key;
    std::string_view expected;  // what GetText returns
};

// The file is the complete input, with or without the header. The stored count tells apart what a
// lookup cannot: an entry with an empty value and an absent one both give back the key.
struct Case {
    std::string_view name;
    std::string file;
    std::vector<Lookup> lookups;
    std::size_t stored;
};

std::string WithHeader(std::string_view body) {
    return std::string(kHeader) + std::string(body);
}

// The cases fix when an entry is kept: its lines must end in CR LF, and a blank line or the end of
// the file must follow before another key line begins. With "HOLD!" and "LOCKED" back to back, the
// second key takes over and "TENEZ !" is lost, hence one stored entry. Without the final CR LF the
// last entry is lost too.
TEST(TextTableTest, ReadsByTheLineRules) {
    // Continuation lines extend whichever part is pending. While the header's value is still open,
    // "MORE" under a key line joins that value and the key stays "HOLD!"; after the header's blank
    // line, the same kind of line extends the key. In the short-line case a lone quote counts as
    // an empty value, so "A" is stored with nothing in it and, with "B", makes two.
    const std::vector<Case> cases = {
        {"one entry", WithHeader("msgid \"HOLD!\"\r\nmsgstr \"TENEZ !\"\r\n"), {{"HOLD!", "TENEZ !"}}, 1},
        {"lone LF ends no line: one line, nothing stored",
         "msgid \"\"\nmsgstr \"\"\n\nmsgid \"HOLD!\"\nmsgstr \"TENEZ !\"\n\n",
         {{"HOLD!", "HOLD!"}},
         0},
        {"the header is never stored", WithHeader("msgid \"HOLD!\"\r\nmsgstr \"TENEZ !\"\r\n"), {{"", ""}}, 1},
        {"no final CR LF: the last entry is not stored",
         WithHeader("msgid \"HOLD!\"\r\nmsgstr \"TENEZ !\"\r\n\r\nmsgid \"LOCKED\"\r\nmsgstr \"VERROUILLÉ\""),
         {{"HOLD!", "TENEZ !"}, {"LOCKED", "LOCKED"}},
         1},
        {"two entries without a separating line: the second, under its key",
         WithHeader("msgid \"HOLD!\"\r\nmsgstr \"TENEZ !\"\r\nmsgid \"LOCKED\"\r\nmsgstr \"VERROUILLÉ\"\r\n"),
         {{"HOLD!", "HOLD!"}, {"LOCKED", "VERROUILLÉ"}},
         1},
        {"\\n in keys and values is a line feed",
         WithHeader("msgid \"TOUCH THE LEFT\\nSIDE\"\r\nmsgstr \"TOUCHEZ LA GAUCHE\\nDE L'ÉCRAN\"\r\n"),
         {{"TOUCH THE LEFT\nSIDE", "TOUCHEZ LA GAUCHE\nDE L'ÉCRAN"},
          {"TOUCH THE LEFT\\nSIDE", "TOUCH THE LEFT\\nSIDE"}},
         1},
        {"no other escape is read",
         WithHeader("msgid \"A\"\r\nmsgstr \"B\\\"C\\\\D\\tE\"\r\n"),
         {{"A", "B\\\"C\\\\D\\tE"}},
         1},
        {"an empty msgstr is stored and looks up as the key",
         WithHeader("msgid \"HOLD!\"\r\nmsgstr \"\"\r\n"),
         {{"HOLD!", "HOLD!"}},
         1},
        {"a continuation under a key line while the header's value is pending goes to that value",
         "msgid \"\"\r\nmsgstr \"Language: fr\\n\"\r\nmsgid \"HOLD!\"\r\n\"MORE\"\r\nmsgstr \"TENEZ !\"\r\n\r\n",
         {{"HOLD!", "TENEZ !"}, {"HOLD!MORE", "HOLD!MORE"}},
         1},
        {"after the header's blank line a continuation extends the key (a PO tool's long msgid)",
         WithHeader("msgid \"\"\r\n\"TOUCH THE LEFT\\n\"\r\n\"SIDE\"\r\nmsgstr \"\"\r\n\"GAUCHE\\n\"\r\n\"ÉCRAN\"\r\n"),
         {{"TOUCH THE LEFT\nSIDE", "GAUCHE\nÉCRAN"}},
         1},
        {"the header's value never leaks into an entry without msgstr",
         WithHeader("msgid \"HOLD!\"\r\n\r\nmsgid \"LOCKED\"\r\nmsgstr \"VERROUILLÉ\"\r\n"),
         {{"HOLD!", "HOLD!"}, {"LOCKED", "VERROUILLÉ"}},
         1},
        {"indentation, trailing blanks and comments do not matter",
         WithHeader("# translator's note\r\n   msgid \"HOLD!\"  \t\r\n\tmsgstr \"TENEZ !\" \r\n#, fuzzy\r\n"),
         {{"HOLD!", "TENEZ !"}},
         1},
        {"a repeated key keeps its first value",
         WithHeader("msgid \"HOLD!\"\r\nmsgstr \"TENEZ !\"\r\n\r\nmsgid \"HOLD!\"\r\nmsgstr \"ATTENDEZ !\"\r\n"),
         {{"HOLD!", "TENEZ !"}},
         1},
        {"short lines are taken as empty, never read outside the line",
         WithHeader("msgid \"\r\nmsgstr \"\r\n\r\n\"\r\nmsgid \"A\"\r\nmsgstr \"\r\n\r\nmsgid \"B\"\r\nmsgstr "
                    "\"X\"\r\n\"\r\n\r\n"),
         {{"A", "A"}, {"B", "X"}},
         2},
        {"an empty file", "", {{"HOLD!", "HOLD!"}}, 0},
    };
    for (const Case& c : cases) {
        // Names the failing case in the output, since all cases share the same few expectations.
        SCOPED_TRACE(c.name);
        TextTable table;
        const TextTableParse parse = table.Parse(c.file, true);
        // The parse's own count and the table's size are checked separately, so a repeated key
        // counted twice would be noticed even though the table holds it once.
        EXPECT_EQ(parse.stored, static_cast<int>(c.stored));
        EXPECT_EQ(table.Size(), c.stored);
        for (const Lookup& l : c.lookups) {
            const std::string_view found = table.Find(l.key);
            // Applies the fallback here, because Find itself returns an empty view when there is
            // no translation. For "LOCKED" in an unfinished file, Find gives nothing and the key
            // "LOCKED" is compared.
            EXPECT_EQ(found.empty() ? l.key : found, l.expected) << "key " << l.key;
        }
    }
}

// Matches a part of a message, so the tests below fix the line number and the key phrase but leave
// the rest of the wording free.
bool HasProblemWith(const TextTableParse& parse, std::string_view words) {
    for (const std::string& p : parse.problems)
        if (p.find(words) != std::string::npos) return true;
    return false;
}

TEST(TextTableTest, WhatItCannotTakeIsListedWithTheLine) {
    // One table serves all the parses, and each must start from an empty one: the last file holds
    // "A" again, and would be reported as a repeat if earlier entries survived.
    TextTable table;
    EXPECT_TRUE(HasProblemWith(table.Parse("msgid \"A\"\nmsgstr \"B\"\n\n", false), "lone line feed"));
    const TextTableParse unended = table.Parse(WithHeader("msgid \"A\"\r\nmsgstr \"B\""), false);
    EXPECT_TRUE(HasProblemWith(unended, "line 7: the file ends right after an entry"));
    const TextTableParse repeated =
        table.Parse(WithHeader("msgid \"A\"\r\nmsgstr \"B\"\r\n\r\nmsgid \"A\"\r\nmsgstr \"C\"\r\n"), false);
    EXPECT_TRUE(HasProblemWith(repeated, "line 9: \"A\" repeats"));
    EXPECT_TRUE(HasProblemWith(table.Parse("msgid \"\r\n", false), "line 1: the line ends before its closing"));
    EXPECT_TRUE(table.Parse(WithHeader("msgid \"A\"\r\nmsgstr \"B\"\r\n"), false).problems.empty());
}

TEST(TextTableTest, CollectsTheValuesCharactersOnceAndCountsTheKeysWords) {
    TextTable table;
    table.Parse(WithHeader("msgid \"A  B\"\r\nmsgstr \"ÉTÉ\\nÉ\"\r\n\r\nmsgid \"C\"\r\nmsgstr \"日本\"\r\n"), true);
    const std::string& all = table.AllCharacters();
    // Sizes are in UTF-8 bytes: 2 for É, 1 for T and 3 each for 日 and 本, so 9. An equal size with
    // each character present proves that none is repeated, without fixing their order.
    EXPECT_EQ(all.size(), std::string("ÉT日本").size());
    for (std::string_view c : {"É", "T", "日", "本"}) EXPECT_NE(all.find(c), std::string::npos) << c;
    EXPECT_EQ(all.find('\n'), std::string::npos);
    EXPECT_EQ(table.WordCount(), 4);  // "A", "", "B" and "C"
    // With false the list is not only left uncollected but emptied, so no characters of the
    // previous file remain.
    table.Parse(WithHeader("msgid \"A\"\r\nmsgstr \"B\"\r\n"), false);
    EXPECT_TRUE(table.AllCharacters().empty());
}

// Serves language files from memory, by the same names the text manager asks for. A name not in
// the map returns nullopt, which is how a missing file is played.
class MapTextResources : public TextResources {
public:
    std::optional<std::string> Load(std::string_view name) const override {
        const auto it = files.find(std::string(name));
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    PlatformLanguage SystemLanguage() const override { return PlatformLanguage::English; }
    std::map<std::string, std::string> files;
};

// The steps form one sequence on a single manager: each expectation depends on the table the
// previous load left, so they cannot be reordered.
TEST(TextManagerTest, LoadsReplaceMissingFilesKeepAndTheDefaultRemovesTheTable) {
    MapTextResources resources;
    resources.files["Languages/fr.po"] = WithHeader("msgid \"HOLD!\"\r\nmsgstr \"TENEZ !\"\r\n");
    resources.files["Languages/de.po"] = WithHeader("msgid \"LOCKED\"\r\nmsgstr \"GESPERRT\"\r\n");
    TextManager texts;
    EXPECT_EQ(texts.GetText("HOLD!"), "HOLD!");  // before any load: English

    const LanguageLoad fr = texts.LoadLanguage("fr", resources, false);
    EXPECT_TRUE(fr.found);
    EXPECT_EQ(fr.resource, "Languages/fr.po");
    EXPECT_EQ(texts.GetText("HOLD!"), "TENEZ !");

    // The result names the resource that was tried even when nothing was found.
    const LanguageLoad missing = texts.LoadLanguage("nl", resources, false);
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.resource, "Languages/nl.po");
    EXPECT_EQ(texts.GetText("HOLD!"), "TENEZ !");  // the French table stays

    // The German file has no "HOLD!", so getting the key back shows that the French entry is gone
    // and the tables were not merged.
    texts.LoadLanguage("de", resources, false);
    EXPECT_EQ(texts.GetText("HOLD!"), "HOLD!");  // the whole content is replaced
    EXPECT_EQ(texts.GetText("LOCKED"), "GESPERRT");

    texts.LoadDefaultLanguage();
    EXPECT_FALSE(texts.HasTable());
    EXPECT_EQ(texts.GetText("LOCKED"), "LOCKED");
    // An empty key gives an empty text with no table loaded.
    EXPECT_EQ(texts.GetText(""), "");
}

}  // namespace
}  // namespace zorblent
