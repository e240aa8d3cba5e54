#include "game/Game.h"

namespace zorblent {

std::string_view Game::GetText(std::string_view key) const { return key; }
void Game::LoadLanguage() {}
void Game::LoadLanguageDuringSplashScreen(int) {}
void Game::ApplyTextBestFit(Element*) {}
void Game::OnChangeLanguage(PlatformLanguage) {}
void Game::OnLanguageEnglishPressed() { OnChangeLanguage(PlatformLanguage::English); }
void Game::OnLanguageFrenchPressed() { OnChangeLanguage(PlatformLanguage::French); }
void Game::OnLanguageGermanPressed() { OnChangeLanguage(PlatformLanguage::German); }
void Game::OnLanguageIndonesianPressed() { OnChangeLanguage(PlatformLanguage::Indonesian); }
void Game::OnLanguageItalianPressed() { OnChangeLanguage(PlatformLanguage::Italian); }
void Game::OnLanguageJapanesePressed() { OnChangeLanguage(PlatformLanguage::Japanese); }
void Game::OnLanguageKoreanPressed() { OnChangeLanguage(PlatformLanguage::Korean); }
void Game::OnLanguagePortuguesePressed() { OnChangeLanguage(PlatformLanguage::Portuguese); }
void Game::OnLanguageRussianPressed() { OnChangeLanguage(PlatformLanguage::Russian); }
void Game::OnLanguageSpanishPressed() { OnChangeLanguage(PlatformLanguage::Spanish); }
void Game::OnLanguageSimplifiedChinesePressed() { OnChangeLanguage(PlatformLanguage::ChineseSimplified); }
void Game::OnLanguageTraditionalChinesePressed() { OnChangeLanguage(PlatformLanguage::ChineseTraditional); }

}  // namespace zorblent
