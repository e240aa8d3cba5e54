// Plays a round replay through the game's own rules: the real Game on a world of its own, with no
// window and no sound. The audio is a set of silent sources whose answers, within the round, are
// the ones the replay recorded; a step that asks other questions than recorded went another way
// than the round did, and playing stops there.
//
// The round is entered as the game enters it, from the replay's start: the saved progress loaded,
// the stage chosen, the music cued, the random generator where it stood, then Playing (or the
// tutorial, for a round that began with it).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/MemoryPreferences.h"
#include "engine/replay/AudioJournal.h"
#include "engine/replay/RoundReplay.h"
#include "platform/BuildSettings.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "replay/ReplayAssets.h"

namespace zorblent {

class Game;

class RoundPlayer {
public:
    // With `fonts`, texts are fitted to their boxes as the round showed them (a viewer draws them);
    // without, nothing is measured (the round's rules never measure text).
    explicit RoundPlayer(ReplayAssets& assets, const Fonts* fonts = nullptr);
    ~RoundPlayer();
    RoundPlayer(const RoundPlayer&) = delete;
    RoundPlayer& operator=(const RoundPlayer&) = delete;

    // Builds the game at the round's start; false with the reason. A checker need not draw the
    // field (the round's rules never read it); a viewer does.
    bool Enter(const RoundReplay& replay, bool drawsField, std::string* error);
    // Plays one step of `replay`; false with the reason when it went another way than recorded.
    bool Play(const RoundReplay& replay, const ReplayStep& step, std::string* error);

    Game& game() { return *m_game; }
    Scene& scene() { return *m_scene; }

private:
    class SilentSources;
    class NullServices;

    ReplayAssets& m_assets;
    const Fonts* m_fonts;
    Time m_time;
    Random m_random;
    MemoryPreferences m_preferences;
    BuildSettings m_settings;  // none: a replayed round links to nothing
    std::unique_ptr<SilentSources> m_sources;
    std::unique_ptr<AudioJournal> m_journal;
    std::unique_ptr<NullServices> m_services;
    std::unique_ptr<Platform> m_platform;
    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<Game> m_game;
};

}  // namespace zorblent
