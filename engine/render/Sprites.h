// The interface's sprites by the names the scene uses (engine/scene/Sprites.h lists and describes
// them), drawn once at start as distance fields into the shared atlas. "" is a plain filled
// rectangle. A sliced sprite ("rounded", "frame") keeps its corners at a fixed size in canvas units
// however large the element is, or ("pill", "pillRing") at half the element's shorter side; the
// others stretch to the element (or keep their proportions when the image asks for it). Icons are
// glyphs of the icon font turned into distance fields.
#pragma once

#include <array>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/SpriteCoverage.h"
#include "engine/text/GlyphAtlas.h"
#include "platform/Scene.h"

namespace zorblent {

struct SpriteInfo {
    std::string_view name;
    AtlasRegion region;
    bool distanceField = true;  // false for the plain rectangle's solid block
    float range = 0.0f;         // texels of distance from the edge to full coverage
    int slice = 0;              // texels of border kept unstretched; 0 for a stretched sprite
    float sliceUnits = 0.0f;    // canvas units the border is drawn at
    bool icon = false;          // named "icon:" + name in the scene
    bool ready = true;          // false for an icon whose field is still being drawn
    // The coverage of each piece: the nine of a sliced sprite, row by row from the bottom left, or
    // the whole of a stretched one in the first.
    std::array<PieceCoverage, 9> pieces{};
};

class SpriteSet {
public:
    SpriteSet() = default;
    ~SpriteSet();  // waits for icons still being drawn
    SpriteSet(const SpriteSet&) = delete;
    SpriteSet& operator=(const SpriteSet&) = delete;

    // Reserves and draws every sprite, and the icons when the icon font is given: those are drawn
    // on other threads and reach the atlas through WriteIcons. False when the atlas is too small.
    bool Build(GlyphAtlas& atlas, const FontFace* icons);
    // Icons reserved but not yet written into the atlas.
    bool IconsPending() const;
    // Writes the icons drawn by now into the atlas; with `wait`, all of them, waiting as needed.
    void WriteIcons(GlyphAtlas& atlas, bool wait);
    // Null for a name no sprite has.
    const SpriteInfo* Find(std::string_view name) const;
    const SpriteInfo& Solid() const { return m_sprites.front(); }
    // Every image of the scene whose sprite name is unknown, as "element \"x\": no sprite \"y\"".
    std::vector<std::string> CheckScene(const Scene& scene) const;

private:
    static constexpr std::size_t kMaxIconThreads = 4;
    // Icons drawn together on one thread: their sprites, and their fields to come.
    struct IconBatch {
        std::vector<std::size_t> sprites;
        std::future<std::vector<std::vector<unsigned char>>> fields;
    };
    bool BuildIcons(GlyphAtlas& atlas, const FontFace& icons);

    std::vector<SpriteInfo> m_sprites;
    std::vector<IconBatch> m_iconBatches;
};

}  // namespace zorblent
