/*
 * Checks a fixed table of colour schemes for the rules its rows must keep: unique lower-case
 * names, prices from a set list, and colour slots filled according to the scheme's mode. Most
 * tests walk the whole table and name the offending row in the failure message, so one run reports
 * several bad rows. The last test instead pins chosen rows to their indices, so adding or
 * reordering rows means updating it along with the size check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "game/Game.h"
#include "game/drawing/ColorCatalogue.h"

namespace zorblent {
namespace {

bool IsZero(Color c) {
    return c == Color{};
}

// Tells how many of c1 to c4 a mode uses, counted from c1. A mode without its own case counts as
// using two, so a new mode that uses another number needs a case here.
int ColoursRead(ColorMode mode) {
    switch (mode) {
        case ColorMode::HueShift:
            return 1;
        case ColorMode::Quad:
        case ColorMode::QuadPsychedelic:
            return 4;
        default:
            return 2;
    }
}

TEST(ColorCatalogue, HoldsSeventyTwoNamedSchemesWithSchemeZeroFree) {
    ASSERT_EQ(kColorData.size(), 72u);
    // Compares addresses, so an equal copy of the table would fail.
    EXPECT_EQ(&Game::m_colorData, &kColorData);
    EXPECT_EQ(kColorData[0].name, "azure");
    EXPECT_EQ(kColorData[0].cost, 0);
    std::set<std::string_view> names;
    for (const ColorData& scheme : kColorData) {
        EXPECT_TRUE(names.insert(scheme.name).second) << "duplicate name " << scheme.name;
        EXPECT_TRUE(std::none_of(scheme.name.begin(), scheme.name.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
            << scheme.name << " must be stored in lower case";
    }
}

TEST(ColorCatalogue, EveryBoughtSchemeCostsOneOfThePriceSteps) {
    // Being a set, this would shrink if two price constants became equal, and the next comparison
    // would then fail.
    const std::set<int> steps = {cost0, cost1, cost2, cost3, cost4, cost5};
    EXPECT_EQ(steps, (std::set<int>{25, 100, 125, 150, 200, 250}));
    // Starts at 1 because row 0 costs 0, which is not among the steps.
    for (std::size_t i = 1; i < kColorData.size(); ++i)
        EXPECT_TRUE(steps.count(kColorData[i].cost)) << i << " " << kColorData[i].name << " " << kColorData[i].cost;
}

TEST(ColorCatalogue, ColoursAModeDoesNotReadAreZeroAndTheOthersAreSet) {
    for (const ColorData& scheme : kColorData) {
        const Color colours[] = {scheme.c1, scheme.c2, scheme.c3, scheme.c4};
        const int read = ColoursRead(scheme.mode);
        // Checks both directions: with HueShift, read is 1, so c1 must be set and c2, c3 and c4
        // must be zero.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(IsZero(colours[k]), k >= read) << scheme.name << " c" << (k + 1);
    }
}

TEST(ColorCatalogue, SpeedParametersAreOnesTheColourRulesExpect) {
    for (const ColorData& scheme : kColorData) {
        if (scheme.mode == ColorMode::HueShift) {
            // Rounding recovers the stored byte from the float: 16/255 times 255 may land just
            // beside 16, and a plain cast could give 15.
            const int alpha = static_cast<int>(std::lround(scheme.c1.a * 255.0f));
            EXPECT_TRUE(alpha == 16 || alpha == 8 || alpha == 4 || alpha == 2) << scheme.name;
            EXPECT_TRUE(scheme.c1.r == 0.0f || scheme.c1.r == 1.0f / 255.0f) << scheme.name;
        }
        if (scheme.mode == ColorMode::QuadPsychedelic) {
            for (Color c : {scheme.c1, scheme.c2, scheme.c3, scheme.c4}) {
                // Alpha bytes do not scale exactly to 32nds, hence the rounding: 0x10 gives 16/255
                // * 32 = 2.008, so 2, and 0x40 gives 8.03, so 8.
                const int k = static_cast<int>(std::nearbyint(c.a * 32.0f));
                EXPECT_TRUE(k == 2 || k == 4 || k == 8 || k == 16 || k == 32) << scheme.name << " k " << k;
            }
        }
    }
}

// A few rows read back from the far end of the table and from each mode, so a row dropped or moved
// in the middle shows up.
TEST(ColorCatalogue, RowsSitAtTheirIndices) {
    struct Row {
        int index;
        std::string_view name;
        ColorMode mode;
        int cost;
        // Packed with red in the top byte and alpha in the lowest: 0x01FFFF10 has red 1/255 and
        // alpha 16/255.
        unsigned c1;
    };
    const Row rows[] = {
        {3, "ega", ColorMode::QuadPsychedelic, 200, 0xFFFFFF10},
        {5, "shifterx2", ColorMode::HueShift, 150, 0x01FFFF10},
        {12, "bubblegum", ColorMode::DuoFadeDown, 125, 0xFE83CCFF},
        {20, "mint", ColorMode::DuoFadeAlt, 125, 0x9FFEB0FF},
        {39, "ice", ColorMode::DuoFadeUp, 125, 0xD6FFFAFF},
        {41, "meltdown", ColorMode::QuadPsychedelic, 200, 0xFFFFFF40},
        {57, "shifterx16", ColorMode::HueShift, 150, 0x00FFFF02},
        {67, "psychedelic", ColorMode::QuadPsychedelic, 250, 0xFFFFFF80},
        {71, "robin egg", ColorMode::DuoCycle, 125, 0x8AF1FEFF},
    };
    for (const Row& row : rows) {
        const ColorData& scheme = kColorData[static_cast<std::size_t>(row.index)];
        EXPECT_EQ(scheme.name, row.name) << row.index;
        EXPECT_EQ(scheme.mode, row.mode) << row.index;
        EXPECT_EQ(scheme.cost, row.cost) << row.index;
        EXPECT_EQ(scheme.c1, Color::FromRgba8(row.c1)) << row.index;
    }
}

}  // namespace
}  // namespace zorblent
