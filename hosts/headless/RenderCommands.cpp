/*
 * Renders one of the built-in pieces of music or sounds to a WAV file and prints measurements of
 * the clip. The caller asks IsRenderCommand first, then hands the same arguments to
 * RunRenderCommand, which looks the name up in the synth tables, renders the clip, writes it and
 * only then measures it. Failures go to the log and come back as an exit status, so the JSON line
 * appears only after a successful write.
 */
#include "hosts/headless/RenderCommands.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/synth/Loudness.h"
#include "engine/audio/synth/Sounds.h"
#include "engine/audio/synth/Themes.h"
#include "engine/audio/synth/Wav.h"
#include "platform/Log.h"

namespace zorblent {

namespace {

constexpr std::string_view kMusicFlag = "--render-music";
constexpr std::string_view kSoundFlag = "--render-sound";
// Paired by index with synth::kThemes in FindTheme, so the order must match and the theme table
// must not outgrow this list.
constexpr const char* kDifficultyNames[] = {"Easy", "Medium", "Hard", "Insane", "Ludicrous"};

std::optional<synth::Theme> FindTheme(std::string_view name) {
    for (std::size_t i = 0; i < synth::kThemes.size(); ++i) {
        const synth::ThemeInfo& t = synth::kThemes[i];
        if (name == t.stageName || name == t.clipId || name == kDifficultyNames[i] || name == std::to_string(i))
            return t.theme;
    }
    return std::nullopt;
}

// Takes three spellings. For the id "coin" they are "coin" and "soundCoin"; for "uiAccept" the
// capital gives "soundUiAccept", and the "ui" rule adds "soundUIAccept".
std::optional<synth::Sound> FindSound(std::string_view name) {
    for (const synth::SoundInfo& s : synth::kSounds) {
        const std::string id = s.clipId;
        std::string source = "sound" + id;
        // Index 5 is the first letter after "sound". The cast to unsigned char is needed because
        // toupper is undefined for negative values.
        source[5] = static_cast<char>(std::toupper(static_cast<unsigned char>(source[5])));
        if (name == id || name == source || (id.rfind("ui", 0) == 0 && name == "soundUI" + id.substr(2)))
            return s.sound;
    }
    return std::nullopt;
}

int Usage(const std::string& problem) {
    LogError("render",
             problem +
                 "\nusage: zorblent-sim --render-music STAGE FILE.wav   (STAGE: 8-BIT .. 128-BIT, Easy .. Ludicrous, 0 "
                 ".. 4)\n"
                 "       zorblent-sim --render-sound NAME FILE.wav    (NAME: uiAccept, uiDenied, uiCycle, uiWelcome,\n"
                 "                                                     playerDead, playerExpand, congratulations,\n"
                 "                                                     newRecord, newUnlock, coin)");
    return 2;
}

}  // namespace

bool IsRenderCommand(int argc, char** argv) {
    return argc >= 2 && (argv[1] == kMusicFlag || argv[1] == kSoundFlag);
}

// Expects IsRenderCommand to have said yes: a flag other than the music one is taken as the sound
// flag.
int RunRenderCommand(int argc, char** argv) {
    if (argc != 4) return Usage("expected a name and a file");
    const bool music = argv[1] == kMusicFlag;
    const auto start = std::chrono::steady_clock::now();
    ClipData clip;
    if (music) {
        const std::optional<synth::Theme> theme = FindTheme(argv[2]);
        if (!theme) return Usage("no stage named '" + std::string(argv[2]) + "'");
        clip = synth::RenderTheme(*theme);
    } else {
        const std::optional<synth::Sound> sound = FindSound(argv[2]);
        if (!sound) return Usage("no sound named '" + std::string(argv[2]) + "'");
        clip = synth::RenderSound(*sound);
    }
    // Taken before the file is written, so makeSeconds covers the name lookup and the synthesis
    // but not the disk.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (const std::string error = synth::WriteWav(clip, argv[3]); !error.empty()) {
        LogError("render", error);
        return 1;
    }
    float peak = 0.0f;
    // A silent clip has no samples read and keeps a peak of 0. The floor of 1e-9 below then prints
    // -180 dB instead of the logarithm of zero; a peak of 0.5 prints -6.02.
    for (std::int64_t i = 0; i < (clip.Silent() ? 0 : clip.frames); ++i)
        peak = std::max({peak, std::fabs(clip.Sample(i, 0)), std::fabs(clip.Sample(i, 1))});
    std::printf(
        "{\"file\":\"%s\",\"frames\":%lld,\"seconds\":%.4f,\"peakDb\":%.2f,\"loudness\":%.2f,\"makeSeconds\":%.3f}\n",
        argv[3], static_cast<long long>(clip.frames), FramesToSeconds(static_cast<double>(clip.frames)),
        20.0 * std::log10(std::max(peak, 1e-9f)), synth::IntegratedLoudness(clip, kAudioSampleRate), seconds);
    return 0;
}

}  // namespace zorblent
