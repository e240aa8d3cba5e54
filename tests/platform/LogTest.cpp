// The log sink: what a sink is handed, how the stream sink writes a line, and the invariant check.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace zorblent {
namespace {

// Checks the log from both ends: what the logging functions hand to a sink, and what text the
// stream sink produces. The capturing sink stores each call as a comparable record, so nested
// scopes can be checked by which sink received what. The stream sink writes to a temporary file
// that is read back, and the last test lets a child process die on a broken invariant.
struct Line {
    LogLevel level;
    std::string area, message;
    bool operator==(const Line&) const = default;
};

class CapturingSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view area, std::string_view message) override {
        // The views are copied into strings of their own, since the records are compared after the
        // logging calls have returned.
        lines.push_back({level, std::string(area), std::string(message)});
    }
    std::vector<Line> lines;
};

TEST(LogSinkTest, TheSinkInForceSeesLevelAreaAndMessageAndTheOneBeforeComesBack) {
    CapturingSink outer, inner;
    {
        const ScopedLogSink outerHere(outer);
        {
            const ScopedLogSink innerHere(inner);
            LogInfo("audio", "the device opened");
            LogWarning("save", "the file was damaged");
            LogError("replay", "cannot read the replay 'x'");
        }
        // The inner scope has ended by now, so this call must land in the outer sink alone.
        LogError("watching", "the replay stopped");
    }
    const std::vector<Line> expected = {{LogLevel::Info, "audio", "the device opened"},
                                        {LogLevel::Warning, "save", "the file was damaged"},
                                        {LogLevel::Error, "replay", "cannot read the replay 'x'"}};
    EXPECT_EQ(inner.lines, expected);
    EXPECT_EQ(outer.lines, (std::vector<Line>{{LogLevel::Error, "watching", "the replay stopped"}}));
}

TEST(LogSinkTest, AStreamSinkWritesOneLineUnderItsProgramsName) {
    struct Case {
        LogLevel level;
        const char* program;
        const char* line;
    };
    // Info and Debug add no severity word; Warning and Error put theirs between program and area.
    const Case cases[] = {
        {LogLevel::Info, "zorblent", "zorblent: area: said\n"},
        {LogLevel::Debug, "zorblent", "zorblent: area: said\n"},
        {LogLevel::Warning, "zorblent", "zorblent: warning: area: said\n"},
        {LogLevel::Error, "zorblent-sim", "zorblent-sim: error: area: said\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        StreamLogSink(file, c.program).Write(c.level, "area", "said");
        // Moves back to the start, which is also what lets a stream just written to be read.
        std::rewind(file);
        char buffer[128] = {};
        const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
        std::fclose(file);
        EXPECT_EQ(std::string(buffer, n), c.line);
    }
}

TEST(InvariantDeathTest, ABrokenInvariantStopsTheProgramWithItsCondition) {
#if defined(ZORBLENT_ASSERTS)
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int value = 2;
    ZORBLENT_ASSERT(value == 2);
    // The line number is matched as any digits, so moving this code does not break the test.
    EXPECT_DEATH(ZORBLENT_ASSERT(value == 3), "assertion failed: value == 3 \\(.*LogTest.cpp:[0-9]+\\)");
#else
    GTEST_SKIP() << "invariants are checked in debug, sanitizer and fuzz builds only";
#endif
}

}  // namespace
}  // namespace zorblent
