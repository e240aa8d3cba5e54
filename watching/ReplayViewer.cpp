/*
 * Plays a decoded replay on the player's own game at the pace of the host's frames. Start must
 * succeed before frames are advanced: it decodes the file, enters the round, rewinds the step
 * index and starts the music. Each Advance then handles keys, adds the host's delta to the owed
 * time and spends it on recorded steps, and last brings the music in line with the pause, speed
 * and slow motion flags. Those flags live in the Game, where key and button handlers meet, so
 * Advance reads them afresh each frame.
 */
#include "watching/ReplayViewer.h"

#include <algorithm>

#include "game/Game.h"
#include "replay/ReplayCheck.h"

namespace zorblent {

namespace {

// At most the longest frame a host hands out, at double speed, is owed at once: a slow host (a
// loaded machine drawing in software) keeps the replay's pace, and after a stall, which the host
// already cuts to that longest frame, the replay goes on from where it was.
constexpr double kMostOwedSeconds = 2.0 * static_cast<double>(kMaxFrameDelta);

}  // namespace

ReplayViewer::ReplayViewer(ReplayAssets& assets, const Fonts& fonts, Audio& music)
    : m_player(assets, &fonts), m_audio(music) {}

// The music source belongs to the host's audio, so it goes back stopped and at normal pitch. Its
// clip is unloaded only if this viewer loaded it.
ReplayViewer::~ReplayViewer() {
    if (m_music == nullptr) return;
    m_music->Stop();
    m_music->SetPitch(1.0f);
    if (m_loadedMusic && m_music->Clip() != nullptr) m_music->Clip()->UnloadAudioData();
}

bool ReplayViewer::Left() const {
    return m_restartFailed || (m_game != nullptr && m_game->m_watchingLeft);
}

Scene& ReplayViewer::scene() {
    return m_player.scene();
}

bool ReplayViewer::Start(std::span<const std::uint8_t> file, std::string* error) {
    if (!DecodePlayableReplay(file, &m_replay, error)) return false;
    if (!m_player.Enter(m_replay, true, error)) return false;
    // Restart passes m_file itself, and assigning a vector from its own range is undefined, so
    // equal data pointers skip the copy.
    if (m_file.data() != file.data()) m_file.assign(file.begin(), file.end());
    m_game = &m_player.game();
    m_game->BeginWatching();
    if (m_runName) m_game->NameWatchedRun(*m_runName);
    m_roundControls[0] = scene().Find("playingPauseControl");
    m_roundControls[1] = m_game->playingSlowMotionButton;
    m_next = 0;
    m_owed = 0.0;
    m_shownEnd = false;
    if (m_replay.start.audioSources) {
        const std::string name = "music" + std::string(DifficultyName(static_cast<Difficulty>(m_replay.start.stage)));
        m_music = m_audio.FindSource(name);
    }
    if (m_music != nullptr) {
        AudioClip* clip = m_music->Clip();
        if (clip != nullptr && clip->LoadState() != AudioDataLoadState::Loaded) {
            clip->LoadAudioData();
            // Not cleared by a later Start: a restart may find the clip already loaded, yet the
            // destructor must still release it.
            m_loadedMusic = true;
        }
        // Stopped first: a source already playing (the stage select's) would start over from 0.
        m_music->Stop();
        m_music->SetTime(m_replay.start.musicStartSeek);
        m_music->SetPitch(1.0f);
        m_musicPitch = 1.0f;
        m_musicPaused = false;
        m_music->Play();
    }
    return true;
}

// The same run from its first step, on a game of its own again.
bool ReplayViewer::Restart() {
    // Read before Start, which puts a new round behind m_game and would lose the chosen speed.
    const bool fast = m_game->m_watchingFast;
    std::string error;
    if (!Start(m_file, &error)) {
        m_problem = error;
        m_restartFailed = true;
        // With no game, Press and Advance return at once, while m_restartFailed makes Left() true
        // so the host can close the viewer.
        m_game = nullptr;
        return false;
    }
    m_game->m_watchingFast = fast;
    m_game->RefreshWatchingControls();
    m_restarted = true;
    return true;
}

void ReplayViewer::NameRun(std::string_view playerName) {
    m_runName = std::string(playerName);
    if (m_game != nullptr) m_game->NameWatchedRun(playerName);
}

// Hide and show must alternate, hide first: a second hide would save the zero scales over the real
// ones.
void ReplayViewer::HideRoundControls(bool hide) {
    for (std::size_t i = 0; i < 2; ++i) {
        Element* e = m_roundControls[i];
        if (e == nullptr) continue;
        if (hide) {
            m_roundControlScales[i] = e->localScale;
            e->localScale = {0.0f, 0.0f, 0.0f};
        } else {
            e->localScale = m_roundControlScales[i];
        }
    }
}

std::unique_ptr<ReplayViewer> ReplayViewer::Open(std::unique_ptr<ReplayAssets>& assets, const std::string& assetDir,
                                                 const Fonts& fonts, Audio& music, std::span<const std::uint8_t> file,
                                                 std::string* error) {
    if (!assets) {
        auto read = std::make_unique<ReplayAssets>();
        if (!read->Read(assetDir, error)) return nullptr;
        // Handed over only after a successful read, so a failed one leaves `assets` empty and the
        // next Open reads again.
        assets = std::move(read);
    }
    auto viewer = std::make_unique<ReplayViewer>(*assets, fonts, music);
    if (!viewer->Start(file, error)) return nullptr;
    return viewer;
}

void ReplayViewer::Press(std::string_view handler) {
    if (m_game == nullptr) return;
    if (handler == "OnPlayingPausedPressed") handler = "OnWatchingPausePressed";
    if (handler == "OnWatchingPausePressed" || handler == "OnWatchingSpeedPressed" ||
        handler == "OnWatchingLeavePressed" || handler == "OnWatchingAgainPressed")
        m_game->CallHandler(handler);
}

void ReplayViewer::Advance(const FrameInput& host) {
    if (m_game == nullptr || Left()) return;
    Game& game = *m_game;
    if (host.KeyDown(Key::Escape)) game.OnWatchingLeavePressed();
    if (host.KeyDown(Key::Space) || host.KeyDown(Key::Return)) game.OnWatchingPausePressed();
    if (host.KeyDown(Key::D) || host.KeyDown(Key::RightArrow)) game.OnWatchingSpeedPressed();
    if (Left()) return;
    if (game.m_watchingAgain) {
        if (!Restart()) return;
        // Goes through m_game, since the restart made the `game` reference above stale.
        m_game->m_watchingPaused = false;
    }
    if (!m_game->m_watchingPaused && !Ended()) {
        const double speed = m_game->m_watchingFast ? 2.0 : 1.0;
        // For example, a 0.02 s host frame at double speed owes 0.04 s: two recorded frames of
        // 0.016 s play and 0.008 s carries over.
        m_owed = std::min(m_owed + static_cast<double>(host.unscaledDeltaTime) * speed, kMostOwedSeconds);
        while (!Ended()) {
            const ReplayStep& step = m_replay.steps[m_next];
            // Only frame steps cost time; other kinds play as soon as they are reached.
            if (step.kind == ReplayStepKind::Frame) {
                const double delta = static_cast<double>(step.input.unscaledDeltaTime);
                if (delta > m_owed) break;
                m_owed -= delta;
            }
            ++m_next;
            // A failed step moves the index to the end, so Ended() turns true and the end panel
            // shows below.
            if (!m_player.Play(m_replay, step, &m_problem)) m_next = m_replay.steps.size();
        }
    }
    if (Ended() && !m_shownEnd) {
        m_shownEnd = true;
        m_game->ShowWatchingEnd();
    }
    FollowMusic();
}

// The music plays at the round's pace: half in slow motion, doubled while fast, held while paused.
void ReplayViewer::FollowMusic() {
    if (m_music == nullptr) return;
    const bool paused = m_game->m_watchingPaused;
    if (paused != m_musicPaused) {
        m_musicPaused = paused;
        if (paused) {
            m_music->Pause();
        } else {
            m_music->UnPause();
        }
    }
    // Both factors can apply at once: slow motion while fast gives 0.5 * 2 = 1, the normal pitch.
    const float pitch = (m_game->m_slowMotion ? 0.5f : 1.0f) * (m_game->m_watchingFast ? 2.0f : 1.0f);
    if (pitch != m_musicPitch) {
        m_musicPitch = pitch;
        m_music->SetPitch(pitch);
    }
}

}  // namespace zorblent
