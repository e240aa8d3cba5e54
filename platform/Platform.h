// Everything of the world that the game is handed at creation. Hosts build one of these from their
// own pieces (or the headless host's stand-ins) and keep it alive as long as the game.
#pragma once

#include "platform/Audio.h"
#include "platform/BuildSettings.h"
#include "platform/Font.h"
#include "platform/FrameInput.h"
#include "platform/Layout.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/ReplayShelf.h"
#include "platform/RoundSeeds.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace zorblent {

struct Platform {
    Time& time;
    Random& random;
    PreferencesStore& preferences;
    Audio& audio;
    App& app;
    Analytics& analytics;
    GameServices& gameServices;
    ShareSheet& shareSheet;
    TextResources& textResources;
    // The scene's fonts with their real metrics, for fitting texts to their boxes.
    const Fonts& fonts;
    const BuildSettings& settings;
    // Placement of the interface on the current screen; the host keeps it up to date.
    CanvasMetrics canvas;
    // The kept replays, where the host keeps any (none: the stage select offers no watching).
    ReplayShelf* replays = nullptr;
    // Seeds for rounds, where the host has any (none: every round starts where the generator stands).
    RoundSeeds* roundSeeds = nullptr;
};

}  // namespace zorblent
