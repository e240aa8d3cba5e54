/*
 * Checks that saved progress survives restarts, damaged files and failed writes. Most tests write
 * through one FilePreferences, then load the same path with a second one, which stands for the
 * next start of the game. Load reports problems line by line and keeps the good values; Flush then
 * writes a temporary file beside the real one and sets a damaged original aside under a numbered
 * name.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/prefs/FilePreferences.h"
#include "engine/storage/DamagedCopies.h"
#include "tests/prefs/TempFolder.h"

namespace zorblent {
namespace {

class FilePreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(temp.path.empty()); }

    TempFolder temp;
    // These initialisers read `temp`, so it has to stay declared above them.
    std::string folder = temp.path, path = temp.path + "/progress.txt";
};

TEST_F(FilePreferencesTest, ValuesSurviveARestartBitForBit) {
    {
        FilePreferences store(path);
        EXPECT_TRUE(store.Load().empty()) << "no file yet is a first start";
        store.SetInt("Coins", 1534);
        store.SetInt("Attempts4", -2);
        store.SetFloat("BestTime0", 59.99f);
        // The sum has no short decimal form, so it comes back equal only if the file holds enough
        // digits.
        store.SetFloat("BestTime1", 0.1f + 0.2f);
        ASSERT_TRUE(store.Flush()) << store.LastError();
    }
    FilePreferences again(path);
    EXPECT_TRUE(again.Load().empty());
    EXPECT_EQ(again.GetInt("Coins"), 1534);
    EXPECT_EQ(again.GetInt("Attempts4"), -2);
    EXPECT_EQ(again.GetFloat("BestTime0"), 59.99f);
    EXPECT_EQ(again.GetFloat("BestTime1"), 0.1f + 0.2f);
    // A temporary file left behind would mean the write was not finished.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(FilePreferencesTest, DamagedLinesAreReportedAndTheRestKept) {
    WriteFile(path,
              "# Zorblent saved progress, format 1\n"
              "int Coins = 120\n"
              "int Attempts0 = 12x\n"
              "float BestTime0 = 61.5\n"
              "banana\n"
              "long Color5 = 1\n"
              "int TipCounter = 99999999999\n");
    FilePreferences store(path);
    const auto problems = store.Load();
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems[0], path + ":3: expected a whole number that fits 32 bits");
    EXPECT_EQ(problems[1], path + ":5: expected 'int Key = 1' or 'float Key = 1.5'");
    EXPECT_EQ(problems[2], path + ":6: expected the type 'int' or 'float'");
    EXPECT_EQ(store.GetInt("Coins"), 120);
    EXPECT_EQ(store.GetFloat("BestTime0"), 61.5f);
    // A damaged value leaves its key unset, not set to zero.
    EXPECT_FALSE(store.HasKey("Attempts0"));
}

TEST_F(FilePreferencesTest, TheDamagedFileIsKeptAsideBeforeItIsReplaced) {
    const std::string damaged = "int Coins = 120\nint Attempts0 = lots\n";
    WriteFile(path, damaged);
    FilePreferences store(path);
    ASSERT_FALSE(store.Load().empty());
    store.SetInt("Coins", 130);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ReadFile(DamagedCopyPath(path, 1)), damaged);
    FilePreferences again(path);
    EXPECT_TRUE(again.Load().empty());
    EXPECT_EQ(again.GetInt("Coins"), 130);
    // This store loaded a sound file, so its flush must not make a second copy.
    ASSERT_TRUE(again.Flush());
    EXPECT_FALSE(std::filesystem::exists(DamagedCopyPath(path, 2))) << "a sound file is not kept";
}

TEST_F(FilePreferencesTest, EachDamagedFileIsKeptUpToTheBound) {
    // Two starts more than the bound push out copies 1 and 2, while copy 3 and later stay. Numbers
    // keep counting up and are not used again.
    constexpr int kDamagedStarts = kMaxDamagedCopies + 2;
    for (int n = 1; n <= kDamagedStarts; ++n) {
        WriteFile(path, "int Coins = " + std::to_string(n) + "\nbroken line " + std::to_string(n) + "\n");
        FilePreferences store(path);
        ASSERT_FALSE(store.Load().empty());
        // Nothing was set, yet the flush still has to keep the damaged file aside.
        ASSERT_TRUE(store.Flush()) << store.LastError();
    }
    for (int n = 1; n <= kDamagedStarts; ++n) {
        const std::string copy = DamagedCopyPath(path, n);
        if (n <= kDamagedStarts - kMaxDamagedCopies) {
            EXPECT_FALSE(std::filesystem::exists(copy)) << "the oldest copies make room: " << n;
        } else {
            EXPECT_EQ(ReadFile(copy), "int Coins = " + std::to_string(n) + "\nbroken line " + std::to_string(n) + "\n");
        }
    }
}

TEST_F(FilePreferencesTest, ADamagedFileAndAFailedWriteLeaveTheOldFileInPlace) {
    const std::string damaged = "int Coins = 120\nint Attempts0 = lots\n";
    WriteFile(path, damaged);
    FilePreferences store(path);
    ASSERT_FALSE(store.Load().empty());
    std::filesystem::create_directory(path + ".tmp");  // the write fails, for root too
    store.SetInt("Coins", 130);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(ReadFile(path), damaged) << "the next start still finds the progress";
    std::filesystem::remove(path + ".tmp");
    // The same store tries again once the way is free; the 130 set before the failure is still in
    // memory and gets written.
    ASSERT_TRUE(store.Flush()) << store.LastError();
    EXPECT_EQ(ReadFile(DamagedCopyPath(path, 1)), damaged);
    FilePreferences again(path);
    EXPECT_TRUE(again.Load().empty());
    EXPECT_EQ(again.GetInt("Coins"), 130);
}

TEST_F(FilePreferencesTest, AMissingDataFolderIsMade) {
    // Two folder levels are missing, so making just the last one would not do.
    FilePreferences store(folder + "/not/yet/progress.txt");
    EXPECT_TRUE(store.Load().empty());
    store.SetInt("Coins", 7);
    ASSERT_TRUE(store.Flush()) << store.LastError();
    FilePreferences again(folder + "/not/yet/progress.txt");
    again.Load();
    EXPECT_EQ(again.GetInt("Coins"), 7);
}

TEST_F(FilePreferencesTest, AFailedWriteSaysSoAndKeepsTheOldFile) {
    FilePreferences store(path);
    store.SetInt("Coins", 1);
    ASSERT_TRUE(store.Flush());
    // A folder where the temporary file must go makes the write fail, for root too.
    std::filesystem::create_directory(path + ".tmp");
    store.SetInt("Coins", 2);
    EXPECT_FALSE(store.Flush());
    // The error names the temporary file, which is where the write failed.
    EXPECT_NE(store.LastError().find(".tmp"), std::string::npos);
    EXPECT_EQ(store.GetInt("Coins"), 2) << "nothing is lost from memory";
    // A second store reads what is on disk: still 1, while the first holds 2 in memory.
    FilePreferences again(path);
    again.Load();
    EXPECT_EQ(again.GetInt("Coins"), 1);
}

}  // namespace
}  // namespace zorblent
