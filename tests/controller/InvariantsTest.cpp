// The game's own invariants stop it in a build that checks them, rather than letting it read past
// an array or run half-bound. Each case breaks one the way a careless caller could.
#include <gtest/gtest.h>

#include <functional>

#include "hosts/headless/HeadlessHost.h"

namespace zorblent {
namespace {

TEST(GameInvariantDeathTest, AGameBrokenByItsCallerStopsWithTheInvariantNamed) {
#if defined(ZORBLENT_ASSERTS)
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        const char* condition;
    };
    const Case cases[] = {
        {"started unbound",
         [] {
             HeadlessPlatform world(ZORBLENT_SOURCE_ASSET_DIR, 1);
             Scene empty;
             Game(world.platform, empty).Initialize();
         },
         "SceneBound\\(\\)"},
        {"a round on a track cut short",
         [] {
             HeadlessHost host;
             if (!host.Start()) return;
             host.game().SetGameState(GameState::Playing);
             host.game().m_track.resize(4);
             host.Frames(60);
         },
         "m_track.size\\(\\)"},
        {"a state beyond the last",
         [] {
             HeadlessHost host;
             if (host.Start()) host.game().SetGameState(static_cast<GameState>(99));
         },
         "GameState::Max"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DEATH(c.breakIt(), c.condition);
    }
#else
    GTEST_SKIP() << "invariants are checked in debug, sanitizer and fuzz builds only";
#endif
}

}  // namespace
}  // namespace zorblent
