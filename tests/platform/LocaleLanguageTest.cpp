/*
 * Checks how one locale name maps to a game language, and how a list of preferred locales is
 * narrowed to one. The single lookup answers Unknown for a language the game lacks, while the list
 * lookup moves on to the next entry and ends at English.
 */
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "platform/LocaleLanguage.h"

namespace zorblent {
namespace {

TEST(LocaleLanguageTest, MapsTheLocalesSystemsAndBrowsersWrite) {
    struct Case {
        std::string_view locale;
        PlatformLanguage language;
    };
    // Case and the separator do not matter, and a script outranks a region: "zh-Hans-HK" is
    // simplified although "zh_HK" is traditional. "english" shows that starting with "en" is not
    // enough.
    constexpr std::array kCases = {
        Case{"en", PlatformLanguage::English},
        Case{"en-GB", PlatformLanguage::English},
        Case{"de_DE.UTF-8", PlatformLanguage::German},
        Case{"PT-br", PlatformLanguage::Portuguese},
        Case{"ja-JP", PlatformLanguage::Japanese},
        Case{"zh", PlatformLanguage::ChineseSimplified},
        Case{"zh-CN", PlatformLanguage::ChineseSimplified},
        Case{"zh-Hans-HK", PlatformLanguage::ChineseSimplified},
        Case{"zh-TW", PlatformLanguage::ChineseTraditional},
        Case{"zh_HK", PlatformLanguage::ChineseTraditional},
        Case{"zh-Hant", PlatformLanguage::ChineseTraditional},
        Case{"nl-NL", PlatformLanguage::Unknown},
        Case{"", PlatformLanguage::Unknown},
        Case{"english", PlatformLanguage::Unknown},
    };
    for (const Case& c : kCases) EXPECT_EQ(LanguageForLocale(c.locale), c.language) << c.locale;
}

TEST(LocaleLanguageTest, TakesTheFirstPreferredLanguageTheGameHasAndElseEnglish) {
    // Dutch is passed over, then "fr-BE" matches by its language before "de" is reached.
    constexpr std::array<std::string_view, 3> kDutchThenFrench = {"nl-NL", "fr-BE", "de"};
    EXPECT_EQ(LanguageForLocales(kDutchThenFrench), PlatformLanguage::French);
    constexpr std::array<std::string_view, 2> kNone = {"nl", "sv-SE"};
    EXPECT_EQ(LanguageForLocales(kNone), PlatformLanguage::English);
    EXPECT_EQ(LanguageForLocales({}), PlatformLanguage::English);
}

}  // namespace
}  // namespace zorblent
