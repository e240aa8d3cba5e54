/*
 * Finds sprite names by linear search of two constant tables, icons by the part after their
 * prefix.
 */
#include "engine/scene/Sprites.h"

#include <algorithm>

namespace zorblent {

const IconGlyph* FindIconGlyph(std::string_view sprite) {
    if (!sprite.starts_with(kIconPrefix)) return nullptr;
    const std::string_view name = sprite.substr(kIconPrefix.size());
    const auto it = std::find_if(std::begin(kIconGlyphs), std::end(kIconGlyphs),
                                 [&](const IconGlyph& g) { return g.name == name; });
    // The result points into a constant table, so it stays valid for the whole run.
    return it == std::end(kIconGlyphs) ? nullptr : it;
}

bool IsKnownSprite(std::string_view sprite) {
    return FindIconGlyph(sprite) != nullptr ||
           std::find(std::begin(kSpriteShapes), std::end(kSpriteShapes), sprite) != std::end(kSpriteShapes);
}

}  // namespace zorblent
