// The parameter sets that most analytics events share, read from the game's fields at the moment
// of sending.
#include "game/Game.h"

namespace zorblent {

// A player who switched the statistics off sends nothing at all.
void Game::SendEvent(std::string_view name, std::span<const AnalyticsParam> params) {
    if (!m_analyticsOn) return;
    m_platform.analytics.CustomEvent(name, params);
}

EventParams& Game::AddStageProgress(EventParams& params) const {
    return params.Add("difficulty", DifficultyName(m_difficulty))
        .Add("coins", m_coins)
        .Add("coinsTotal", m_coinsTotal)
        .Add("coinsTotalGameplay", m_coinsTotalGameplay)
        .Add("coinsTotalReward", m_coinsTotalReward)
        .Add("colorsOwned", static_cast<int>(m_listColorsOwned.size()));
}

EventParams& Game::AddSummary(EventParams& params) const {
    const auto d = static_cast<std::size_t>(m_difficulty);
    return params.Add("difficulty", DifficultyName(m_difficulty))
        .Add("time", m_lastTime)
        .Add("bestTime", m_bestTime[d])
        .Add("attempts", m_attempts[d])
        .Add("coins", m_coins)
        .Add("coinsTotal", m_coinsTotal)
        .Add("coinsTotalGameplay", m_coinsTotalGameplay)
        .Add("coinsTotalReward", m_coinsTotalReward)
        .Add("colorsOwned", static_cast<int>(m_listColorsOwned.size()));
}

}  // namespace zorblent
