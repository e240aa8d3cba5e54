// Watching a kept replay: its round played again on a game of its own (a RoundPlayer: its own
// saved progress in memory, silent sources answered from the replay, the play field drawn), at the
// pace of the host's frames, with the stage's music playing on the host's audio in step with it.
// While watching, the host draws the viewer's scene instead of its game's and hands the viewer its
// presses and keys; the host's own game waits untouched, so watching changes no saved progress,
// coins or attempts.
//
// The controls (the scene's "watching" panel, and the keys): Space or Return pauses and goes on,
// D or the right arrow toggles double speed, Escape leaves. The round's own pause button pauses
// the watching too, though it is not drawn (nor is slow motion's hourglass): the watching panel has
// its own. After the replay's last step the picture stays at the round's end, and the panel shows the
// time reached with a button to watch the run again, until the player leaves.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/replay/RoundReplay.h"
#include "replay/RoundPlayer.h"

namespace zorblent {

class ReplayViewer {
public:
    ReplayViewer(ReplayAssets& assets, const Fonts& fonts, Audio& music);
    ~ReplayViewer();
    ReplayViewer(const ReplayViewer&) = delete;
    ReplayViewer& operator=(const ReplayViewer&) = delete;

    // Reads the replay and enters its round; false with the reason for a replay that cannot be
    // played (damaged, of another version, its game not starting).
    bool Start(std::span<const std::uint8_t> file, std::string* error);
    // A host's way in: reads the scene and language files of `assetDir` into `assets` the first
    // time (kept there for later viewers), then starts a viewer on `file`; null with the reason.
    static std::unique_ptr<ReplayViewer> Open(std::unique_ptr<ReplayAssets>& assets, const std::string& assetDir,
                                              const Fonts& fonts, Audio& music, std::span<const std::uint8_t> file,
                                              std::string* error);
    // One frame of the host: its keys, then the replay's frames that fall within its delta (none
    // while paused, twice as many while fast). Allocates nothing.
    void Advance(const FrameInput& host);
    // A button of the viewer's scene was clicked.
    void Press(std::string_view handler);

    bool Ended() const { return m_next == m_replay.steps.size(); }
    // The run was started again from its first step, on a new scene: once true after each restart.
    bool TakeRestarted() { return std::exchange(m_restarted, false); }
    // Whose run it is, for the caption: a player's name as typed, or empty for the player's own best.
    void NameRun(std::string_view playerName);
    // Hides the round's own pause control and hourglass from the pointer and the picture, and shows
    // them again. They stay in place for the round's rules, which the replay plays as they went.
    void HideRoundControls(bool hide);
    bool Left() const;
    // Why the replay stopped before its end (it went another way than recorded); empty otherwise.
    const std::string& Problem() const { return m_problem; }

    Game& game() { return *m_game; }
    Scene& scene();

private:
    void FollowMusic();
    bool Restart();

    RoundPlayer m_player;
    Audio& m_audio;
    RoundReplay m_replay;
    Game* m_game = nullptr;
    std::size_t m_next = 0;
    double m_owed = 0.0;  // seconds of the host's frames the replay has not played yet
    AudioSource* m_music = nullptr;
    bool m_loadedMusic = false;  // its clip was loaded for the viewer and is released after
    bool m_musicPaused = false;
    float m_musicPitch = 1.0f;
    std::string m_problem;
    std::vector<std::uint8_t> m_file;  // kept to watch the run again
    std::optional<std::string> m_runName;
    bool m_restarted = false;
    bool m_restartFailed = false;
    bool m_shownEnd = false;
    Element* m_roundControls[2] = {nullptr, nullptr};
    Vec3 m_roundControlScales[2];
};

}  // namespace zorblent
