// A flushed value survives a crash: a child process saves a growing series through the real
// progress file code and reports each flush that returned; it is killed at random moments, and after
// every kill the file must read without a problem and hold at least every value reported.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/prefs/FilePreferences.h"
#include "game/progress/PreferenceKeys.h"
#include "game/progress/SavedValueRules.h"
#include "tests/prefs/TempFolder.h"

namespace zorblent {
namespace {

constexpr int kSlots = 64;  // the series cycles through this many keys, so the file stays small

// The child: continues the series from what the file holds, reporting each flushed value.
[[noreturn]] void SaveForever(const std::string& path, int reportFd) {
    FilePreferences store(path, &SavedValueProblem);
    if (!store.Load().empty()) _exit(3);
    for (int value = store.GetInt("Count") + 1;; ++value) {
        store.SetInt(IndexedKey("Slot", value % kSlots), value);
        store.SetFloat("Time", static_cast<float>(value) * 0.25f);
        store.SetInt("Count", value);
        if (!store.Flush()) _exit(4);
        if (write(reportFd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) _exit(5);
    }
}

TEST(KillDuringSave, EveryFlushedValueSurvivesSigkill) {
    const TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string path = folder.path + "/progress.txt";
    constexpr int kKills = 300;
    constexpr auto kTimeLimit = std::chrono::seconds(25);
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
    std::array<int, kSlots> reported{};  // the last value reported flushed in each slot
    int lastReported = 0;
    int kills = 0;
    const auto start = std::chrono::steady_clock::now();
    for (; kills < kKills && std::chrono::steady_clock::now() - start < kTimeLimit; ++kills) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            SaveForever(path, pipeFds[1]);
        }
        close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);
        int value = 0;
        while (read(pipeFds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
            reported[static_cast<std::size_t>(value % kSlots)] = value;
            lastReported = value;
        }
        close(pipeFds[0]);

        FilePreferences store(path, &SavedValueProblem);
        const auto problems = store.Load();
        ASSERT_TRUE(problems.empty()) << "after kill " << kills << ": " << problems.front();
        ASSERT_GE(store.GetInt("Count"), lastReported) << "after kill " << kills;
        ASSERT_GE(store.GetFloat("Time"), static_cast<float>(lastReported) * 0.25f);
        for (int slot = 0; slot < kSlots; ++slot)
            ASSERT_GE(store.GetInt(IndexedKey("Slot", slot)), reported[static_cast<std::size_t>(slot)]) << slot;
    }
    RecordProperty("kills", kills);
    RecordProperty("valuesFlushed", lastReported);
    EXPECT_GE(kills, 100) << "too few kills within the time limit to mean much";
    // On a loaded machine many children die before their first save; a quarter of them saving is
    // enough for the kills to have landed during writes.
    EXPECT_GT(lastReported, kills / 4) << "the child had time to save between kills";
}

}  // namespace
}  // namespace zorblent
