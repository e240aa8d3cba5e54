// Records every round the game plays as a round replay. A host calls it around each step it hands
// the game (a frame, a press, an app pause): BeforeStep first, then the After call of that step.
// It notices the round begin (the game entering Playing, or the tutorial whose round carries on
// from it) and end (the game leaving them), and hands the finished replay to onRoundReplay; a
// tutorial left before its round began is no round and is not kept. Everything a frame needs is reserved up front:
// recording allocates nothing per frame; only finishing a round (compression) does.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/replay/AudioJournal.h"
#include "engine/replay/RoundReplay.h"
#include "platform/RoundSeeds.h"

namespace zorblent {

class Game;

// Also hands the game the seed of a round ticket as a round begins (the game's RoundSeeds), so that
// the replay begins where the round did and names the ticket.
class RoundCapture final : public AudioAnswerTap, public RoundSeeds {
public:
    // Hears the audio's answers through `journal` until destroyed.
    explicit RoundCapture(AudioJournal& journal);
    ~RoundCapture() override;
    RoundCapture(const RoundCapture&) = delete;
    RoundCapture& operator=(const RoundCapture&) = delete;

    void BeforeStep(const Game& game);
    void AfterFrame(const Game& game, const FrameInput& input);
    void AfterPress(const Game& game, std::string_view handler);
    void AfterAppPause(const Game& game, bool paused);

    bool InRound() const { return m_inRound; }
    // The replay of the last round that ended; empty before one has.
    const std::vector<std::uint8_t>& LastReplay() const { return m_lastReplay; }
    // The replay of the round being played, up to the last step (empty between rounds).
    std::vector<std::uint8_t> ReplaySoFar() const;
    // Called with each round's replay as the round ends.
    std::function<void(const std::vector<std::uint8_t>& replay)> onRoundReplay;
    // The ticket held for a round on a stage, taken (used up) as the round begins; unset or
    // nothing: the round is played without one.
    std::function<std::optional<HeldTicket>(int stage)> takeTicket;

    std::optional<int> TakeRoundSeed(int stage) override;

    void OnAnswer(AudioAnswer answer) override;

private:
    void SnapshotStart(const Game& game);
    // True when the step is one of the round's and should be written.
    bool BeginOrContinue(const Game& game);
    void EndIfOver(const Game& game);

    AudioJournal& m_journal;
    RoundReplayWriter m_writer;
    RoundReplayStart m_start;
    std::vector<ReplayPref> m_prefs;  // sized for every saved key once; m_prefCount of them in use
    std::size_t m_prefCount = 0;
    std::vector<AudioAnswer> m_answers;
    bool m_answersOverflowed = false;
    int m_stateBefore = 0;
    bool m_inRound = false;
    bool m_reachedPlaying = false;
    std::vector<std::uint8_t> m_lastReplay;
};

}  // namespace zorblent
