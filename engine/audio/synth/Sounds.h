// The ten interface and game sounds, each short and made for its moment: a bright accept, a dull
// refusal, a soft tick for browsing, a chime of welcome, a harsh death, a rising expansion (the
// round plays it faster on faster stages, so its rise spans two measures of any tempo), three
// fanfares and a coin blip short enough to repeat twenty times a second.
#pragma once

#include <array>

#include "engine/audio/ClipData.h"

namespace zorblent::synth {

enum class Sound {
    UIAccept,
    UIDenied,
    UICycle,
    UIWelcome,
    PlayerDead,
    PlayerExpand,
    Congratulations,
    NewRecord,
    NewUnlock,
    Coin,
    Count
};

struct SoundInfo {
    Sound sound;
    const char* clipId;
    float seconds;  // length at pitch 1
    float peakDb;   // the sound's level, its highest peak in dBFS
};

inline constexpr std::array<SoundInfo, 10> kSounds = {{
    {Sound::UIAccept, "uiAccept", 0.20f, -5.0f},
    {Sound::UIDenied, "uiDenied", 0.32f, -5.0f},
    {Sound::UICycle, "uiCycle", 0.06f, -9.0f},
    {Sound::UIWelcome, "uiWelcome", 1.40f, -5.0f},
    {Sound::PlayerDead, "playerDead", 1.00f, -3.0f},
    {Sound::PlayerExpand, "playerExpand", 4.00f, -8.0f},  // two measures at 120 beats per minute
    {Sound::Congratulations, "congratulations", 3.00f, -4.0f},
    {Sound::NewRecord, "newRecord", 1.40f, -4.0f},
    {Sound::NewUnlock, "newUnlock", 1.80f, -4.0f},
    {Sound::Coin, "coin", 0.24f, -8.0f},
}};

ClipData RenderSound(Sound sound);

}  // namespace zorblent::synth
