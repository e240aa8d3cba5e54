#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/TextFile.h"
#include "engine/scene/SceneLoader.h"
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
    // A trivial script shows whether python3 can be run at all, so a machine without it skips the
    // test instead of calling the scene stale.
    if (std::system("python3 -c pass > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    const std::string assets = ZORBLENT_SOURCE_ASSET_DIR;
    // The generator is reached from the source asset directory, as tools lies beside assets. Its
    // exit status alone decides the result.
    const std::string command = "python3 " + assets + "/../tools/scene/make_scene.py --check";
    EXPECT_EQ(std::system(command.c_str()), 0) << "assets/scene.json is stale: run make scene";
}

std::string ShippedSceneText() {
    std::string text, error;
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns a string.
    EXPECT_TRUE(ReadTextFile(std::string(ZORBLENT_SOURCE_ASSET_DIR) + "/scene.json", &text, &error)) << error;
    return text;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

// Loads the scene text, lets `edit` change the loaded scene, and binds a game to it.
std::vector<std::string> BindProblems(const std::string& text, const std::function<void(Scene&)>& edit = {}) {
    // The host supplies the platform the game is built on. It is declared before the game and so
    // is destroyed after it.
    HeadlessHost host;
    Scene scene;
    SceneLoadOptions options;
    options.isHandlerName = &Game::IsHandlerName;
    const auto loadProblems = LoadScene(text, "scene.json", options, scene);
    EXPECT_TRUE(loadProblems.empty()) << Joined(loadProblems);
    // An empty function tests false, so callers that pass no edit bind the scene as loaded. The
    // edit runs after the load check, which therefore judges the text alone.
    if (edit) edit(scene);
    Game game(host.world().platform, scene);
    return game.BindScene();
}

// Every element, part and sound the game lists is in the shipped scene: a name added to
// game/SceneRefs.h without its element fails here, by name.
TEST(ShippedScene, HoldsEveryListedElementPartAndSound) {
    const auto problems = BindProblems(ShippedSceneText());
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(SceneBinding, NamesTheOneThingTheSceneLacks) {
    struct Case {
        const char* what;
        std::string renamedFrom;  // an element renamed in the file, so the scene lacks it
        std::function<void(Scene&)> edit;
        const char* problem;
    };
    // Expected texts are complete, as the whole list of problems is compared. The third row shows
    // a name bound with a suffix: "stageSelectTitleText" means the text part of the element
    // "stageSelectTitle".
    const Case cases[] = {
        {"an element", "\"name\": \"tipPromptCoin\"", {}, "scene has no element \"tipPromptCoin\""},
        {"a part", "", [](Scene& s) { s.Find("stageSelectStartPrompt")->button.reset(); },
         "element \"stageSelectStartPrompt\" (bound as \"stageSelectStartPrompt\") has no button part"},
        {"the part of a suffixed name", "", [](Scene& s) { s.Find("stageSelectTitle")->text.reset(); },
         "element \"stageSelectTitle\" (bound as \"stageSelectTitleText\") has no text part"},
        {"a sound", "",
         [](Scene& s) { std::erase_if(s.sounds, [](const SoundEntry& e) { return e.name == "soundNewUnlock"; }); },
         "scene has no sound \"soundNewUnlock\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = ShippedSceneText();
        if (!c.renamedFrom.empty()) {
            const auto at = text.find(c.renamedFrom);
            ASSERT_NE(at, std::string::npos);
            // The insertion point is just before the closing quote, so "tipPromptCoin" becomes
            // "tipPromptCoinRenamed". Renaming keeps the file loadable and leaves the rest of the
            // element in place.
            text.insert(at + c.renamedFrom.size() - 1, "Renamed");
        }
        const auto problems = BindProblems(text, c.edit);
        // Comparing whole lists also proves that one missing thing causes no further problems.
        EXPECT_EQ(problems, std::vector<std::string>{c.problem});
    }
}

// A handler whose button the scene forgot is reported at start, as a missing element is.
TEST(SceneBinding, NamesAHandlerNoButtonCalls) {
    const auto problems =
        BindProblems(ShippedSceneText(), [](Scene& s) { s.Find("creditsGameBy")->button->onClick.clear(); });
    EXPECT_EQ(problems, std::vector<std::string>{"handler \"OnCreditsGameBy\" is bound to no button of the scene"});
}

TEST(SceneBinding, NamesEveryMissingElementAndSound) {
    HeadlessOptions options;
    HeadlessHost host(options);
    Scene scene;
    Element& only = scene.Add("welcomeStartPrompt", nullptr);
    // With its button in place this element must not appear in the report at all, which shows that
    // found elements are left out.
    only.button.emplace();
    Game game(host.world().platform, scene);
    const auto problems = game.BindScene();
    const std::string all = Joined(problems);
    EXPECT_EQ(all.find("\"welcomeStartPrompt\""), std::string::npos) << all;
// Turns each entry of the game's lists into its quoted name and a comma, ignoring the other
// arguments. The trailing commas let the element and sound lists stand one after the other in a
// single initializer.
#define ZORBLENT_LISTED_NAME(name, ...) #name,
    const std::vector<std::string_view> listed = {ZORBLENT_SCENE_ELEMENTS(ZORBLENT_LISTED_NAME)
                                                      ZORBLENT_SCENE_SOUNDS(ZORBLENT_LISTED_NAME)};
#undef ZORBLENT_LISTED_NAME
    for (std::string_view name : listed) {
        if (name == "welcomeStartPrompt") continue;
        // The quotes are part of the search, so a longer name that merely contains this one does
        // not count as a report of it.
        EXPECT_NE(all.find("\"" + std::string(name) + "\""), std::string::npos) << name << " is not reported missing";
    }
}

}  // namespace
}  // namespace zorblent
