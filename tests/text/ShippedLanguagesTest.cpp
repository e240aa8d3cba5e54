// The language files the game ships, read by the game's own reader: every text the game looks up
// is translated, keeps its placeholders and line breaks, and can be drawn by the faces of its
// language without falling back to another font.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/text/FontLibrary.h"
#include "game/text/LanguageTable.h"
#include "game/text/TextTable.h"
#include "platform/Utf8.h"

namespace zorblent {
namespace {

// Binary mode keeps CR LF as it is on disk, which matters because the reader ends lines only at CR
// LF. A file that cannot be opened yields an empty string, not an error; it shows up later as a
// wrong number of entries.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string LanguageFile(std::string_view name) {
    return ReadFile(std::string(ZORBLENT_SOURCE_ASSET_DIR) + "/Languages/" + std::string(name));
}

// Texts a language may write exactly as English does: the stage names everywhere, and in the
// Latin scripts the game's name and the descriptions spelt the same.
std::vector<std::string_view> SameAsEnglish(std::string_view code) {
    // A translation equal to its key is accepted only if listed here, so a code not named below
    // may repeat just the five stage names. The views point at string literals and stay valid
    // after the return.
    std::vector<std::string_view> same = {"8-BIT", "16-BIT", "32-BIT", "64-BIT", "128-BIT"};
    if (code == "fr" || code == "de" || code == "id") same.insert(same.end(), {"ZORBLENT", "NORMAL"});
    if (code == "it") same.push_back("ZORBLENT");
    if (code == "pt" || code == "es") same.insert(same.end(), {"ZORBLENT", "NORMAL", "CIRCULAR"});
    return same;
}

// Counts without overlap, resuming after each hit: in "{0} {0}" the piece "{0}" is found at 0,
// then from 3 on at 4, giving 2. The piece must not be empty, or the search would never move on.
std::size_t Count(std::string_view text, std::string_view piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + piece.size())) ++n;
    return n;
}

class ShippedLanguagesTest : public ::testing::Test {
protected:
    // Runs once before the suite's tests, which share the fonts and the template's keys. Font and
    // template problems are recorded as failures without stopping the setup.
    static void SetUpTestSuite() {
        fonts = new FontLibrary;
        const std::vector<std::string> problems = fonts->LoadFolder(ZORBLENT_FONT_DIR);
        for (const std::string& p : problems) ADD_FAILURE() << p;
        TextTable table;
        const TextTableParse parse = table.Parse(LanguageFile("zorblent.pot"), false);
        EXPECT_TRUE(parse.problems.empty());
        // Each key is copied into its own string because the table is destroyed when this function
        // returns.
        for (const TextTable::Pair& p : table.Pairs()) keys.push_back(std::string(p.key));
    }
    static void TearDownTestSuite() {
        delete fonts;
        fonts = nullptr;
    }
    static FontLibrary* fonts;
    static inline std::vector<std::string> keys;
};

FontLibrary* ShippedLanguagesTest::fonts = nullptr;

TEST_F(ShippedLanguagesTest, TheTemplateHoldsTheTextsTheGameLooksUp) {
    ASSERT_EQ(keys.size(), 79u);  // the game's 71 texts and the web page's own 8 messages
    // Keys are matched byte for byte, so the trailing space of "NEXT COLOR IN " and the line feed
    // inside the touch hint are part of what is looked up.
    for (std::string_view key : {"ZORBLENT", "NEXT COLOR IN ", "REACH {0} SECONDS IN {1} TO UNLOCK",
                                 "TOUCH THE LEFT AND RIGHT SIDES\nOF THE SCREEN TO CHANGE SHAPE", "128-BIT",
                                 "YOUR PROGRESS COULD NOT BE SAVED", "LEADERBOARD", "A GAME BY", "REPLAY",
                                 "THE GAME STOPPED. PLEASE RELOAD THE PAGE.", "PLAY HERE"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
}

TEST_F(ShippedLanguagesTest, EachFileTranslatesEveryTextDrawableInItsFaces) {
    for (const LanguageEntry& language : kLanguages) {
        // An entry without a code has no .po name to build, so it is passed over.
        if (language.code.empty()) continue;
        SCOPED_TRACE(std::string(language.code));
        TextTable table;
        // The true makes the table collect the characters of its values, which the face check
        // below reads.
        const TextTableParse parse = table.Parse(LanguageFile(std::string(language.code) + ".po"), true);
        for (const std::string& p : parse.problems) ADD_FAILURE() << p;
        // Together with the lookup of every key below, equal sizes mean the file holds exactly the
        // template's keys, with no extra ones.
        EXPECT_EQ(table.Size(), keys.size());
        const std::vector<std::string_view> same = SameAsEnglish(language.code);
        for (const std::string& key : keys) {
            const std::string_view value = table.Find(key);
            // Find gives an empty view both for an absent key and for an empty translation, so
            // either fails here. The ASSERT ends the whole test, leaving later languages
            // unchecked.
            ASSERT_FALSE(value.empty()) << "no translation of " << key;
            if (value == key) {
                EXPECT_NE(std::find(same.begin(), same.end(), key), same.end()) << key << " is left in English";
            }
            // Only the counts must agree; a translation may put {1} before {0} to suit its word
            // order.
            for (std::string_view placeholder : {"{0}", "{1}"})
                EXPECT_EQ(Count(value, placeholder), Count(key, placeholder)) << key << ": " << placeholder;
            EXPECT_EQ(Count(value, "\n"), Count(key, "\n")) << "line breaks of " << key;
        }
        // A language with its own Asian font is checked against that face alone; the others must
        // be drawable in both the body and the heading face.
        std::vector<std::string_view> faces = {language.asianFont};
        if (language.asianFont.empty()) faces = {"body", "heading"};
        const std::string& all = table.AllCharacters();
        for (std::string_view name : faces) {
            const FontFace* face = fonts->FindFace(name);
            ASSERT_NE(face, nullptr) << name;
            std::string missing;
            // Decoding advances i, so start to i spans the bytes of one character: a leading É
            // moves i from 0 to 2, and substr(0, 2) adds it whole to the list. Collecting them
            // reports all gaps of a face in one failure.
            for (std::size_t i = 0; i < all.size();) {
                const std::size_t start = i;
                if (!face->HasCharacter(DecodeUtf8(all, i))) missing.append(all.substr(start, i - start));
            }
            EXPECT_EQ(missing, "") << name << " lacks these characters";
        }
    }
}

}  // namespace
}  // namespace zorblent
