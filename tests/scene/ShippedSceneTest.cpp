#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "hosts/headless/HeadlessHost.h"

namespace zorblent {
namespace {

TEST(ShippedScene, LoadsAndBindsEveryReference) {
    HeadlessHost host;
    std::string error;
    ASSERT_TRUE(host.Start(&error)) << error;
}

// The committed scene is generated; an edit by hand, or a generator change without a rerun, would
// make the two disagree.
TEST(ShippedScene, MatchesItsGenerator) {
    if (std::system("python3 -c pass > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    const std::string assets = ZORBLENT_SOURCE_ASSET_DIR;
    const std::string command = "python3 " + assets + "/../tools/scene/make_scene.py --check";
    EXPECT_EQ(std::system(command.c_str()), 0) << "assets/scene.json is stale: run make scene";
}

TEST(SceneBinding, NamesEveryMissingElement) {
    HeadlessOptions options;
    HeadlessHost host(options);
    Scene scene;
    Element& only = scene.Add("welcomeStartPrompt", nullptr);
    only.button.emplace();
    Game game(host.world().platform, scene);
    const auto problems = game.BindScene();
    ASSERT_FALSE(problems.empty());
    const auto mentions = [&](std::string_view s) {
        for (const auto& p : problems)
            if (p.find(s) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(mentions("\"playingTimer\""));
    EXPECT_FALSE(mentions("\"welcomeStartPrompt\""));
}

}  // namespace
}  // namespace zorblent
