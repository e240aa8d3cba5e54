/*
 * Checks which game language is chosen from the three locale values a Unix environment can hold. A
 * table gives the values in their order of precedence, and the first one that is not empty decides
 * alone, with English when it fits no language of the game or when all are empty. The values are
 * passed as arguments, so the test does not touch the process's own environment.
 */
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "platform/EnvironmentLanguage.h"

namespace zorblent {
namespace {

TEST(EnvironmentLanguageTest, TheFirstSetVariableDecidesAndTheRestIsEnglish) {
    struct Case {
        std::string_view lcAll, lcMessages, lang;
        PlatformLanguage language;
    };
    // For Chinese the region or script decides: CN, SG and Hans give simplified, TW, HK, MO and
    // Hant traditional. The last row shows that an encoding and a modifier after the region do not
    // matter.
    constexpr std::array kCases = {
        Case{"", "", "fr_FR.UTF-8", PlatformLanguage::French},
        Case{"", "ja_JP.UTF-8", "fr_FR.UTF-8", PlatformLanguage::Japanese},
        Case{"de_DE", "ja_JP.UTF-8", "fr_FR.UTF-8", PlatformLanguage::German},
        // A set variable decides even when it names a language the game lacks.
        Case{"nl_NL.UTF-8", "", "fr_FR.UTF-8", PlatformLanguage::English},
        Case{"C", "", "ru_RU.UTF-8", PlatformLanguage::English},
        Case{"", "POSIX", "", PlatformLanguage::English},
        Case{"", "", "C.UTF-8", PlatformLanguage::English},
        Case{"", "", "", PlatformLanguage::English},
        Case{"", "", "zh_CN.UTF-8", PlatformLanguage::ChineseSimplified},
        Case{"", "", "zh_SG", PlatformLanguage::ChineseSimplified},
        Case{"", "", "zh_Hans", PlatformLanguage::ChineseSimplified},
        Case{"", "", "zh_TW.UTF-8", PlatformLanguage::ChineseTraditional},
        Case{"", "", "zh_HK", PlatformLanguage::ChineseTraditional},
        Case{"", "", "zh_MO", PlatformLanguage::ChineseTraditional},
        Case{"", "", "zh_Hant", PlatformLanguage::ChineseTraditional},
        Case{"", "", "pt_BR.UTF-8", PlatformLanguage::Portuguese},
        Case{"", "", "pt_PT", PlatformLanguage::Portuguese},
        Case{"", "", "ko_KR.UTF-8", PlatformLanguage::Korean},
        Case{"", "", "id_ID", PlatformLanguage::Indonesian},
        Case{"", "", "es_MX.UTF-8@euro", PlatformLanguage::Spanish},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(LanguageForEnvironment(c.lcAll, c.lcMessages, c.lang), c.language)
            << c.lcAll << " / " << c.lcMessages << " / " << c.lang;
}

}  // namespace
}  // namespace zorblent
