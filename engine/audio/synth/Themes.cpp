/*
 * Picks the song for a stage and renders it; ThemeCacheKey uses the same choice, so key and audio
 * come from one recipe.
 */
#include "engine/audio/synth/Themes.h"

#include "engine/audio/synth/ThemeKit.h"

namespace zorblent::synth {

Song ThemeSong(Theme theme) {
    switch (theme) {
        case Theme::Easy:
            return Theme8Bit();
        case Theme::Medium:
            return Theme16Bit();
        case Theme::Hard:
            return Theme32Bit();
        case Theme::Insane:
            return Theme64Bit();
        // Count is no stage, but like Ludicrous it gets the 128-bit song.
        case Theme::Ludicrous:
        case Theme::Count:
            break;
    }
    return Theme128Bit();
}

ClipData RenderTheme(Theme theme) {
    return RenderSong(ThemeSong(theme));
}

}  // namespace zorblent::synth
