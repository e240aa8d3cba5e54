/*
 * Sets up the controller with room reserved in its lists, and provides the logging, sound and text
 * helpers, the last two skipping null arguments.
 */
#include "game/Game.h"

namespace zorblent {

Game::Game(Platform& platform, Scene& scene) : m_platform(platform), m_scene(scene) {
    // Up to 80 entries can be added without the list allocating again.
    m_listColorsOwned.reserve(80);
    m_listColorsOwnedAndEnabled.reserve(80);
    for (auto& stage : m_leaderboardScoreUserID)
        for (auto& s : stage) s.reserve(64);
    for (auto& stage : m_leaderboardScoreName)
        for (auto& s : stage) s.reserve(64);
}

void Game::Log(std::string_view line) {
    if constexpr (kDevelopmentBuild) m_platform.app.Log(line);
}

void Game::PlaySound(AudioSource* source) {
    if (source != nullptr) source->Play();
}

void Game::SetText(Element* element, std::string_view text) {
    if (element != nullptr && element->text) element->text->Set(text);
}

}  // namespace zorblent
