#include <gtest/gtest.h>

#include "engine/scene/SceneLoader.h"
#include "hosts/headless/HeadlessHost.h"

namespace zorblent {
namespace {

TEST(ShippedScene, LoadsAndBindsEveryReference) {
    HeadlessHost host;
    std::string error;
    ASSERT_TRUE(host.Start(&error)) << error;
}

TEST(SceneLoader, ReportsProblemsWithTheirPlace) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"elements": [ {"name": "a",} ]})", "test.json: line 1, column"},
        {R"({"elements": [{"name": "a", "colour": "#fff"}]})", "elements[0]: unknown key \"colour\""},
        {R"({"elements": [{"name": "a"}, {"name": "a"}]})", "elements[1].name: a second element is named \"a\""},
        {R"({"elements": [{"name": "a", "button": {"onClick": "OnNothing"}}]})",
         "elements[0].button.onClick: unknown handler \"OnNothing\""},
        {R"({"elements": [{"name": "a", "image": {"color": "red"}}]})", "elements[0].image.color: expected a colour"},
        {R"({"elements": [{"name": "a", "children": [{"rect": {"pos": [1]}}]}]})",
         "elements[0].children[0]: element has no \"name\""},
    };
    SceneLoadOptions options;
    options.isHandlerName = &Game::IsHandlerName;
    for (const Case& c : cases) {
        Scene scene;
        const auto problems = LoadScene(c.text, "test.json", options, scene);
        ASSERT_FALSE(problems.empty()) << c.text;
        EXPECT_NE(problems.front().find(c.expected), std::string::npos) << problems.front();
    }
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
