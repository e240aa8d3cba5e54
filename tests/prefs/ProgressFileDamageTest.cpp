// How a damaged progress file reads: each bad line is named and its key read as absent (so its
// default is used), the good ones are kept, and the report stays short however large the file.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/prefs/FilePreferences.h"
#include "game/progress/PreferenceKeys.h"
#include "game/progress/SavedValueRules.h"

namespace zorblent {
namespace {

// Feeds small progress texts through the parser with the game's own range rules and checks two
// results together: the list of problems and the values that were stored. The helper fixes the
// file name and the rule function, so each message starts with the same name and a test differs
// only in its text. The tests go from single bad values, through the catalogue's rules and values
// that must be kept, to repeated keys, a byte order mark and a very large file.
std::vector<std::string> ParseWithRules(std::string_view text, MemoryPreferences& into) {
    return FilePreferences::Parse(text, "progress.txt", into, &SavedValueProblem);
}

TEST(ProgressFileDamage, ValuesOutsideTheirRangeOrTypeAreDamage) {
    struct Case {
        const char* line;
        const char* problem;
    };
    const Case cases[] = {
        {"float BestTime0 = nan", "expected a finite number"},
        {"float BestTime1 = inf", "expected a finite number"},
        {"float Mystery = -inf", "expected a finite number"},
        {"float BestTime2 = -5", "BestTime2: expected a time of at least 0 seconds; the default is used"},
        {"int Attempts0 = -7", "Attempts0: expected a count of at least 0"},
        {"int Coins = -2147483648", "Coins: expected a count of at least 0"},
        {"int TipCounter = -1", "TipCounter: expected a count of at least 0"},
        {"float Coins = 900", "Coins: expected an int"},
        {"int BestTime3 = 60", "BestTime3: expected a float"},
        {"int ReviewStatus = 9", "ReviewStatus: expected a review answer from 0 to 3"},
        {"int Language = 99", "Language: expected a language number"},
        {"int MusicVolume = 11", "MusicVolume: expected a volume from 0 to 10 steps"},
        {"int EffectsVolume = -1", "EffectsVolume: expected a volume from 0 to 10 steps"},
        {"int FewerFlashes = 2", "FewerFlashes: expected a switch, 0 or 1"},
        {"int AnalyticsOff = -1", "AnalyticsOff: expected a switch, 0 or 1"},
        {"int AudioOffset = 900", "AudioOffset: expected an offset from -500 to 500 ms"},
    };
    for (const Case& c : cases) {
        MemoryPreferences values;
        const auto problems = ParseWithRules(std::string("# header\n") + c.line + "\n", values);
        // Stops the test here unless there is exactly one problem, because the next checks read
        // element 0.
        ASSERT_EQ(problems.size(), 1u) << c.line;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(problems[0].rfind("progress.txt:2: ", 0), 0u) << problems[0];
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        EXPECT_TRUE(values.Values().empty()) << c.line << " is read as absent";
    }
}

// A key added to the catalogue without its range rule would take any value a damaged file holds:
// every key must have one, and one that fits its type.
TEST(ProgressFileDamage, EveryKeyOfTheCatalogueHasARangeRuleOfItsType) {
    for (const SavedKey& key : kSavedKeys) {
        const std::optional<SavedRange> range = SavedRangeOf(key.name);
        ASSERT_TRUE(range.has_value()) << key.name << " has no rule in game/progress/SavedValueRules.cpp";
        // Time pairs with Float, Unread with Nothing, and any other range with Int. A new range
        // whose values are not ints needs a branch of its own here, or its keys fail this check.
        const SavedType fitting = *range == SavedRange::Time     ? SavedType::Float
                                  : *range == SavedRange::Unread ? SavedType::Nothing
                                                                 : SavedType::Int;
        EXPECT_EQ(key.type, fitting) << key.name;
    }
    // Without this, a lookup that answered for any name would pass the loop above.
    EXPECT_FALSE(SavedRangeOf("NoSuchKey").has_value());
}

TEST(ProgressFileDamage, ValuesWithinTheirRangeAreKept) {
    MemoryPreferences values;
    // Several values sit right on a limit: the largest int for coins, 0 for a time, 3 for the
    // review answer. The last line holds a negative time, which is refused for BestTime2 above but
    // kept for BestTime9.
    const auto problems = ParseWithRules(
        "int Coins = 2147483647\nfloat BestTime4 = 0\nint Color71 = 7\nint ReviewStatus = 3\nint Language = 42\n"
        "int SomethingNewer = -1\nfloat BestTime9 = -1\n",
        values);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(values.GetInt("Coins"), std::numeric_limits<int>::max());
    EXPECT_EQ(values.GetInt("Color71"), 7) << "for a flag only zero versus non-zero matters";
    EXPECT_EQ(values.GetInt("SomethingNewer"), -1) << "a key this version does not know is kept as it is";
    EXPECT_EQ(values.GetFloat("BestTime9"), -1.0f) << "not a stage of this game";
}

TEST(ProgressFileDamage, ARepeatedKeyIsDamageAndTheFirstIsKept) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // A repeat is recognised by name, whatever its type. When the types differ the message names
    // the earlier one; when they match it says that the first is kept.
    const Case cases[] = {
        {"int Coins = 900\nfloat Coins = 900\n", "progress.txt:2: Coins was already given on line 1 as an int"},
        {"float Mystery = 1\nint Mystery = 2\n", "progress.txt:2: Mystery was already given on line 1 as a float"},
        {"int Coins = 900\nint Coins = 5\n", "progress.txt:2: Coins was already given on line 1; the first is kept"},
    };
    for (const Case& c : cases) {
        MemoryPreferences values;
        const auto problems = ParseWithRules(c.text, values);
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
    }
    MemoryPreferences values;
    ParseWithRules("int Coins = 900\nfloat Coins = 900\n", values);
    EXPECT_EQ(values.GetInt("Coins"), 900);
}

TEST(ProgressFileDamage, AByteOrderMarkIsNoDamage) {
    MemoryPreferences values;
    const auto problems = ParseWithRules("\xEF\xBB\xBF# Zorblent saved progress, format 1\nint Coins = 3\n", values);
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(values.GetInt("Coins"), 3);
}

TEST(ProgressFileDamage, AHugeDamagedFileGetsAShortReport) {
    std::string text = "int Coins = 12\n";
    // At 8 bytes a line this makes about 2.7 MB of bad lines.
    constexpr std::size_t kBadLines = 332000;
    for (std::size_t i = 0; i < kBadLines; ++i) text += "garbage\n";
    MemoryPreferences values;
    const auto problems = ParseWithRules(text, values);
    // One entry for each problem up to the cap, plus a closing entry that counts the rest. With a
    // cap of 10, for example, that entry would say 331990.
    ASSERT_EQ(problems.size(), FilePreferences::kMaxReportedProblems + 1);
    EXPECT_EQ(
        problems.back(),
        "progress.txt: and " + std::to_string(kBadLines - FilePreferences::kMaxReportedProblems) + " more problems");
    // Reaching the cap must not cost the good value read before the damage.
    EXPECT_EQ(values.GetInt("Coins"), 12);
}

}  // namespace
}  // namespace zorblent
