// The five stage themes, one per stage, each in its own file. Each sounds like its stage's name:
// "8-BIT" is a classic four-channel console (two pulses, a triangle, noise), and each stage after
// it adds what the next generation of machines could do, up to the wide, echoing "128-BIT".
#pragma once

#include <array>

#include "engine/audio/ClipData.h"
#include "engine/audio/synth/Song.h"

namespace zorblent::synth {

enum class Theme { Easy, Medium, Hard, Insane, Ludicrous, Count };

struct ThemeInfo {
    Theme theme;
    const char* clipId;
    const char* stageName;
    float bpm;
};

inline constexpr std::array<ThemeInfo, 5> kThemes = {{
    {Theme::Easy, "musicEasy", "8-BIT", 120.0f},
    {Theme::Medium, "musicMedium", "16-BIT", 135.0f},
    {Theme::Hard, "musicHard", "32-BIT", 144.0f},
    {Theme::Insane, "musicInsane", "64-BIT", 156.0f},
    {Theme::Ludicrous, "musicLudicrous", "128-BIT", 175.0f},
}};

Song Theme8Bit();
Song Theme16Bit();
Song Theme32Bit();
Song Theme64Bit();
Song Theme128Bit();

Song ThemeSong(Theme theme);
ClipData RenderTheme(Theme theme);

}  // namespace zorblent::synth
