// The language in force: chosen at start or from the language menu, loaded behind the splash
// screen, and applied to the fonts and to the texts that no screen sets on entry.
#include <array>

#include "game/Game.h"
#include "game/progress/PreferenceKeys.h"
#include "game/text/LanguageTable.h"
#include "platform/Utf8.h"

namespace zorblent {

namespace {

// One text that is set whenever a language is loaded. The member pointer names a field of Game
// without needing an instance, so the table can be constexpr and LoadLanguage binds it to the
// running game with this->*. The key is the English wording that GetText looks up, and fitted asks
// for ApplyTextBestFit after the words are in place.
struct LoadedText {
    Element* Game::*text;
    std::string_view key;
    bool fitted;
};

// Each entry here also stands in one of the two font tables below. A new row needs its place there
// too, or its words would change with the language while its font did not. A key is the whole
// English text, line breaks included, so rewording one here means changing the key that the
// language files are searched by.
constexpr std::array kTextsSetAtLoad = {
    LoadedText{&Game::welcomeTitleTextTranslatedText, "ZORBLENT", true},
    LoadedText{&Game::stageSelectTitleText, "STAGE SELECT", false},
    LoadedText{&Game::colorsShopTitleText, "COLOR SCHEMES", false},
    LoadedText{&Game::colorsShopOwnedLabel, "OWNED", false},
    LoadedText{&Game::colorsShopNumberLabel, "SCHEME", false},
    LoadedText{&Game::reviewPromptText, "IF YOU'RE HAVING FUN, WOULD YOU MIND\nLEAVING A POSITIVE REVIEW? THANK YOU!",
               true},
    LoadedText{&Game::congratulationsTitleText, "CONGRATULATIONS!", false},
    LoadedText{&Game::congratulationsDescriptionText,
               "YOU HAVE DEFEATED ZORBLENT!\nIMPRESSIVE REFLEXES. THANKS FOR PLAYING.", true},
    LoadedText{&Game::tutorialText, "TOUCH THE LEFT AND RIGHT SIDES\nOF THE SCREEN TO CHANGE SHAPE", true},
    LoadedText{&Game::playingHoldTipText, "HOLD!", false},
    LoadedText{&Game::gameOverNewColorAvailableText, "NEW COLOR AVAILABLE!", true},
    LoadedText{&Game::creditsGameByLabel, "A GAME BY", false},
    LoadedText{&Game::creditsGameByText, "THE ZORBLENT TEAM", false},
    LoadedText{&Game::creditsMusicLabel, "MUSIC AND SOUND", false},
    LoadedText{&Game::creditsMusic, "SYNTHESISED IN CODE", false},
    LoadedText{&Game::creditsWebsiteText, "WEBSITE", false},
    LoadedText{&Game::creditsResetText, "RESET PROGRESS", false},
    LoadedText{&Game::resetPromptText, "RESET ALL PROGRESS?", false},
    LoadedText{&Game::resetPromptDetail, "COINS, COLORS, BEST TIMES AND\nUNLOCKED STAGES WILL BE ERASED.", false},
    LoadedText{&Game::resetCancelText, "CANCEL", false},
    LoadedText{&Game::resetConfirmText, "RESET", false},
    LoadedText{&Game::optionsTitle, "OPTIONS", false},
    LoadedText{&Game::optionsMusicLabel, "MUSIC", false},
    LoadedText{&Game::optionsEffectsLabel, "SOUND EFFECTS", false},
    LoadedText{&Game::optionsCalmLabel, "FEWER FLASHES", false},
    LoadedText{&Game::optionsAnalyticsLabel, "SEND PLAY STATISTICS", false},
    LoadedText{&Game::optionsFullScreenLabel, "FULL SCREEN", false},
    LoadedText{&Game::flashWarningText, "THIS GAME HAS FLASHING LIGHTS\nAND A SPINNING, SHAKING VIEW.", true},
    LoadedText{&Game::flashWarningCalmLabel, "FEWER FLASHES", false},
    LoadedText{&Game::playingPausedLeaveConfirmText, "PRESS AGAIN TO LEAVE", false},
    LoadedText{&Game::optionsOffsetLabel, "AUDIO OFFSET", false},
    LoadedText{&Game::optionsCalibrateText, "TAP ALONG WITH THE BEAT", false},
    LoadedText{&Game::calibrationTitle, "AUDIO OFFSET", false},
    LoadedText{&Game::calibrationText, "TAP ALONG WITH THE BEAT", false},
    LoadedText{&Game::optionsKeysText, "KEYS", false},
    LoadedText{&Game::keysTitle, "KEYS", false},
    LoadedText{&Game::keysLeftLabel, "LEFT", false},
    LoadedText{&Game::keysRightLabel, "RIGHT", false},
    LoadedText{&Game::keysConfirmLabel, "CONFIRM", false},
    LoadedText{&Game::keysBackLabel, "BACK", false},
    LoadedText{&Game::keysPrompt, "PRESS A KEY", false},
};

// Texts whose font follows the language, in the body and the heading role.
constexpr std::array kBodyTexts = {
    &Game::welcomeTitleTextTranslatedText,
    &Game::gameOverNewColorAvailableText,
    &Game::playingHoldTipText,
    &Game::tutorialText,
    &Game::congratulationsDescriptionText,
    &Game::reviewPromptText,
    &Game::stageSelectDifficultyDescriptionText,
    &Game::stageSelectDifficultyTextText,
    &Game::stageSelectLockedText,
    &Game::playingNewUnlockText,
    &Game::gameOverNextColorText,
    &Game::gameOverText,
    &Game::tipPromptText,
    &Game::creditsGameByLabel,
    &Game::creditsGameByText,
    &Game::creditsMusicLabel,
    &Game::creditsMusic,
    &Game::creditsWebsiteText,
    &Game::creditsResetText,
    &Game::resetPromptDetail,
    &Game::resetCancelText,
    &Game::resetConfirmText,
    &Game::optionsMusicLabel,
    &Game::optionsEffectsLabel,
    &Game::optionsCalmLabel,
    &Game::optionsAnalyticsLabel,
    &Game::optionsFullScreenLabel,
    &Game::flashWarningText,
    &Game::flashWarningCalmLabel,
    &Game::playingPausedLeaveConfirmText,
    &Game::optionsOffsetLabel,
    &Game::optionsCalibrateText,
    &Game::calibrationText,
    &Game::colorsShopOwnedLabel,
    &Game::colorsShopNumberLabel,
    &Game::optionsKeysText,
    &Game::keysLeftLabel,
    &Game::keysRightLabel,
    &Game::keysConfirmLabel,
    &Game::keysBackLabel,
    &Game::keysPrompt,
};
// Some of these, such as saveNotice, gameOverTitleText and the key values, have no row in
// kTextsSetAtLoad: only their font is set at load. The words of servicesAwayNotice, for one, are
// looked up when the notice is about to appear.
constexpr std::array kHeadingTexts = {
    &Game::congratulationsTitleText, &Game::colorsShopTitleText, &Game::stageSelectTitleText,
    &Game::gameOverTitleText,        &Game::saveNotice,          &Game::servicesAwayNotice,
    &Game::resetPromptText,          &Game::watchingTitleText,   &Game::optionsTitle,
    &Game::calibrationTitle,         &Game::keysTitle,           &Game::keysLeftValue,
    &Game::keysRightValue,           &Game::keysConfirmValue,    &Game::keysBackValue,
};

// An element that is null or carries no text is passed over, so the font tables can be walked
// without checking each entry first.
void SetFont(Element* element, std::string_view font) {
    if (element != nullptr && element->text) element->text->font.assign(font);
}

}  // namespace

std::string_view Game::GetText(std::string_view key) const {
    return m_textManager.GetText(key);
}

// Reads the file of the language. A file that is missing or yields no entry puts the English texts
// in force, with English fonts to match: a table kept from the language before, or CJK fonts over
// another script's words, would show texts the player did not choose or glyphs the font lacks.
bool Game::LoadLanguageFile(const LanguageEntry& entry) {
    // English has an empty code, so it counts as a successful load and not as a fallback.
    if (entry.code.empty()) {
        m_textManager.LoadDefaultLanguage();
        Log("[TextManager] loading default language.");
        return true;
    }
    const LanguageLoad load = m_textManager.LoadLanguage(entry.code, m_platform.textResources, kDevelopmentBuild);
    if (!load.found) {
        m_platform.app.Log("[TextManager] " + load.resource + " file not found; the texts stay in English.");
        return false;
    }
    Log("[TextManager] loading: " + load.resource);
    // Problems in single entries are logged but do not fail the load: a file with two bad entries
    // and fifty stored ones still comes into force.
    for (const std::string& problem : load.parse.problems)
        m_platform.app.Log("[TextManager] " + load.resource + " " + problem);
    // A file that was found but stored nothing counts as a failure, just like a missing one. The
    // false makes LoadLanguage put the English table and fonts in force together.
    if (load.parse.stored == 0) {
        m_platform.app.Log("[TextManager] " + load.resource +
                           " holds no text the game can read; the texts stay in English.");
        return false;
    }
    return true;
}

// Development builds name every character of the loaded texts that the CJK face cannot draw.
void Game::ReportMissingAsianCharacters() {
    const Font* font = m_platform.fonts.Find(asianFont);
    if (font == nullptr) return;
    const std::string_view all = m_textManager.GetAllCharactersForLanguage();
    std::string missing;
    for (std::size_t i = 0; i < all.size();) {
        // DecodeUtf8 moves i past the character it reads, which is also what advances the loop.
        // The start is kept so that the character's own bytes can be copied: a three-byte
        // character at 6 leaves i at 9, and substr(6, 3) is appended.
        const std::size_t start = i;
        if (!font->HasCharacter(DecodeUtf8(all, i))) missing.append(all.substr(start, i - start));
    }
    if (!missing.empty()) Log("Asian font is missing characters: '" + missing + "'");
}

// A CJK face replaces both roles, so body and heading texts then share one font. The answer
// depends on asianFont, which has to be set for the new language before this is called.
std::string_view Game::FontFor(std::string_view role) const {
    return asianFont.empty() ? role : asianFont;
}

// Works in a fixed order: find the table row for m_language, load its texts, take over its font,
// save the choice, then set fonts and words on the elements. It can run again for another
// language, since each step overwrites what the last load left.
void Game::LoadLanguage() {
    if constexpr (kDevelopmentBuild) {
        std::string line = "Loading language: ";
        line += PlatformLanguageName(m_language);
        Log(line);
    }
    const LanguageEntry* entry = FindLanguageEntry(m_language);
    // A language without a row is replaced in m_language itself, so English is also what gets
    // saved below. This differs from an unreadable file, where m_language keeps the player's
    // choice.
    if (entry == nullptr) {
        m_language = PlatformLanguage::English;
        entry = &kLanguages.front();
    }
    // The choice stays in force and saved even when its file cannot be read, so a repaired
    // installation shows it again; only the texts and fonts are English then.
    if (!LoadLanguageFile(*entry)) {
        // Only entry moves to English here. Its empty asianFont then brings back the alphabetic
        // fonts to go with the English words.
        m_textManager.LoadDefaultLanguage();
        entry = &kLanguages.front();
    }
    // Has to come before the FontFor calls and the missing character report, as they all read
    // asianFont.
    asianFont = entry->asianFont;
    const std::string_view bodyFont = FontFor(mainFont);
    const std::string_view titleFont = FontFor(headingFont);
    if (kDevelopmentBuild && !asianFont.empty()) ReportMissingAsianCharacters();
    m_platform.preferences.SetInt(keys::kLanguage, static_cast<int>(m_language));
    // Fonts go in before the words, so that the best fit below works with the font the text will
    // really be drawn in.
    for (Element* Game::*text : kBodyTexts) SetFont(this->*text, bodyFont);
    for (Element* Game::*text : kHeadingTexts) SetFont(this->*text, titleFont);
    for (const LoadedText& t : kTextsSetAtLoad) {
        SetText(this->*t.text, GetText(t.key));
        if (t.fitted) ApplyTextBestFit(this->*t.text);
    }
}

// The splash screen's sequence: three ends of frame, then the load.
void Game::LoadLanguageDuringSplashScreen(int step) {
    // Started with 0, the function queues itself with 1 and then with 2, and the call with 2
    // loads.
    if (step < 2) {
        m_scheduler.AtEndOfFrame(&Game::LoadLanguageDuringSplashScreen, step + 1);
        return;
    }
    LoadLanguage();
    // Set last, so the flag is not raised before texts and fonts are in place.
    m_languageLoaded = true;
}

// Does not load anything itself. A new choice is stored in m_language and the game returns to the
// splash screen, behind which LoadLanguage picks it up. Choosing the language already in force
// goes straight back to the welcome screen, and a press outside the language menu is ignored.
void Game::OnChangeLanguage(PlatformLanguage language) {
    if (m_gameState != GameState::Language) return;
    if (language == m_language) {
        SetGameState(GameState::Welcome);
        PlaySound(soundUIWelcome);
        return;
    }
    // Built before m_language changes, so the event's name carries the language being left.
    std::string name = "changedLanguage";
    name += PlatformLanguageName(m_language);
    SendEvent(name);
    // Must be stored before the state changes, because the load that follows takes no argument and
    // reads the language from here.
    m_language = language;
    SetGameState(GameState::SplashScreen);
}

// The language menu's buttons, one per row of platform/LanguageList.h.
#define ZORBLENT_DEFINE_LANGUAGE_HANDLER(extra, name, number, locale, file, face, handler, ...) \
    void Game::OnLanguage##handler##Pressed() {                                                 \
        OnChangeLanguage(PlatformLanguage::name);                                               \
    }
// Expands to one member function definition per row, so a row added to the list also needs a
// matching OnLanguage...Pressed declaration in Game. The empty second argument fills the macro's
// unused extra parameter.
ZORBLENT_LANGUAGES(ZORBLENT_DEFINE_LANGUAGE_HANDLER, )
#undef ZORBLENT_DEFINE_LANGUAGE_HANDLER

}  // namespace zorblent
