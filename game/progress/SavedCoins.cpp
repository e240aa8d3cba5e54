// The coin wallet changes in five places (coins earned in a round, slow motion, the free gift,
// buying a scheme, the developer's coin key); each saves it at once through this one writer.
#include "game/Game.h"
#include "game/progress/PreferenceKeys.h"

namespace zorblent {

void Game::SaveCoins() {
    m_platform.preferences.SetInt(keys::kCoins, m_coins);
}

}  // namespace zorblent
