#include "replay/RoundCapture.h"

#include "game/Game.h"
#include "game/progress/PreferenceKeys.h"
#include "replay/RoundRules.h"

namespace zorblent {

namespace {

constexpr std::size_t kMaxAnswersPerStep = 4096;
constexpr std::size_t kKeyReserve = 40;

// Counts an indexed key once per index, so m_prefs is sized for a store that holds them all and
// SnapshotStart can fill it without a bounds check.
std::size_t SavedKeyCount() {
    std::size_t n = 0;
    for (const SavedKey& k : kSavedKeys)
        if (k.type != SavedType::Nothing) n += static_cast<std::size_t>(SavedIndexCount(k.index));
    return n;
}

}  // namespace

RoundCapture::RoundCapture(AudioJournal& journal) : m_journal(journal) {
    m_start.ticket.reserve(kMaxReplayTicketBytes);
    m_prefs.resize(SavedKeyCount());
    for (ReplayPref& p : m_prefs) p.key.reserve(kKeyReserve);
    m_answers.reserve(kMaxAnswersPerStep);
    m_journal.SetAnswerTap(this);
}

RoundCapture::~RoundCapture() {
    m_journal.SetAnswerTap(nullptr);
}

void RoundCapture::OnAnswer(AudioAnswer answer) {
    // A full buffer drops the answer rather than grow, which would allocate in the middle of a
    // frame. The flag then costs the round its replay in EndIfOver.
    if (m_answers.size() == m_answers.capacity()) {
        m_answersOverflowed = true;
        return;
    }
    m_answers.push_back(answer);
}

// Every saved value there is, as the round is entered; the round reads them through LoadData.
void RoundCapture::SnapshotStart(const Game& game) {
    m_start.rulesVersion = kRoundRulesVersion;
    m_start.stage = static_cast<int>(game.m_difficulty);
    m_start.randomState = game.m_platform.random.GetState();
    m_start.musicStartSeek = game.m_musicCurrentStartSeekTime;
    m_start.frameClock = game.m_platform.time.FrameClockPrecise();
    m_start.coinsShown = game.m_coinsInterpolated;
    m_start.coinBounceTime = game.m_coinBounceTime;
    m_start.ticket.clear();
    const PreferencesStore& prefs = game.m_platform.preferences;
    m_prefCount = 0;
    for (const SavedKey& k : kSavedKeys) {
        if (k.type == SavedType::Nothing) continue;
        const int count = SavedIndexCount(k.index);
        for (int i = 0; i < count; ++i) {
            const IndexedKey indexed(k.name, i);
            const std::string_view key = k.index == SavedIndex::None ? k.name : indexed.View();
            if (!prefs.HasKey(key)) continue;
            ReplayPref& p = m_prefs[m_prefCount++];
            p.key.assign(key);
            p.isFloat = k.type == SavedType::Float;
            p.intValue = p.isFloat ? 0 : prefs.GetInt(key);
            p.floatValue = p.isFloat ? prefs.GetFloat(key) : 0.0f;
        }
    }
}

// Called inside the step that begins the round, after its start was taken: the round now starts
// from the ticket's seed, whatever the generator held before.
std::optional<int> RoundCapture::TakeRoundSeed(int stage) {
    if (!takeTicket) return std::nullopt;
    const std::optional<HeldTicket> ticket = takeTicket(stage);
    if (!ticket || !IsReplayTicketId(ticket->id)) return std::nullopt;
    m_start.randomState = Random(ticket->seed).GetState();
    m_start.ticket.assign(ticket->id);
    return ticket->seed;
}

void RoundCapture::BeforeStep(const Game& game) {
    m_answers.clear();
    m_stateBefore = static_cast<int>(game.m_gameState);
    // The start has to be the state before the entering step, and which step that is shows only
    // once it has run, so the snapshot is retaken before each step outside a round.
    if (!m_inRound) SnapshotStart(game);
}

namespace {

bool InRoundState(GameState state) {
    return state == GameState::Playing || state == GameState::Tutorial;
}

}  // namespace

bool RoundCapture::BeginOrContinue(const Game& game) {
    if (m_inRound) {
        m_reachedPlaying = m_reachedPlaying || game.m_gameState == GameState::Playing;
        return true;
    }
    const auto before = static_cast<GameState>(m_stateBefore);
    // Only a crossing from outside into Playing or Tutorial begins a round. A capture attached in
    // mid-round finds both states inside and waits for the next round, having no start to record.
    if (!InRoundState(game.m_gameState) || InRoundState(before)) return false;
    // The step that entered the round (or the tutorial before it) is not written: whoever plays
    // the replay enters it itself, from the start state above.
    m_start.audioSources = game.m_musicCurrent != nullptr;
    m_start.throughTutorial = game.m_gameState == GameState::Tutorial;
    m_reachedPlaying = !m_start.throughTutorial;
    m_writer.Begin(m_start, std::span<const ReplayPref>(m_prefs.data(), m_prefCount));
    m_inRound = true;
    // Overflow in earlier steps or in the entering step is forgiven, since their answers are not
    // written.
    m_answersOverflowed = false;
    return false;
}

// Runs after the step is written, so the step that leaves the round is the replay's last. A
// discarded round leaves m_lastReplay as it was.
void RoundCapture::EndIfOver(const Game& game) {
    if (InRoundState(game.m_gameState)) return;
    m_inRound = false;
    if (m_answersOverflowed) return;  // a step asked more than a replay can hold: nothing true to keep
    if (!m_reachedPlaying) return;    // a tutorial left before its round began: no round to keep
    m_lastReplay = m_writer.Finish();
    if (onRoundReplay) onRoundReplay(m_lastReplay);
}

std::vector<std::uint8_t> RoundCapture::ReplaySoFar() const {
    return m_inRound ? m_writer.Finish() : std::vector<std::uint8_t>{};
}

void RoundCapture::AfterFrame(const Game& game, const FrameInput& input) {
    if (!BeginOrContinue(game)) return;
    m_writer.Frame(input, m_answers);
    EndIfOver(game);
}

void RoundCapture::AfterPress(const Game& game, std::string_view handler) {
    if (!BeginOrContinue(game)) return;
    m_writer.Press(handler, m_answers);
    EndIfOver(game);
}

void RoundCapture::AfterAppPause(const Game& game, bool paused) {
    if (!BeginOrContinue(game)) return;
    m_writer.AppPause(paused, m_answers);
    EndIfOver(game);
}

}  // namespace zorblent
