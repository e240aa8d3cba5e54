// The colour schemes the track is drawn in: a constant catalogue of 72, sold in the colours shop.
//
// Scheme 0 is free and always owned; the others cost one of the price steps below. Every colour is
// written as 8-bit RRGGBBAA, each component divided by 255; a colour the scheme's mode does not
// read is 0. Most modes use the alphas as real alphas (all opaque), but HueShift reads c1 as
// parameters (red = opposite hue on the odd shapes, alpha = the speed of the hue turn) and
// QuadPsychedelic reads each colour's alpha as its speed. The rules themselves are in SchemeColor.h.
#pragma once

#include <array>
#include <string_view>

#include "game/GameTypes.h"
#include "platform/Math.h"

namespace zorblent {

struct ColorData {
    Color c1, c2, c3, c4;
    ColorMode mode = ColorMode::Duo;
    int cost = 0;
    std::string_view name;  // lower case; the shop shows it in upper case, analytics send it as is
};

// The price steps of the shop; scheme 0 alone is free.
inline constexpr int cost0 = 25;
inline constexpr int cost1 = 100;
inline constexpr int cost2 = 125;
inline constexpr int cost3 = 150;
inline constexpr int cost4 = 200;
inline constexpr int cost5 = 250;

// Room for the longest name and its terminator, for code that copies a name into a fixed buffer.
inline constexpr std::size_t kColorNameCapacity = 24;

namespace color_catalogue {

// One row of the table, in the order the columns are read: name, mode, cost, c1..c4.
constexpr ColorData Scheme(std::string_view name, ColorMode mode, int cost, unsigned c1, unsigned c2, unsigned c3,
                           unsigned c4) {
    return {Color::FromRgba8(c1), Color::FromRgba8(c2), Color::FromRgba8(c3), Color::FromRgba8(c4), mode, cost, name};
}

}  // namespace color_catalogue

// clang-format off
inline constexpr std::array<ColorData, kColorSchemeCount> kColorData = [] {
    using enum ColorMode;
    using color_catalogue::Scheme;
    return std::array<ColorData, kColorSchemeCount>{
    //  #            name              mode             cost c1          c2          c3          c4
    /*  0 */ Scheme("azure",           Duo,             0,   0x069AF3FF, 0x013350FF, 0,          0),
    /*  1 */ Scheme("shocking pink",   Duo,             25,  0xFE02A2FF, 0x540035FF, 0,          0),
    /*  2 */ Scheme("summer field",    Quad,            150, 0x0CFF0CFF, 0x490647FF, 0x04D9FFFF, 0x4B0000FF),
    /*  3 */ Scheme("ega",             QuadPsychedelic, 200, 0xFFFFFF10, 0xFFFFFF20, 0xFFFFFF40, 0x000000FF),
    /*  4 */ Scheme("poison",          Duo,             100, 0x40FD14FF, 0x155406FF, 0,          0),
    /*  5 */ Scheme("shifterx2",       HueShift,        150, 0x01FFFF10, 0,          0,          0),
    /*  6 */ Scheme("wheat",           DuoCycle,        125, 0xFBDD7EFF, 0x534929FF, 0,          0),
    /*  7 */ Scheme("aquaflower",      Quad,            150, 0xFFDA03FF, 0x040348FF, 0x0BF9EAFF, 0x1D0200FF),
    /*  8 */ Scheme("chartreuse",      Duo,             100, 0xC1F80AFF, 0x405203FF, 0,          0),
    /*  9 */ Scheme("pumpkin/navy",    Duo,             125, 0xE17701FF, 0x01153EFF, 0,          0),
    /* 10 */ Scheme("tv snack",        QuadPsychedelic, 200, 0xFF7F7F10, 0x7FFF7F10, 0x7F7FFF10, 0xFFFFFF10),
    /* 11 */ Scheme("burple",          Duo,             100, 0x6832E3FF, 0x22104BFF, 0,          0),
    /* 12 */ Scheme("bubblegum",       DuoFadeDown,     125, 0xFE83CCFF, 0x542B43FF, 0,          0),
    /* 13 */ Scheme("fuchsia/green",   Duo,             125, 0xED0DD9FF, 0x044906FF, 0,          0),
    /* 14 */ Scheme("orchid",          DuoCycle,        125, 0xC875C4FF, 0x422641FF, 0,          0),
    /* 15 */ Scheme("mango",           Duo,             100, 0xFFA62BFF, 0x54370EFF, 0,          0),
    /* 16 */ Scheme("red",             Duo,             100, 0xE50000FF, 0x4C0000FF, 0,          0),
    /* 17 */ Scheme("graphic tee",     Quad,            150, 0xC6F808FF, 0x02012DFF, 0x0BF9EAFF, 0x4B0000FF),
    /* 18 */ Scheme("violet",          Duo,             100, 0x9A0EEAFF, 0x33044DFF, 0,          0),
    /* 19 */ Scheme("cerise",          Duo,             100, 0xDE0C62FF, 0x490320FF, 0,          0),
    /* 20 */ Scheme("mint",            DuoFadeAlt,      125, 0x9FFEB0FF, 0x34543AFF, 0,          0),
    /* 21 */ Scheme("mac & cheese",    Duo,             100, 0xEFB435FF, 0x4F3B11FF, 0,          0),
    /* 22 */ Scheme("shifterx4",       HueShift,        150, 0x00FFFF08, 0,          0,          0),
    /* 23 */ Scheme("ruby/evergreen",  Duo,             125, 0xCA0147FF, 0x044729FF, 0,          0),
    /* 24 */ Scheme("fuchsia",         Duo,             100, 0xED0DD9FF, 0x4E0448FF, 0,          0),
    /* 25 */ Scheme("dandelion",       Duo,             100, 0xFEDF08FF, 0x544A02FF, 0,          0),
    /* 26 */ Scheme("tan",             DuoFadeAlt,      125, 0xD1B26FFF, 0x453B24FF, 0,          0),
    /* 27 */ Scheme("beach ball",      Quad,            150, 0xFEB308FF, 0x01153EFF, 0xFF08E8FF, 0x044906FF),
    /* 28 */ Scheme("sky",             Duo,             100, 0x02CCFEFF, 0x004354FF, 0,          0),
    /* 29 */ Scheme("blush",           DuoFadeDown,     125, 0xF29E8EFF, 0x50342FFF, 0,          0),
    /* 30 */ Scheme("cyan",            Duo,             100, 0x00FFFFFF, 0x005454FF, 0,          0),
    /* 31 */ Scheme("ice queen",       Quad,            150, 0x04D9FFFF, 0x4A0000FF, 0xBE03FDFF, 0x144406FF),
    /* 32 */ Scheme("cyan/mahogany",   Duo,             125, 0x00FFFFFF, 0x4A0000FF, 0,          0),
    /* 33 */ Scheme("choc-azure",      Duo,             125, 0x069AF3FF, 0x3D1C02FF, 0,          0),
    /* 34 */ Scheme("blood orange",    Duo,             100, 0xFE4B03FF, 0x541800FF, 0,          0),
    /* 35 */ Scheme("eggshell",        DuoCycle,        125, 0xFFFFD4FF, 0x545446FF, 0,          0),
    /* 36 */ Scheme("strong blue",     Duo,             100, 0x0C06F7FF, 0x030152FF, 0,          0),
    /* 37 */ Scheme("shifterx8",       HueShift,        150, 0x01FFFF04, 0,          0,          0),
    /* 38 */ Scheme("acid",            Duo,             100, 0x8FFE09FF, 0x2F5402FF, 0,          0),
    /* 39 */ Scheme("ice",             DuoFadeUp,       125, 0xD6FFFAFF, 0x475453FF, 0,          0),
    /* 40 */ Scheme("shamrock",        Duo,             100, 0x02C14DFF, 0x004019FF, 0,          0),
    /* 41 */ Scheme("meltdown",        QuadPsychedelic, 200, 0xFFFFFF40, 0x000000FF, 0xFFFFFF40, 0x000000FF),
    /* 42 */ Scheme("strawberry",      Duo,             100, 0xFB2943FF, 0x530D16FF, 0,          0),
    /* 43 */ Scheme("orange",          Duo,             100, 0xF97306FF, 0x522601FF, 0,          0),
    /* 44 */ Scheme("pistachio",       DuoCycle,        125, 0xC0FA8BFF, 0x3F532EFF, 0,          0),
    /* 45 */ Scheme("fire engine",     Duo,             100, 0xFE0002FF, 0x540000FF, 0,          0),
    /* 46 */ Scheme("dirty pink",      DuoCycle,        125, 0xCA7B80FF, 0x43282AFF, 0,          0),
    /* 47 */ Scheme("wisteria",        DuoFadeAlt,      125, 0xA87DC2FF, 0x372940FF, 0,          0),
    /* 48 */ Scheme("boys toys",       Quad,            150, 0x01F9C6FF, 0x3C0008FF, 0x056EEEFF, 0x411800FF),
    /* 49 */ Scheme("periwinkle",      DuoFadeDown,     125, 0x8E82FEFF, 0x2F2B54FF, 0,          0),
    /* 50 */ Scheme("yellow/midnight", Duo,             125, 0xFFFF14FF, 0x02012DFF, 0,          0),
    /* 51 */ Scheme("manilla",         DuoFadeDown,     125, 0xFFFA86FF, 0x54532CFF, 0,          0),
    /* 52 */ Scheme("burrito",         Quad,            150, 0xF4320CFF, 0x004D4EFF, 0xFFFD01FF, 0x000335FF),
    /* 53 */ Scheme("light peach",     DuoCycle,        125, 0xFFD8B1FF, 0x54473AFF, 0,          0),
    /* 54 */ Scheme("weird science",   Quad,            150, 0xFF08E8FF, 0x06470BFF, 0xFF000DFF, 0x005249FF),
    /* 55 */ Scheme("holiday",         Quad,            150, 0xFFFD01FF, 0x00022EFF, 0xFF0789FF, 0x044729FF),
    /* 56 */ Scheme("cherry",          Duo,             100, 0xCF0234FF, 0x440011FF, 0,          0),
    /* 57 */ Scheme("shifterx16",      HueShift,        150, 0x00FFFF02, 0,          0,          0),
    /* 58 */ Scheme("hot purple",      Duo,             100, 0xCB00F5FF, 0x430051FF, 0,          0),
    /* 59 */ Scheme("golden green",    Quad,            150, 0xF9BC08FF, 0x01153EFF, 0x0AFF02FF, 0x33003FFF),
    /* 60 */ Scheme("bright teal",     Duo,             100, 0x01F9C6FF, 0x005241FF, 0,          0),
    /* 61 */ Scheme("cga",             Quad,            150, 0x00FFFFFF, 0x4A0000FF, 0xFF08E8FF, 0x002D04FF),
    /* 62 */ Scheme("pale olive",      DuoFadeUp,       125, 0xB9CC81FF, 0x3D432AFF, 0,          0),
    /* 63 */ Scheme("superhero",       Quad,            150, 0x1BFC06FF, 0x35063EFF, 0x021BF9FF, 0x544E03FF),
    /* 64 */ Scheme("seafoam",         DuoCycle,        125, 0x80F9ADFF, 0x2A5239FF, 0,          0),
    /* 65 */ Scheme("trippy",          QuadPsychedelic, 200, 0xFFFFFF20, 0xFFFFFF20, 0xFFFFFF20, 0xFFFFFF20),
    /* 66 */ Scheme("spearmint",       Duo,             100, 0x1EF876FF, 0x095227FF, 0,          0),
    /* 67 */ Scheme("psychedelic",     QuadPsychedelic, 250, 0xFFFFFF80, 0xFFFFFF80, 0xFFFFFF80, 0xFFFFFF80),
    /* 68 */ Scheme("lilac",           DuoCycle,        125, 0xCEA2FDFF, 0x443554FF, 0,          0),
    /* 69 */ Scheme("electric blue",   Duo,             100, 0x0652FFFF, 0x011B54FF, 0,          0),
    /* 70 */ Scheme("yellow",          Duo,             100, 0xFFFF14FF, 0x545406FF, 0,          0),
    /* 71 */ Scheme("robin egg",       DuoCycle,        125, 0x8AF1FEFF, 0x2D5054FF, 0,          0),
    };
}();
// clang-format on

namespace color_catalogue {

// A short table compiles silently with empty rows at the end, so every row must have a name.
constexpr bool EveryRowNamedAndFits() {
    for (const ColorData& scheme : kColorData)
        if (scheme.name.empty() || scheme.name.size() >= kColorNameCapacity) return false;
    return true;
}
static_assert(EveryRowNamedAndFits(), "every colour scheme needs a name that fits kColorNameCapacity");

}  // namespace color_catalogue

}  // namespace zorblent
