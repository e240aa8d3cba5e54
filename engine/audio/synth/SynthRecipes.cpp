/*
 * Maps clip ids to recipes that pair a length in frames, worked out at once, with a function that
 * renders the clip when it is called. SynthClipRecipe searches the theme table, then the sound
 * table; the cached and silent variants start from its result, so all three agree on ids and
 * lengths. The id list and the scene's entries read their clip ids from the same tables, which
 * keeps them in step with the lookup.
 */
#include "engine/audio/synth/SynthRecipes.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/synth/Sounds.h"
#include "engine/audio/synth/ThemeCacheKey.h"
#include "engine/audio/synth/ThemeKit.h"
#include "engine/audio/synth/Themes.h"

namespace zorblent {

namespace {

struct SourceName {
    synth::Sound sound;
    const char* source;
};

constexpr SourceName kSourceNames[] = {
    {synth::Sound::UIAccept, "soundUIAccept"},
    {synth::Sound::UIDenied, "soundUIDenied"},
    {synth::Sound::UICycle, "soundUICycle"},
    {synth::Sound::UIWelcome, "soundUIWelcome"},
    {synth::Sound::PlayerDead, "soundPlayerDead"},
    {synth::Sound::PlayerExpand, "soundPlayerExpand"},
    {synth::Sound::Congratulations, "soundCongratulations"},
    {synth::Sound::NewRecord, "soundNewRecord"},
    {synth::Sound::NewUnlock, "soundNewUnlock"},
    {synth::Sound::Coin, "soundCoin"},
};

}  // namespace

// Each function captures just the enum value, so a recipe stays usable after the caller's id text
// is gone.
std::optional<ClipRecipe> SynthClipRecipe(std::string_view clipId) {
    for (const synth::ThemeInfo& t : synth::kThemes)
        if (clipId == t.clipId)
            return ClipRecipe{synth::LoopFrames(t.bpm, synth::kThemeMeasures),
                              [theme = t.theme] { return synth::RenderTheme(theme); }};
    for (const synth::SoundInfo& s : synth::kSounds)
        if (clipId == s.clipId)
            return ClipRecipe{std::llround(s.seconds * kAudioSampleRate),
                              [sound = s.sound] { return synth::RenderSound(sound); }};
    return std::nullopt;
}

std::string ThemeCacheEntry(std::string_view clipId) {
    return std::string(clipId) + ".clip";
}

ClipRecipeLookup CachedSynthClipRecipes(ByteStore& cache, ClipCacheReport report) {
    return [&cache, report = std::move(report)](std::string_view clipId) -> std::optional<ClipRecipe> {
        std::optional<ClipRecipe> recipe = SynthClipRecipe(clipId);
        const auto theme = std::find_if(synth::kThemes.begin(), synth::kThemes.end(),
                                        [clipId](const synth::ThemeInfo& t) { return clipId == t.clipId; });
        // Unknown ids stay empty and sounds go back uncached, so the code below has both a recipe
        // and a theme to dereference.
        if (!recipe || theme == synth::kThemes.end()) return recipe;
        return CachedRecipe(
            std::move(*recipe), cache, ThemeCacheEntry(clipId), [t = theme->theme] { return synth::ThemeCacheKey(t); },
            report);
    };
}

std::optional<ClipRecipe> SilentClipRecipe(std::string_view clipId) {
    std::optional<ClipRecipe> recipe = SynthClipRecipe(clipId);
    if (recipe) {
        // The frame count is captured before the assignment replaces `make`, so the silence is as
        // long as the audible clip.
        recipe->make = [frames = recipe->frames] {
            ClipData silent;
            silent.frames = frames;
            return silent;
        };
    }
    return recipe;
}

std::vector<std::string_view> SynthClipIds() {
    std::vector<std::string_view> ids;
    for (const synth::ThemeInfo& t : synth::kThemes) ids.push_back(t.clipId);
    for (const synth::SoundInfo& s : synth::kSounds) ids.push_back(s.clipId);
    return ids;
}

std::vector<SoundEntry> StandardSoundEntries() {
    std::vector<SoundEntry> entries;
    // The enum value serves as the row number, so kSounds must keep the enum's order: Coin is 9
    // and has to find "coin" in the tenth row.
    for (const SourceName& n : kSourceNames)
        entries.push_back({n.source, synth::kSounds[static_cast<std::size_t>(n.sound)].clipId, false, 1.0f});
    for (const synth::ThemeInfo& t : synth::kThemes) entries.push_back({t.clipId, t.clipId, true, 1.0f});
    return entries;
}

}  // namespace zorblent
