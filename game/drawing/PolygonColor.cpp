// The colour of each track shape: which scheme colours it, and whether it is shown greyed out.
#include <cstddef>

#include "game/Game.h"
#include "game/drawing/ColorCatalogue.h"
#include "game/drawing/SchemeColor.h"
#include "game/track/PatternTable.h"

namespace zorblent {

namespace {

bool Flag(const std::vector<int>& flags, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < flags.size() && flags[static_cast<std::size_t>(index)] != 0;
}

// The owned and enabled schemes take turns block by block, starting where the track's seed says. A
// block is one pattern long, so the colours change where the patterns change.
int RotationScheme(const std::vector<int>& rotation, int trackIndex, int seed) {
    const int n = static_cast<int>(rotation.size());
    if (n == 0) return 0;
    int position = (trackIndex / kPatternLength + seed) % n;
    if (position < 0) position += n;
    return rotation[static_cast<std::size_t>(position)];
}

constexpr float kGentleColorPace = 0.25f;

}  // namespace

bool Game::IsColorOwned(int scheme) const {
    return Flag(m_colorsOwned, scheme);
}
bool Game::IsColorDisabled(int scheme) const {
    return Flag(m_colorsDisabled, scheme);
}

Color Game::GetPolygonColor(float trackStartOffset, int trackIndex, int shapeIndex) const {
    bool usable = true;
    int scheme = 0;
    if (m_gameState == GameState::ColorsShop) {
        scheme = m_colorShopActiveColor;
        usable = IsColorOwned(scheme) && !IsColorDisabled(scheme);
    } else {
        scheme = RotationScheme(m_listColorsOwnedAndEnabled, trackIndex, m_colorSeed);
        if (m_gameState == GameState::StageSelect)
            usable = stageSelectLocked == nullptr || !stageSelectLocked->IsShown();
    }
    // With fewer flashes the schemes that cycle with the music do so at a quarter of its pace.
    const float clock = m_fewerFlashes ? m_timer * kGentleColorPace : m_timer;
    const Color color = SchemeColor(m_colorData[static_cast<std::size_t>(scheme)], trackStartOffset, shapeIndex, clock,
                                    m_musicMeasureTime);
    return usable ? color : WashOut(color);
}

}  // namespace zorblent
