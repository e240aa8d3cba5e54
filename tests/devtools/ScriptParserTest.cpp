// Drive scripts as text: the one language the headless runner and the desktop host read, each
// host refusing by name what it does not run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "devtools/ScriptParser.h"

namespace zorblent {
namespace {

// Runs one table through both hosts, because they share the language but not the set of commands.
// The messages are compared whole, so any change to their wording has to be made here too.
TEST(ScriptParserTest, EachHostTakesItsCommandsAndNamesTheOthers) {
    struct Case {
        const char* line;
        const char* headlessError;  // "" when the line is read
        const char* desktopError;
    };
    // A command that the host does not run is refused before its arguments are read: for
    // "capture-texts maybe" the headless host names the command and the desktop host the bad
    // argument. A word that neither host knows, such as wait-state, gets a different message from
    // a command that only the other host runs. With audio=f1 the desktop host speaks of
    // recordings, although a plain press is refused there as a command.
    const Case cases[] = {
        {"# a comment", "", ""},
        {"   ", "", ""},
        {"advance 3", "", ""},
        {"advance 3 0.5", "", "usage: advance FRAMES"},
        {"wait 2 0.1", "", "usage: wait SECONDS"},
        {"click welcomeStartPrompt", "", ""},
        {"key tap Escape", "", ""},
        {"key tap escape", "unknown key 'escape' (Space, Return, Escape, A, D, G, U, F, C, Left, Right)",
         "unknown key 'escape' (Space, Return, Escape, A, D, G, U, F, C, Left, Right)"},
        {"until state == Welcome within 20", "", ""},
        {"until state == Welcome within soon", "expected a number, got 'soon'", "expected a number, got 'soon'"},
        {"expect state == Welcome", "", ""},
        {"expect field m_coins == 3", "", "the query 'field' is not answered by the desktop host"},
        {"shown welcomeStartPrompt", "", "the query 'shown' is not answered by the desktop host"},
        {"go-state ResetConfirm", "", ""},
        {"go-state Nowhere", "no game state named 'Nowhere'", "no game state named 'Nowhere'"},
        {"stage 4", "", ""},
        {"stage 5", "no stage 5 (0 to 4)", "no stage 5 (0 to 4)"},
        {"quit", "", ""},
        {"echo at the shop", "", ""},
        {"seed 3", "", "'seed' is not a command of the desktop host"},
        {"press OnBackButton", "", "'press' is not a command of the desktop host"},
        {"capture OUT/01.png", "'capture' is not a command of zorblent-sim", ""},
        {"capture-texts maybe", "'capture-texts' is not a command of zorblent-sim",
         "expected 'on' or 'off', got 'maybe'"},
        {"check-culling 10", "'check-culling' is not a command of zorblent-sim", ""},
        {"wait-music", "'wait-music' is not a command of zorblent-sim", ""},
        {"watch-ended 30", "'watch-ended' is not a command of zorblent-sim", ""},
        {"print servicesScreenRows", "'print' is not a command of zorblent-sim", ""},
        {"press OnBackButton audio=f1", "", "the desktop host replays no recordings (zorblent-sim does)"},
        {"wait-state Welcome 5", "unknown command 'wait-state'", "unknown command 'wait-state'"},
    };
    for (const Case& c : cases) {
        for (const ScriptHost host : {ScriptHost::Headless, ScriptHost::Desktop}) {
            const bool desktop = host == ScriptHost::Desktop;
            const std::string expected = desktop ? c.desktopError : c.headlessError;
            // Both are new for each call, so a message left by one host cannot be taken for the
            // other's.
            ScriptLine parsed;
            std::string error;
            // The result and the message must agree: true comes with an empty error, false with a
            // text.
            EXPECT_EQ(ParseScriptLine(c.line, host, &parsed, &error), expected.empty())
                << c.line << (desktop ? " (desktop)" : " (headless)");
            EXPECT_EQ(error, expected) << c.line << (desktop ? " (desktop)" : " (headless)");
        }
    }
}

TEST(ScriptParserTest, UntilTakesItsLimitOffTheValue) {
    ScriptLine parsed;
    std::string error;
    // The value runs to the end of the line and may hold spaces, so the limit has to be cut from
    // its end, together with the spaces before it: "8-BIT   within 2.5" gives "8-BIT" and 2.5.
    ASSERT_TRUE(
        ParseScriptLine("until text stageSelectTitleText == 8-BIT   within 2.5", ScriptHost::Headless, &parsed, &error))
        << error;
    const auto& until = std::get<UntilCommand>(parsed.command);
    EXPECT_EQ(until.expected, Json("8-BIT"));
    EXPECT_EQ(until.withinSeconds, 2.5f);
    // parsed still holds the limit of 2.5 s from the line before, so a parse that did not replace
    // the whole command would show up here. A negative number marks that the script gave no limit.
    ASSERT_TRUE(ParseScriptLine("until state == Welcome", ScriptHost::Desktop, &parsed, &error)) << error;
    EXPECT_LT(std::get<UntilCommand>(parsed.command).withinSeconds, 0.0f) << "the host's own limit";
    ASSERT_TRUE(ParseScriptLine("expect text a == ok within 3", ScriptHost::Headless, &parsed, &error)) << error;
    EXPECT_EQ(std::get<ExpectCommand>(parsed.command).expected, Json("ok within 3")) << "only until has a limit";
}

TEST(ScriptParserTest, AFileIsReadOrItsNameIsInTheError) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zorblent-drive-commands";
    // A directory left by an earlier run is accepted, and opening the stream below empties a
    // script file left in it.
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "script.txt").string();
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // ReadScriptText opens it.
    std::ofstream(path) << "advance 3\nquit\n";
    std::string text, error;
    ASSERT_TRUE(ReadScriptText(path, &text, &error)) << error;
    EXPECT_EQ(text, "advance 3\nquit\n");

    const std::string missing = (dir / "missing.txt").string();
    EXPECT_FALSE(ReadScriptText(missing, &text, &error));
    // Only the path is looked for, so the rest of the message may be worded freely.
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

TEST(ScriptParserTest, AutoplayTakesItsThreeFormsAndNothingElse) {
    struct Case {
        const char* line;
        bool ok;
        AutoplayMode mode;
        float missAfter;
    };
    // miss-after takes one finite number from 0 up. The words nan and inf are refused although
    // common number parsers accept them, "3s" because the whole word must be a number, and "on
    // now" because nothing may follow. In refused rows the mode and the number are fillers.
    const Case cases[] = {
        {"autoplay on", true, AutoplayMode::On, 0.0f},
        {"autoplay off", true, AutoplayMode::Off, 0.0f},
        {"autoplay miss-after 12.5", true, AutoplayMode::MissAfter, 12.5f},
        {"autoplay miss-after 0", true, AutoplayMode::MissAfter, 0.0f},
        {"autoplay", false, {}, 0.0f},
        {"autoplay on now", false, {}, 0.0f},
        {"autoplay miss-after", false, {}, 0.0f},
        {"autoplay miss-after -1", false, {}, 0.0f},
        {"autoplay miss-after 3s", false, {}, 0.0f},
        {"autoplay miss-after nan", false, {}, 0.0f},
        {"autoplay miss-after inf", false, {}, 0.0f},
        {"autoplay maybe", false, {}, 0.0f},
    };
    for (const Case& c : cases) {
        for (const ScriptHost host : {ScriptHost::Headless, ScriptHost::Desktop}) {
            ScriptLine parsed;
            std::string error;
            ASSERT_EQ(ParseScriptLine(c.line, host, &parsed, &error), c.ok) << c.line;
            // A refused line gives no command to compare, and std::get would throw if parsed held
            // another kind of command.
            if (!c.ok) continue;
            const auto& autoplay = std::get<AutoplayCommand>(parsed.command);
            EXPECT_EQ(autoplay.mode, c.mode) << c.line;
            EXPECT_EQ(autoplay.missAfterSeconds, c.missAfter) << c.line;
        }
    }
}

TEST(ScriptParserTest, EveryGameStateIsFoundByItsNameAndOnlyThose) {
    // Goes through the states by number, so a state added within the count is covered without a
    // new row. Two states with the same name would fail, as the lookup can give back only one of
    // them.
    for (int i = 0; i < kGameStateCount; ++i) {
        const auto expected = static_cast<GameState>(i);
        // Starts as Invalid, which has no name to be found by, so a lookup that returned true
        // without writing its result would be noticed.
        GameState found = GameState::Invalid;
        ASSERT_TRUE(GameStateNamed(GameStateName(expected), &found)) << GameStateName(expected);
        EXPECT_EQ(found, expected);
    }
    GameState found = GameState::Welcome;
    EXPECT_FALSE(GameStateNamed("welcome", &found)) << "names are spelled exactly";
    EXPECT_FALSE(GameStateNamed("Max", &found));
    EXPECT_FALSE(GameStateNamed("Invalid", &found));
    EXPECT_EQ(found, GameState::Welcome) << "left alone when not found";
}

}  // namespace
}  // namespace zorblent
