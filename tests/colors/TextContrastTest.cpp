// Texts stay readable over every colour scheme: on the welcome screen and the stage select, the ink
// of every shown text against its plate, with the plate drawn over each colour of each scheme's
// track and over the black background, keeps 4.5:1 (3:1 for large titles). The welcome title's
// beat colour is taken over several bars, so every hue it shows is measured.
#include <gtest/gtest.h>

#include <vector>

#include "game/drawing/ColorCatalogue.h"
#include "game/drawing/Contrast.h"
#include "hosts/headless/HeadlessHost.h"

namespace zorblent {
namespace {

constexpr int kLargeTitleSize = 64;  // canvas units: 32 pixels on the smallest phone

// The colour of the nearest image behind the text, as drawn: a button's image is tinted by the
// colour of its normal state. Null-alpha when there is none.
Color PlateOf(const Element& text) {
    for (const Element* e = text.parent; e != nullptr; e = e->parent) {
        if (!e->image || e->image->color.a <= 0.0f) continue;
        Color c = e->image->color;
        if (e->button) {
            const ColorBlock& b = e->button->colors;
            const auto tint = [&](float image, float state) { return image * Clamp01(state * b.colorMultiplier); };
            c = {tint(c.r, b.normal.r), tint(c.g, b.normal.g), tint(c.b, b.normal.b), tint(c.a, b.normal.a)};
        }
        return c;
    }
    return {0.0f, 0.0f, 0.0f, 0.0f};
}

// The colours of the text's rich-text tags (<color="#rrggbb">).
std::vector<Color> TagColors(std::string_view text) {
    std::vector<Color> colors;
    constexpr std::string_view kOpen = "<color=\"#";
    for (std::size_t at = text.find(kOpen); at != std::string_view::npos; at = text.find(kOpen, at + 1)) {
        const std::string hex(text.substr(at + kOpen.size(), 6));
        colors.push_back(Color::FromRgba8(static_cast<unsigned>(std::stoul(hex, nullptr, 16)) << 8 | 0xFFu));
    }
    return colors;
}

int DrawnSize(const TextPart& t) {
    return t.bestFit ? t.bestFitMinSize : t.fontSize;
}

struct Sample {
    std::string name;
    Color ink;
    Color plate;
    float minimum;
};

// Every shown text of the screen as it is now.
void Collect(HeadlessHost& host, std::vector<Sample>& samples) {
    for (const auto& e : host.scene().Elements()) {
        if (!e->text || e->text->text.empty() || !e->IsShown()) continue;
        const float minimum = DrawnSize(*e->text) >= kLargeTitleSize ? kLargeTitleContrast : kBodyContrast;
        samples.push_back({e->name, e->text->color, PlateOf(*e), minimum});
        for (const Color tag : TagColors(e->text->text))
            samples.push_back({e->name + " (tag)", {tag.r, tag.g, tag.b, e->text->color.a}, PlateOf(*e), minimum});
    }
}

TEST(TextContrastTest, WelcomeAndStageSelectTextsReadOnTheirPlatesInEveryScheme) {
    HeadlessHost host;
    std::string error;
    ASSERT_TRUE(host.Start(&error)) << error;
    ASSERT_TRUE(host.RunUntil([&] { return host.game().m_gameState == GameState::Welcome; }, 600));
    std::vector<Sample> samples;
    for (int i = 0; i < 40; ++i) {  // a beat is half a second: 40 beats of title colours
        host.Run(0.5f);
        Collect(host, samples);
    }
    ASSERT_TRUE(host.Press("OnWelcomeStartPromptPressed"));
    host.Run(1.0f);
    Collect(host, samples);
    ASSERT_TRUE(host.Press("OnStageSelectRightPressed"));  // the locked stage and its notice
    host.Run(0.5f);
    Collect(host, samples);

    int failures = 0;
    for (std::size_t scheme = 0; scheme < kColorData.size(); ++scheme) {
        const ColorData& d = kColorData[scheme];
        for (const Color track : {d.c1, d.c2, d.c3, d.c4, Color::Black()}) {
            for (const Sample& s : samples) {
                if (s.plate.a <= 0.0f) {
                    ADD_FAILURE() << s.name << " has no plate behind it";
                    continue;
                }
                const Color behind = Over(s.plate, Over(track, Color::Black()));
                const float ratio = ContrastRatio(Over(s.ink, behind), behind);
                if (ratio < s.minimum && ++failures <= 20)
                    ADD_FAILURE() << s.name << " in scheme " << scheme << " (" << d.name << "): contrast " << ratio
                                  << ", wants " << s.minimum;
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(TextContrastTest, LiftingReachesTheRatioAndKeepsReadableInks) {
    const Color plate = Over(Color::FromRgba8(0x0c0c12cc), Color::White());
    const Color blue = {0.0f, 0.0f, 1.0f, 1.0f};
    EXPECT_LT(ContrastRatio(blue, plate), kLargeTitleContrast);
    const Color lifted = LiftToContrast(blue, plate, kBodyContrast);
    EXPECT_GE(ContrastRatio(lifted, plate), kBodyContrast);
    EXPECT_LT(ContrastRatio(lifted, plate), kBodyContrast + 0.1f);  // just enough: the hue stays
    EXPECT_GT(lifted.b, lifted.r);
    const Color yellow = {1.0f, 1.0f, 0.0f, 0.5f};
    const Color kept = LiftToContrast(yellow, plate, kBodyContrast);
    EXPECT_EQ(kept.r, yellow.r);
    EXPECT_EQ(kept.b, yellow.b);
    EXPECT_EQ(kept.a, 0.5f);
    EXPECT_NEAR(ContrastRatio(Color::Black(), Color::White()), 21.0f, 0.01f);
}

}  // namespace
}  // namespace zorblent
