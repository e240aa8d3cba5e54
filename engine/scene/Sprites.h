// The sprite vocabulary of the scene. Every image names one of these; the renderer draws them as
// distance fields at start (engine/render/Sprites.h), so the scene needs no image files and they
// stay sharp at any scale. A sprite fills its element's rectangle in the image's colour (times the
// button tint when the element has a button).
//
// Shapes:
//   ""          filled rectangle
//   "rounded"   filled rounded rectangle; corners of 36 canvas units (less on smaller elements)
//   "pill"      filled rectangle with fully round ends (radius = half the short side)
//   "circle"    filled ellipse inscribed in the rectangle
//   "ring"      outline of that ellipse, 0.08 x the short side wide
//   "pillRing"  outline of the pill, 0.08 x the short side wide
//   "frame"     outline of the rounded rectangle, 8 canvas units wide
//   "coin"      a disc inside a ring
//   "crown"     crown silhouette: a band along the bottom and three spikes, each tipped by a disc
//   "toggle"    switch for an element twice as wide as high: a pill outline and a knob at the
//               right end; the game mirrors it (scale x = -1) to show "off"
//   "rays"      sunburst: twelve equal wedges from the centre, every other one filled, inside the
//               inscribed circle
//
// Icons, "icon:" + name: one glyph of the Font Awesome 4.7 font (Debian fonts-font-awesome), at
// the code point below, made as large as fits the rectangle's shorter side and centred in it.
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
    {"watch",      0xF06E},  // watch a kept replay
    {"fast",       0xF04E},  // a replay at double speed
    {"gear",       0xF013},  // options
    {"minus",      0xF068},  // a step down
    {"plus",       0xF067},  // a step up
    {"keyboard",   0xF11C},  // the keys' bindings
};
// clang-format on

// The glyph of an "icon:" sprite, or nullptr when the sprite is not an icon or not a known one.
const IconGlyph* FindIconGlyph(std::string_view sprite);

// True for every sprite name above.
bool IsKnownSprite(std::string_view sprite);

}  // namespace zorblent
