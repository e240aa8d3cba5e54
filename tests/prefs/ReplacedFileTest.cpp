// Files the tools write (a rendered sound, a recording) appear whole or not at all: a full disk
// leaves the file that was there before and no partial one.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/synth/Wav.h"
#include "engine/storage/ReplacedFile.h"
#include "tests/prefs/TempFolder.h"

namespace zorblent {
namespace {

class ReplacedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp.path.empty());
        WriteFile(path, "the old file");
    }

    // Writes made while the process may write only this many bytes to a file fail as on a full disk.
    template <typename Write>
    void WithFileSizeLimit(rlim_t bytes, Write write) {
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old;
        limited.rlim_cur = bytes;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        write();
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }

    TempFolder temp;
    std::string folder = temp.path, path = temp.path + "/out.wav";
};

TEST_F(ReplacedFileTest, AFullDiskLeavesTheOldFileAndNoPart) {
    ClipData clip;
    clip.frames = 48000;
    std::string error;
    WithFileSizeLimit(4096, [&] { error = synth::WriteWav(clip, path); });
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFile(path), "the old file");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no partial file is left";
}

TEST_F(ReplacedFileTest, AWholeWriteReplacesTheFile) {
    {
        ReplacedFile file(path);
        file.Stream() << "new";
        EXPECT_EQ(ReadFile(path), "the old file") << "nothing shows until it is whole";
        std::string error;
        ASSERT_TRUE(file.Commit(&error)) << error;
    }
    EXPECT_EQ(ReadFile(path), "new");
    {
        ReplacedFile abandoned(path);
        abandoned.Stream() << "cut short";
    }
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

}  // namespace
}  // namespace zorblent
