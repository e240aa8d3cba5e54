// The languages the game speaks, one row each. Adding a language is a row here and its
// assets/Languages/<file>.po (and `make scene` for its menu button): the platform's numbering, the
// names the game logs, the device locales that choose a language, the file and face the game loads,
// the language menu's handlers and buttons and the language tools' lists are all made from these
// rows (the tools read this file through tools/lang/language_list.py).
//
// ROW(extra, enumerator, number, locale, file, face, handler, own name), `extra` passed through:
//   number    the platform's number, saved as the player's choice, so it never changes
//   locale    the language subtag of a device locale that chooses it ("" for none: traditional
//             Chinese is chosen by the region or script of a Chinese locale, LocaleLanguage.cpp)
//   file      assets/Languages/<file>.po; "" for English, which needs none
//   face      the face of the CJK collection that draws both of its roles; "" for the alphabetic
//             scripts, which draw with the body and heading fonts
//   handler   its button's handler is OnLanguage<handler>Pressed
//   own name  the language's own name, on its button of the language menu
#pragma once

// clang-format off
#define ZORBLENT_LANGUAGES(ROW, extra)                                                                      \
    ROW(extra, English,            10, "en", "",      "",            English,            "ENGLISH")         \
    ROW(extra, French,             14, "fr", "fr",    "",            French,             "FRANÇAIS")        \
    ROW(extra, German,             15, "de", "de",    "",            German,             "DEUTSCH")         \
    ROW(extra, Indonesian,         20, "id", "id",    "",            Indonesian,         "INDONESIA")       \
    ROW(extra, Italian,            21, "it", "it",    "",            Italian,            "ITALIANO")        \
    ROW(extra, Japanese,           22, "ja", "ja",    "asian-ja",    Japanese,           "日本語")          \
    ROW(extra, Korean,             23, "ko", "ko",    "asian-ko",    Korean,             "한국어")          \
    ROW(extra, Portuguese,         28, "pt", "pt",    "",            Portuguese,         "PORTUGUÊS")       \
    ROW(extra, Russian,            30, "ru", "ru",    "",            Russian,            "РУССКИЙ")         \
    ROW(extra, Spanish,            34, "es", "es",    "",            Spanish,            "ESPAÑOL")         \
    ROW(extra, ChineseSimplified,  40, "zh", "zh-cn", "asian-zh-cn", SimplifiedChinese,  "简体中文")        \
    ROW(extra, ChineseTraditional, 41, "",   "zh-tw", "asian-zh-tw", TraditionalChinese, "繁體中文")
// clang-format on
