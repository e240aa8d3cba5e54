// Drive scripts as text: what the desktop host (and any host driven by the same scripts) is handed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "devtools/DriveCommands.h"

namespace zorblent {
namespace {

TEST(DriveCommandsTest, CommandsKeepTheirLineAndLoseCommentsAndBlankLines) {
    const std::vector<DriveCommand> commands =
        ParseDriveScript("# set-up\nwait-state Welcome 5\n\n   \ntap   StartPrompt  # the button\nquit");
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].words, (std::vector<std::string>{"wait-state", "Welcome", "5"}));
    EXPECT_EQ(commands[0].line, 2);
    EXPECT_EQ(commands[1].words, (std::vector<std::string>{"tap", "StartPrompt"}));
    EXPECT_EQ(commands[1].line, 5);
    EXPECT_EQ(commands[2].words, (std::vector<std::string>{"quit"}));
    EXPECT_EQ(commands[2].line, 6);
}

TEST(DriveCommandsTest, AFileIsReadOrItsNameIsInTheError) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zorblent-drive-commands";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "script.txt").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(path) << "frames 3\nquit\n";
    std::vector<DriveCommand> commands;
    std::string error;
    ASSERT_TRUE(ReadDriveScript(path, &commands, &error)) << error;
    EXPECT_EQ(commands.size(), 2u);

    // The directory exists but this file was not written, so the read must fail and name the whole
    // path in its error.
    const std::string missing = (dir / "missing.txt").string();
    EXPECT_FALSE(ReadDriveScript(missing, &commands, &error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

TEST(DriveCommandsTest, AutoplayTakesItsThreeFormsAndNothingElse) {
    struct Case {
        const char* line;
        bool ok;
        AutoplayMode mode;
        float missAfter;
    };
    // On and off report -1 as the time, which cannot be confused with a real one because
    // miss-after takes zero or more. The number must be finite and fill its whole word: 3s has a
    // tail, and nan would slip through a plain test for below zero. Extra or missing words are
    // refused too.
    const Case cases[] = {
        {"autoplay on", true, AutoplayMode::On, -1.0f},
        {"autoplay off", true, AutoplayMode::Off, -1.0f},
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
        const std::vector<DriveCommand> commands = ParseDriveScript(c.line);
        // Ends the test unless there is exactly one command, since the first is indexed below.
        ASSERT_EQ(commands.size(), 1u) << c.line;
        AutoplayMode mode = AutoplayMode::Off;
        // No row expects 99, so a time that was not written would be noticed.
        float missAfter = 99.0f;
        EXPECT_EQ(ParseAutoplayCommand(commands[0], &mode, &missAfter), c.ok) << c.line;
        // The table gives no meaningful mode or time for refused lines, so their outputs are not
        // compared.
        if (!c.ok) continue;
        EXPECT_EQ(mode, c.mode) << c.line;
        EXPECT_EQ(missAfter, c.missAfter) << c.line;
    }
}

TEST(DriveCommandsTest, EveryGameStateIsFoundByItsNameAndOnlyThose) {
    // The values are taken to run from 0 without gaps, and each name must lead back to its own
    // value. Starting from Invalid shows that the lookup wrote its result.
    for (int i = 0; i < kGameStateCount; ++i) {
        const auto expected = static_cast<GameState>(i);
        GameState found = GameState::Invalid;
        ASSERT_TRUE(GameStateNamed(GameStateName(expected), &found)) << GameStateName(expected);
        EXPECT_EQ(found, expected);
    }
    // Starts from a real state, so one check at the end covers all three refused names: wrong
    // case, Max and Invalid. A failed lookup must not touch the caller's value.
    GameState found = GameState::Welcome;
    EXPECT_FALSE(GameStateNamed("welcome", &found)) << "names are spelled exactly";
    EXPECT_FALSE(GameStateNamed("Max", &found));
    EXPECT_FALSE(GameStateNamed("Invalid", &found));
    EXPECT_EQ(found, GameState::Welcome) << "left alone when not found";
}

}  // namespace
}  // namespace zorblent
