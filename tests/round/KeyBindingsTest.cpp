// The keyboard's bindings: what each key stands for with the defaults and after a rebinding, the
// keys a binding refuses, the trade when an action takes another's key, and saved bindings that a
// damaged file holds read back as the defaults.
#include <gtest/gtest.h>

#include <optional>

#include "game/progress/KeyBindings.h"
#include "game/progress/PreferenceKeys.h"
#include "game/progress/SavedValueRules.h"
#include "tests/round/RoundScenario.h"

namespace zorblent {
namespace {

TEST(KeyBindings, EachKeyStandsForOneOfTheGamesKeysOrNone) {
    KeyBindings bindings;
    // Left on the right arrow: a chosen key wins over its fixed meaning; the left arrow stays left.
    ASSERT_TRUE(bindings.Bind(BoundAction::Left, keycode::kRightArrow));
    KeyBindings traded;
    ASSERT_TRUE(traded.Bind(BoundAction::Confirm, keycode::kD));  // confirm takes right's D, right takes Space
    struct Case {
        const char* what;
        const KeyBindings& in;
        int code;
        std::optional<Key> key;
    };
    const KeyBindings defaults;
    const Case cases[] = {
        {"A steers left", defaults, keycode::kA, Key::A},
        {"the left arrow too", defaults, keycode::kLeftArrow, Key::LeftArrow},
        {"Space confirms", defaults, keycode::kSpace, Key::Space},
        {"the keypad's Enter is Return", defaults, keycode::kKeypadEnter, Key::Return},
        {"a development key", defaults, keycode::kG, Key::G},
        {"a key the game does not read", defaults, 5, std::nullopt},
        {"no key", defaults, keycode::kNone, std::nullopt},
        {"the right arrow bound to left", bindings, keycode::kRightArrow, Key::A},
        {"the left arrow keeps its side", bindings, keycode::kLeftArrow, Key::LeftArrow},
        {"A is free once left is elsewhere", bindings, keycode::kA, std::nullopt},
        {"D confirms after the trade", traded, keycode::kD, Key::Space},
        {"Space steers right after it", traded, keycode::kSpace, Key::D},
        {"Escape is back whatever is bound", traded, keycode::kEscape, Key::Escape},
    };
    for (const Case& c : cases) EXPECT_EQ(c.in.Resolve(c.code), c.key) << c.what;

    KeyBindings refusing;
    for (const int code : {keycode::kEscape, keycode::kNone, -1, keycode::kEnd}) {
        EXPECT_FALSE(refusing.Bind(BoundAction::Back, code)) << code;
        EXPECT_EQ(refusing.Keys(), KeyBindings::kDefaults) << code;
    }
}

class SavedKeyBindings : public RoundScenario {};

TEST_F(SavedKeyBindings, ReadBackAndADamagedOneFallsBackToItsDefault) {
    struct Case {
        const char* what;
        std::string_view key;
        int value;
        std::array<int, kBoundActionCount> expected;
        bool inRange;  // the saved file's check of the value alone
    };
    const auto defaults = KeyBindings::kDefaults;
    const Case cases[] = {
        {"a chosen key", keys::kKeyLeft, 13, {13, keycode::kD, keycode::kSpace, keycode::kNone}, true},
        {"a back key", keys::kKeyBack, 42, {keycode::kA, keycode::kD, keycode::kSpace, 42}, true},
        {"Escape, which is never bound", keys::kKeyLeft, keycode::kEscape, defaults, false},
        {"beyond every key", keys::kKeyConfirm, 9000, defaults, false},
        {"below every key", keys::kKeyBack, -3, defaults, false},
        {"right on left's key: one key for two sides", keys::kKeyRight, keycode::kA, defaults, true},
    };
    Boot();
    for (const Case& c : cases) {
        LoadOnly(c.key, c.value);
        EXPECT_EQ(game().m_keyBindings.Keys(), c.expected) << c.what;
        EXPECT_EQ(SavedValueProblem(c.key, PreferenceValue{c.value}) == nullptr, c.inRange) << c.what;
    }
}

}  // namespace
}  // namespace zorblent
