// The language in force: chosen, saved and applied to the texts set at every load, behind the
// splash screen. Not built yet: reading the language files, so GetText gives every key as its
// English self whatever the language, and fitting a text's font size to its box, so texts keep the
// scene's sizes. A load in a development build logs both.
#include <array>

#include "game/Game.h"
#include "game/NotBuiltYet.h"
#include "progress/PreferenceKeys.h"

namespace zorblent {

namespace {

struct LoadedText {
    Element* Game::*text;
    std::string_view key;
    bool fitted;
};

constexpr std::array kTextsSetAtLoad = {
    LoadedText{&Game::welcomeTitleTextTranslatedText, "ZORBLENT", true},
    LoadedText{&Game::stageSelectTitleText, "STAGE SELECT", false},
    LoadedText{&Game::colorsShopTitleText, "COLOR SCHEMES", false},
    LoadedText{&Game::reviewPromptText, "IF YOU'RE HAVING FUN, WOULD YOU MIND\nLEAVING A POSITIVE REVIEW? THANK YOU!",
               true},
    LoadedText{&Game::congratulationsTitleText, "CONGRATULATIONS!", false},
    LoadedText{&Game::congratulationsDescriptionText,
               "YOU HAVE DEFEATED ZORBLENT!\nIMPRESSIVE REFLEXES. THANKS FOR PLAYING.", true},
    LoadedText{&Game::tutorialText, "TOUCH THE LEFT AND RIGHT SIDES\nOF THE SCREEN TO CHANGE SHAPE", true},
    LoadedText{&Game::playingHoldTipText, "HOLD!", false},
    LoadedText{&Game::gameOverNewColorAvailableText, "NEW COLOR AVAILABLE!", true},
};

bool IsSupported(PlatformLanguage language) {
    return language != PlatformLanguage::Unknown && !PlatformLanguageName(language).empty();
}

}  // namespace

std::string_view Game::GetText(std::string_view key) const {
    return key;
}

void Game::LoadLanguage() {
    if constexpr (kDevelopmentBuild) {
        std::string line = "Loading language: ";
        line += PlatformLanguageName(m_language);
        Log(line);
    }
    if (!IsSupported(m_language)) m_language = PlatformLanguage::English;
    if (m_language != PlatformLanguage::English) LogNotBuiltYet(*this, "language files (texts stay in English)");
    LogNotBuiltYet(*this, "fitting texts to their boxes");
    m_platform.preferences.SetInt(keys::kLanguage, static_cast<int>(m_language));
    for (const LoadedText& t : kTextsSetAtLoad) {
        SetText(this->*t.text, GetText(t.key));
        if (t.fitted) ApplyTextBestFit(this->*t.text);
    }
}

// The splash screen's sequence: three ends of frame, then the load.
void Game::LoadLanguageDuringSplashScreen(int step) {
    if (step < 2) {
        m_scheduler.AtEndOfFrame(&Game::LoadLanguageDuringSplashScreen, step + 1);
        return;
    }
    LoadLanguage();
    m_languageLoaded = true;
}

// Not built yet (see the top of the file); called wherever a text changes, so it logs nothing itself.
void Game::ApplyTextBestFit(Element*) {}

void Game::OnChangeLanguage(PlatformLanguage language) {
    if (m_gameState != GameState::Language) return;
    if (language == m_language) {
        SetGameState(GameState::Welcome);
        PlaySound(soundUIWelcome);
        return;
    }
    std::string name = "changedLanguage";
    name += PlatformLanguageName(m_language);
    SendEvent(name);
    m_language = language;
    SetGameState(GameState::SplashScreen);
}

void Game::OnLanguageEnglishPressed() {
    OnChangeLanguage(PlatformLanguage::English);
}
void Game::OnLanguageFrenchPressed() {
    OnChangeLanguage(PlatformLanguage::French);
}
void Game::OnLanguageGermanPressed() {
    OnChangeLanguage(PlatformLanguage::German);
}
void Game::OnLanguageIndonesianPressed() {
    OnChangeLanguage(PlatformLanguage::Indonesian);
}
void Game::OnLanguageItalianPressed() {
    OnChangeLanguage(PlatformLanguage::Italian);
}
void Game::OnLanguageJapanesePressed() {
    OnChangeLanguage(PlatformLanguage::Japanese);
}
void Game::OnLanguageKoreanPressed() {
    OnChangeLanguage(PlatformLanguage::Korean);
}
void Game::OnLanguagePortuguesePressed() {
    OnChangeLanguage(PlatformLanguage::Portuguese);
}
void Game::OnLanguageRussianPressed() {
    OnChangeLanguage(PlatformLanguage::Russian);
}
void Game::OnLanguageSpanishPressed() {
    OnChangeLanguage(PlatformLanguage::Spanish);
}
void Game::OnLanguageSimplifiedChinesePressed() {
    OnChangeLanguage(PlatformLanguage::ChineseSimplified);
}
void Game::OnLanguageTraditionalChinesePressed() {
    OnChangeLanguage(PlatformLanguage::ChineseTraditional);
}

}  // namespace zorblent
