// A long stretch of random play on the real game: touches, keys, button presses (pressed as their
// handlers, shown or not), the app paused and resumed, the screen resized, the game services'
// requests answered. After every frame the game must be in a valid state, its coins never negative
// and always what was earned less what was spent; quiet stretches along the way must allocate
// nothing; and once the player lets go, nothing is left waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "hosts/headless/HeadlessHost.h"
#include "tests/support/AllocationCounter.h"

namespace zorblent {
namespace {

constexpr int kFrames = 1000000;

// A longer soak by hand: ZORBLENT_SOAK_FRAMES=20000000 build/tests/test_soak
int FramesToRun() {
    const char* frames = std::getenv("ZORBLENT_SOAK_FRAMES");
    return frames != nullptr && std::atoi(frames) > 0 ? std::atoi(frames) : kFrames;
}
constexpr int kQuietEvery = 20000;  // frames between the quiet stretches whose allocations count
constexpr int kQuietWarm = 120;
constexpr int kQuietCounted = 240;

class Soak {
public:
    explicit Soak(unsigned seed) : m_host(Options(seed)), m_random(seed) {
        std::string error;
        EXPECT_TRUE(m_host.Start(&error)) << error;
        for (const auto& e : m_host.scene().Elements()) {
            if (!e->button || e->button->onClick.empty()) continue;
            m_buttons.push_back(e.get());
            m_handlers.push_back(e->button->onClick);
        }
        std::sort(m_handlers.begin(), m_handlers.end());
        m_handlers.erase(std::unique(m_handlers.begin(), m_handlers.end()), m_handlers.end());
        m_spent = Spent();
    }

    static HeadlessOptions Options(unsigned seed) {
        HeadlessOptions options;
        options.seed = static_cast<int>(seed);
        options.sound = HeadlessSound::Timing;  // the engine's mixer on a simulated device
        return options;
    }

    HeadlessHost& host() { return m_host; }
    int frames() const { return m_frames; }
    int quietChecked() const { return m_quietChecked; }

    // One frame, with a random event before it now and then. False once an invariant broke.
    bool Step() {
        if (Chance(0.08)) RandomEvent();
        const float delta = Chance(0.01) ? Uniform(0.0f, 1.0f / 3.0f) : HeadlessHost::kDefaultDelta;
        m_host.Frame(delta);
        ++m_frames;
        ++m_stateFrames[static_cast<std::size_t>(m_host.game().m_gameState)];
        return Check();
    }
    const std::array<int, kGameStateCount>& stateFrames() const { return m_stateFrames; }

    // Frames with no input at all; the counted ones must not allocate unless the game changed
    // state or sent an event, which are not steady frames.
    bool Quiet() {
        ReleaseEverything();
        for (int i = 0; i < kQuietWarm; ++i)
            if (!QuietFrame()) return false;
        const GameState state = m_host.game().m_gameState;
        const std::size_t events = m_host.world().analytics.events.size();
        const std::size_t requests = ServiceRequests();
        const std::int64_t before = alloc::Allocations();
        for (int i = 0; i < kQuietCounted; ++i)
            if (!QuietFrame()) return false;
        const std::int64_t allocations = alloc::Allocations() - before;
        if (state != m_host.game().m_gameState || events != m_host.world().analytics.events.size() ||
            requests != ServiceRequests())
            return true;
        ++m_quietChecked;
        EXPECT_EQ(allocations, 0) << "a quiet stretch on " << GameStateName(state) << " after " << m_frames
                                  << " frames";
        return allocations == 0;
    }

    void ReleaseEverything() {
        for (int finger : m_fingers) m_host.TouchEnd(finger);
        m_fingers.clear();
        for (int k = 0; k < static_cast<int>(Key::Count); ++k) m_host.KeyUp(static_cast<Key>(k));
        if (m_paused) m_host.AppPause(m_paused = false);
        // A paused round goes on only after a press (then its countdown): the player makes it too,
        // or the round's clock, and the waits on it, would stand still for good.
        if (m_host.game().m_applicationPaused) m_host.Press("OnPlayingPausedPressed");
        AnswerServices(true);
    }

    // Answers every request the game-services client holds, as a network that came back would.
    void AnswerServices(bool success) {
        const ScoresStatus status = success ? ScoresStatus::Success : ScoresStatus::Failure;
        while (m_host.AnswerSignIn(success) || m_host.AnswerReport(success) || m_host.AnswerProgress(success) ||
               m_host.AnswerProfiles({})) {
        }
        for (int stage = 0; stage < kDifficultyCount; ++stage)
            while (m_host.AnswerScores(stage, status, {})) {
            }
    }

    // Requests sent to the game services so far (asked and still waiting, or reported).
    std::size_t ServiceRequests() {
        const ScriptedGameServices& s = m_host.world().gameServices;
        return s.pendingSignIns.size() + s.pendingReports.size() + s.pendingProgress.size() + s.pendingScores.size() +
               s.pendingProfiles.size() + s.reportedScores.size() + s.reportedProgress.size();
    }

private:
    bool QuietFrame() {
        m_host.Frame();
        ++m_frames;
        return Check();
    }

    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(m_random) < p; }
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_random); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    void RandomEvent() {
        const int kind = Pick(100);
        const auto screenX = [&] { return Uniform(0.0f, static_cast<float>(m_width)); };
        const auto screenY = [&] { return Uniform(0.0f, static_cast<float>(m_height)); };
        if (kind < 30) {
            if (m_fingers.size() < 3) {
                const int finger = m_nextFinger++;
                m_host.TouchBegin(finger, screenX(), screenY());
                m_fingers.push_back(finger);
            }
        } else if (kind < 45) {
            if (!m_fingers.empty())
                m_host.TouchMove(m_fingers[static_cast<std::size_t>(Pick(static_cast<int>(m_fingers.size())))],
                                 screenX(), screenY());
        } else if (kind < 60) {
            if (!m_fingers.empty()) {
                const auto at = m_fingers.begin() + Pick(static_cast<int>(m_fingers.size()));
                m_host.TouchEnd(*at);
                m_fingers.erase(at);
            }
        } else if (kind < 75) {
            const Key key = static_cast<Key>(Pick(static_cast<int>(Key::Count)));
            if (Chance(0.5)) {
                m_host.KeyDown(key);
            } else {
                m_host.KeyUp(key);
            }
        } else if (kind < 80) {
            // A shown button, as a player presses it.
            std::vector<const Element*>& shown = m_shownButtons;
            shown.clear();
            for (const Element* button : m_buttons)
                if (button->IsShown()) shown.push_back(button);
            if (!shown.empty())
                m_host.Press(shown[static_cast<std::size_t>(Pick(static_cast<int>(shown.size())))]->button->onClick);
        } else if (kind < 93) {
            // Any handler, its button shown or not: each must check that it may act.
            m_host.Press(m_handlers[static_cast<std::size_t>(Pick(static_cast<int>(m_handlers.size())))]);
        } else if (kind < 97) {
            m_paused = !m_paused;
            m_host.AppPause(m_paused);
        } else if (kind < 99) {
            AnswerServices(Chance(0.7));
        } else {
            constexpr int kSizes[][2] = {{1080, 1920}, {540, 960}, {1280, 720}, {1536, 2048}, {1080, 2340}, {320, 200}};
            const auto& size = kSizes[Pick(6)];
            m_width = size[0];
            m_height = size[1];
            m_host.SetScreen(m_width, m_height);
        }
    }

    int Spent() { return m_host.game().m_coinsTotal - m_host.game().m_coins; }

    bool Check() {
        Game& g = m_host.game();
        const int state = static_cast<int>(g.m_gameState);
        bool ok = state > static_cast<int>(GameState::Invalid) && state < kGameStateCount;
        EXPECT_TRUE(ok) << "state " << state << " after " << m_frames << " frames";
        ok = ok && g.m_coins >= 0 && g.m_coinsTotal == g.m_coinsTotalGameplay + g.m_coinsTotalReward;
        EXPECT_GE(g.m_coins, 0) << "after " << m_frames << " frames";
        EXPECT_EQ(g.m_coinsTotal, g.m_coinsTotalGameplay + g.m_coinsTotalReward) << "after " << m_frames << " frames";
        // Coins held are what was earned less what was spent: what was spent only grows. A reset
        // of the progress, and a development build's hidden coin counter, which hands out coins of
        // its own, start the count again.
        if (g.m_unlimitedCoinsCount != m_unlimitedCoinsCount || g.m_coinsTotal < m_coinsTotal) m_spent = Spent();
        m_unlimitedCoinsCount = g.m_unlimitedCoinsCount;
        m_coinsTotal = g.m_coinsTotal;
        const int spent = Spent();
        EXPECT_GE(spent, m_spent) << "coins appeared that were not earned, after " << m_frames << " frames";
        ok = ok && spent >= m_spent;
        m_spent = spent;
        EXPECT_EQ(m_host.world().preferences.GetInt("Coins"), g.m_coins) << "after " << m_frames << " frames";
        EXPECT_LT(g.m_scheduler.Pending(), Scheduler::kCapacity) << "the waits filled up after " << m_frames;
        return ok && m_host.world().preferences.GetInt("Coins") == g.m_coins &&
               g.m_scheduler.Pending() < Scheduler::kCapacity;
    }

    HeadlessHost m_host;
    std::mt19937 m_random;
    std::vector<std::string> m_handlers;
    std::vector<const Element*> m_buttons;
    std::vector<const Element*> m_shownButtons;
    std::vector<int> m_fingers;
    int m_nextFinger = 0;
    bool m_paused = false;
    int m_width = 1080, m_height = 1920;
    int m_frames = 0;
    int m_spent = 0;
    int m_unlimitedCoinsCount = 0;
    int m_coinsTotal = 0;
    int m_quietChecked = 0;
    std::array<int, kGameStateCount> m_stateFrames{};
};

TEST(Soak, AMillionFramesOfRandomPlayKeepEveryInvariant) {
    Soak soak(20261224);
    const int frames = FramesToRun();
    while (soak.frames() < frames) {
        const int next = std::min(frames, soak.frames() + kQuietEvery);
        while (soak.frames() < next) ASSERT_TRUE(soak.Step());
        ASSERT_TRUE(soak.Quiet());
    }
    // Once the player lets go, the game settles: no wait is left behind.
    soak.ReleaseEverything();
    soak.host().Frames(600);
    EXPECT_EQ(soak.host().game().m_scheduler.Pending(), 0);
    soak.AnswerServices(true);
    EXPECT_TRUE(soak.host().world().gameServices.pendingSignIns.empty());
    EXPECT_TRUE(soak.host().world().gameServices.pendingScores.empty());
    const int visited = static_cast<int>(
        std::count_if(soak.stateFrames().begin(), soak.stateFrames().end(), [](int n) { return n > 0; }));
    EXPECT_GE(visited, 12) << "the random play reaches most screens";
    RecordProperty("statesVisited", visited);
    RecordProperty("frames", soak.frames());
    RecordProperty("quietStretchesCounted", soak.quietChecked());
    EXPECT_GT(soak.quietChecked(), 0);
}

}  // namespace
}  // namespace zorblent
