// The sprite vocabulary of the scene. Every image names one of these; the renderer draws them in
// code, so the scene needs no image files. A sprite fills its element's rectangle in the image's
// colour (times the button tint when the element has a button); sizes below are fractions of the
// rectangle's shorter side, so a sprite looks the same at every scale.
//
// Shapes:
//   ""          filled rectangle
//   "rounded"   filled rounded rectangle, corner radius min(0.24 x short side, 40 canvas units)
//   "pill"      filled rectangle with fully round ends (radius = half the short side)
//   "circle"    filled ellipse inscribed in the rectangle
//   "ring"      outline of that ellipse, stroke 0.08 x short side, drawn inside the rectangle
//   "pillRing"  outline of the pill, stroke 0.08 x short side, drawn inside the rectangle
//   "frame"     outline of the rounded rectangle, stroke 0.05 x short side, drawn inside
//   "coin"      filled circle with a ring at 0.72 of its radius, the ring in the colour at 70 %
//               brightness, stroke 0.07 x short side
//   "crown"     crown silhouette filling a centred 4:3 box: a band across the bottom quarter and
//               three spikes rising from it to the top, the middle one highest, each spike tipped
//               by a small disc
//   "toggle"    switch: a pill outline filling the rectangle and a filled knob (diameter 0.72 x
//               height) at the right end; the game mirrors it (scale x = -1) to show "off"
//   "rays"      sunburst: twelve equal wedges from the centre, every other one filled, faded
//               towards the inscribed circle's edge
//
// Icons, "icon:" + name, drawn as one glyph centred in the rectangle and as tall as its short side;
// the code point is the glyph's in the Font Awesome 4.7 font (Debian fonts-font-awesome).
#pragma once

#include <string_view>

namespace zorblent {

struct IconGlyph {
    std::string_view name;
    char32_t codePoint;
};

inline constexpr std::string_view kIconPrefix = "icon:";

inline constexpr std::string_view kSpriteShapes[] = {
    "", "rounded", "pill", "circle", "ring", "pillRing", "frame", "coin", "crown", "toggle", "rays",
};

// clang-format off
inline constexpr IconGlyph kIconGlyphs[] = {
    {"play",       0xF04B},  // start, continue
    {"next",       0xF04E},  // next stage
    {"retry",      0xF01E},  // play the stage again
    {"back",       0xF060},  // back to the previous screen
    {"arrowLeft",  0xF053},  // browse to the previous stage or scheme
    {"arrowRight", 0xF054},  // browse to the next one
    {"pause",      0xF04C},
    {"hourglass",  0xF252},  // slow motion
    {"gift",       0xF06B},
    {"trophy",     0xF091},  // leaderboards
    {"badge",      0xF0A3},  // achievements
    {"gamepad",    0xF11B},  // game-services sign-in
    {"lock",       0xF023},
    {"unlock",     0xF09C},
    {"share",      0xF1E0},
    {"brush",      0xF1FC},  // colour schemes
    {"cart",       0xF07A},  // buy
    {"globe",      0xF0AC},  // language
    {"info",       0xF129},  // credits
    {"star",       0xF005},  // review
    {"clock",      0xF017},  // round time; ask again later
    {"cross",      0xF00D},  // no
    {"target",     0xF140},  // accuracy
    {"hash",       0xF292},  // attempts
    {"at",         0xF1FA},  // the maker's social-media page
    {"link",       0xF0C1},  // the maker's website
    {"check",      0xF00C},
};
// clang-format on

// The glyph of an "icon:" sprite, or nullptr when the sprite is not an icon or not a known one.
const IconGlyph* FindIconGlyph(std::string_view sprite);

// True for every sprite name above.
bool IsKnownSprite(std::string_view sprite);

}  // namespace zorblent
