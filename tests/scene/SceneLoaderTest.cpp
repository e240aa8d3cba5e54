/*
 * Checks that scene text either loads into a Scene or comes back with problems that say where the
 * fault lies. The tests pass JSON to Load, which returns the loader's problem strings and fills
 * the scene its caller owns. Faulty inputs sit in tables beside a piece of the message they must
 * cause, and WithElement wraps a short body so that a row shows little but its fault. The last
 * tests cover the values a behaviour takes when its settings are left out, and the limit on
 * nesting.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneLoader.h"
#include "game/Game.h"

namespace zorblent {
namespace {

// The name "test.json" is what the expected messages begin with where the place is a line and
// column. Handler names are checked by the game's own function, so a button naming "OnNothing" is
// a problem here as it would be for the game.
std::vector<std::string> Load(const std::string& text, Scene& scene) {
    SceneLoadOptions options;
    options.isHandlerName = &Game::IsHandlerName;
    return LoadScene(text, "test.json", options, scene);
}

// One element of the given JSON body (without braces), inside a minimal scene.
std::string WithElement(const std::string& body) {
    // The body always lands in elements[0], under the name "a", so expected paths and Find("a")
    // can rely on both. "body" is the only listed font, which is why a text asking for "mono" is
    // refused.
    return R"({"fonts": ["body"], "elements": [{"name": "a", )" + body + "}]}";
}

TEST(SceneLoader, ReportsProblemsWithTheirPlace) {
    struct Case {
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"elements": [ {"name": "a",} ]})", "test.json: line 1, column"},
        {"{\"elements\": [\n {\"name\": \"a\", \"rect\": {\"pos\": [1e400, 0]}}]}",
         "test.json: line 2, column 33: a number too large for a double"},
        {R"({"comment": "1e400", "elements": [-1e999]})", "test.json: line 1, column 35: a number too large"},
        {WithElement(R"("colour": "#fff")"), "elements[0]: unknown key \"colour\""},
        {R"({"elements": [{"name": "a"}, {"name": "a"}]})", "elements[1].name: a second element is named \"a\""},
        {WithElement(R"("button": {"onClick": "OnNothing"})"),
         "elements[0].button.onClick: unknown handler \"OnNothing\""},
        {WithElement(R"("image": {"color": "red"})"), "elements[0].image.color: expected a colour"},
        {R"({"elements": [{"name": "a", "children": [{"rect": {"pos": [1]}}]}]})",
         "elements[0].children[0]: element has no \"name\""},
        {WithElement(R"("image": {"sprite": "arrow"})"), "elements[0].image.sprite: unknown sprite \"arrow\""},
        {WithElement(R"("image": {"sprite": "icon:nothing"})"), "unknown sprite \"icon:nothing\""},
        {WithElement(R"("rect": {"anchorMin": [0, -0.5]})"), "elements[0].rect: anchors are fractions"},
        {WithElement(R"("rect": {"anchorMin": [1, 0], "anchorMax": [0, 1]})"), "anchorMin must not lie above or right"},
        {WithElement(R"("rect": {"pos": [1e60, 0]})"), "elements[0].rect.pos[0]: expected a number within the range"},
        {WithElement(R"("text": {"size": 0})"), "elements[0].text.size: expected a whole number from 1"},
        {WithElement(R"("text": {"size": 99999999999})"), "elements[0].text.size: expected a whole number from 1"},
        {WithElement(R"("text": {"minSize": 40, "maxSize": 30})"), "elements[0].text: minSize 40 is above maxSize 30"},
        {WithElement(R"("text": {"lineSpacing": 0})"), "elements[0].text.lineSpacing: expected a number above 0"},
        {WithElement(R"("text": {"font": "mono"})"), "font \"mono\" is not in the scene's font list"},
        {WithElement(R"("button": {"colors": {"multiplier": -1}})"),
         "colors.multiplier: expected a number of at least 0"},
        {R"({"fonts": ["body", "body"], "elements": []})", "fonts[1]: font \"body\" is listed twice"},
        {R"({"fonts": [""], "elements": []})", "fonts[0]: expected a non-empty font name"},
        {R"({"sounds": [{"name": "s", "clip": "c"}, {"name": "s", "clip": "d"}], "elements": []})",
         "sounds[1].name: a second sound is named \"s\""},
        {R"({"camera": {"fieldOfView": 200}, "elements": []})", "camera.fieldOfView: expected an angle below 180"},
        {R"({"elements": {}})", "elements: expected a list of elements"},
    };
    // A fresh scene for each row keeps the names and fonts of one row from clashing with those of
    // the next.
    for (const Case& c : cases) {
        Scene scene;
        const auto problems = Load(c.text, scene);
        ASSERT_FALSE(problems.empty()) << c.text;
        // Only the first problem is compared, so the order of the loader's checks matters. The
        // nameless child also has a "pos" of one number, and the missing name has to come first.
        EXPECT_NE(problems.front().find(c.expected), std::string::npos) << problems.front();
    }
}

TEST(SceneLoader, ReportsEveryProblemOfAFileInOnePass) {
    Scene scene;
    const auto problems = Load(WithElement(R"("image": {"sprite": "x"}, "text": {"size": 0}, "bogus": 1)"), scene);
    // The unknown sprite, the size of 0 and the unknown key must each give one problem: fewer
    // means loading stopped early, more means one fault was reported twice.
    EXPECT_EQ(problems.size(), 3u);
}

TEST(SceneLoader, ReportsBehaviourProblems) {
    struct Case {
        const char* behaviours;
        const char* expected;
    };
    // A clash is reported at the later behaviour, and its message names that one first: a spinner
    // followed by a wobble gives "UIWobble and UISpinner" at behaviours[1]. Two behaviours of the
    // same kind clash as well.
    const Case cases[] = {
        {R"({"type": "UIWobble"})", "behaviours: expected a list of behaviours"},
        {R"([{"rotationScale": 3}])", "behaviours[0]: a behaviour needs a \"type\""},
        {R"([{"type": "UIBounce"}])", "behaviours[0].type: expected AutoDisable, ButtonRepeater"},
        {R"([{"type": "UIWobble", "degreesPerSecond": 3}])", "unknown setting \"degreesPerSecond\" for UIWobble"},
        {R"([{"type": "UIWalker", "localPositionOffsetDuration": 0}])",
         "localPositionOffsetDuration: expected a number above 0"},
        {R"([{"type": "AutoDisable", "disableAfterSeconds": -1}])",
         "disableAfterSeconds: expected a number of at least 0"},
        {R"([{"type": "UITransition", "transitionOffset": [0, 1]}])", "transitionOffset: expected [x, y, z]"},
        {R"([{"type": "ButtonRepeater"}])", "behaviours[0]: ButtonRepeater needs a button on its element"},
        {R"([{"type": "UISpinner"}, {"type": "UIWobble"}])", "behaviours[1]: UIWobble and UISpinner would both drive"},
        {R"([{"type": "UIWalker"}, {"type": "UITransition"}])", "UITransition and UIWalker would both drive"},
        {R"([{"type": "AutoDisable"}, {"type": "AutoDisable"}])", "AutoDisable and AutoDisable would both drive"},
    };
    for (const Case& c : cases) {
        Scene scene;
        // The explicit std::string is needed because two plain character pointers cannot be added.
        const auto problems = Load(WithElement(std::string(R"("behaviours": )") + c.behaviours), scene);
        ASSERT_FALSE(problems.empty()) << c.behaviours;
        EXPECT_NE(problems.front().find(c.expected), std::string::npos) << problems.front();
    }
}

TEST(SceneLoader, ReadsBehavioursWithTheirDefaults) {
    Scene scene;
    // The empty "button" is there for ButtonRepeater, which is refused on an element without one.
    // The four kinds chosen may share an element.
    const auto problems = Load(WithElement(R"("button": {}, "behaviours": [
        {"type": "UIWalker", "localPositionOffset": [-40, 0, 0]},
        {"type": "AutoDisable"},
        {"type": "ButtonRepeater", "repeatRetriggerInterval": 0.1},
        {"type": "UISpinner", "degreesPerSecond": -90}])"),
                               scene);
    ASSERT_TRUE(problems.empty()) << problems.front();
    // This reference points into the scene, so the scene has to outlive it. The assertion above
    // stops the test before the lookup if loading failed.
    const auto& b = scene.Find("a")->behaviours;
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0].kind, BehaviourKind::UIWalker);
    EXPECT_EQ(b[0].localPositionOffset, (Vec3{-40.0f, 0.0f, 0.0f}));
    // The duration is not in the JSON, so 0.5 is the default; so are the 3 seconds and the repeat
    // delay of 0.2 below.
    EXPECT_FLOAT_EQ(b[0].localPositionOffsetDuration, 0.5f);
    EXPECT_EQ(b[1].kind, BehaviourKind::AutoDisable);
    EXPECT_FLOAT_EQ(b[1].disableAfterSeconds, 3.0f);
    EXPECT_FLOAT_EQ(b[2].repeatDelay, 0.2f);
    EXPECT_FLOAT_EQ(b[2].repeatRetriggerInterval, 0.1f);
    EXPECT_FLOAT_EQ(b[3].degreesPerSecond, -90.0f);
}

// Elements nested `depth` deep, each holding the next.
std::string Nested(int depth) {
    // The first loop opens every level and the second closes them. Nested(1) gives one element
    // "e0" with an empty list of children. The names are numbered because a repeated name would be
    // a problem of its own.
    std::string text = R"({"elements": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "e)" + std::to_string(i) + R"(", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

TEST(SceneLoader, AcceptsNestingUpToItsLimitAndNoDeeper) {
    Scene fits;
    EXPECT_TRUE(Load(Nested(24), fits).empty());
    Scene tooDeep;
    const auto problems = Load(Nested(25), tooDeep);
    // One level too many must give exactly one problem, not one for each element around it.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems.front().find("nested more than 24 deep"), std::string::npos) << problems.front();
    Scene runaway;
    // Ten thousand levels must come back as an ordinary problem instead of exhausting the stack;
    // the wording is left open.
    EXPECT_FALSE(Load(Nested(10000), runaway).empty());
}

}  // namespace
}  // namespace zorblent
