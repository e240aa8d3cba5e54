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

ReplayViewer::~ReplayViewer() {
    if (m_music == nullptr) return;
    m_music->Stop();
    m_music->SetPitch(1.0f);
    if (m_loadedMusic && m_music->Clip() != nullptr) m_music->Clip()->UnloadAudioData();
}

bool ReplayViewer::Left() const {
    return m_game != nullptr && m_game->m_watchingLeft;
}

Scene& ReplayViewer::scene() {
    return m_player.scene();
}

bool ReplayViewer::Start(std::span<const std::uint8_t> file, std::string* error) {
    if (!DecodePlayableReplay(file, &m_replay, error)) return false;
    if (!m_player.Enter(m_replay, true, error)) return false;
    m_game = &m_player.game();
    m_game->BeginWatching();
    m_next = 0;
    m_owed = 0.0;
    if (m_replay.start.audioSources) {
        const std::string name = "music" + std::string(DifficultyName(static_cast<Difficulty>(m_replay.start.stage)));
        m_music = m_audio.FindSource(name);
    }
    if (m_music != nullptr) {
        AudioClip* clip = m_music->Clip();
        if (clip != nullptr && clip->LoadState() != AudioDataLoadState::Loaded) {
            clip->LoadAudioData();
            m_loadedMusic = true;
        }
        // Stopped first: a source already playing (the stage select's) would start over from 0.
        m_music->Stop();
        m_music->SetTime(m_replay.start.musicStartSeek);
        m_music->SetPitch(1.0f);
        m_music->Play();
    }
    return true;
}

std::unique_ptr<ReplayViewer> ReplayViewer::Open(std::unique_ptr<ReplayAssets>& assets, const std::string& assetDir,
                                                 const Fonts& fonts, Audio& music, std::span<const std::uint8_t> file,
                                                 std::string* error) {
    if (!assets) {
        auto read = std::make_unique<ReplayAssets>();
        if (!read->Read(assetDir, error)) return nullptr;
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
        handler == "OnWatchingLeavePressed")
        m_game->CallHandler(handler);
}

void ReplayViewer::Advance(const FrameInput& host) {
    if (m_game == nullptr || Left()) return;
    Game& game = *m_game;
    if (host.KeyDown(Key::Escape)) game.OnWatchingLeavePressed();
    if (host.KeyDown(Key::Space) || host.KeyDown(Key::Return)) game.OnWatchingPausePressed();
    if (host.KeyDown(Key::D) || host.KeyDown(Key::RightArrow)) game.OnWatchingSpeedPressed();
    if (Left()) return;
    if (!game.m_watchingPaused && !Ended()) {
        const double speed = game.m_watchingFast ? 2.0 : 1.0;
        m_owed = std::min(m_owed + static_cast<double>(host.unscaledDeltaTime) * speed, kMostOwedSeconds);
        while (!Ended()) {
            const ReplayStep& step = m_replay.steps[m_next];
            if (step.kind == ReplayStepKind::Frame) {
                const double delta = static_cast<double>(step.input.unscaledDeltaTime);
                if (delta > m_owed) break;
                m_owed -= delta;
            }
            ++m_next;
            if (!m_player.Play(m_replay, step, &m_problem)) m_next = m_replay.steps.size();
        }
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
    const float pitch = (m_game->m_slowMotion ? 0.5f : 1.0f) * (m_game->m_watchingFast ? 2.0f : 1.0f);
    if (pitch != m_musicPitch) {
        m_musicPitch = pitch;
        m_music->SetPitch(pitch);
    }
}

}  // namespace zorblent
