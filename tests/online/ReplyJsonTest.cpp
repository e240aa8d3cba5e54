// The server's answers read as JSON only up to a few levels deep, checked before they are parsed.
#include <gtest/gtest.h>

#include "engine/services/online/ReplyJson.h"

namespace zorblent {
namespace {

TEST(ReplyJsonTest, AnswersDeeperThanTheLimitOrNotJsonAreNothing) {
    struct Case {
        std::string text;
        bool read;
    };
    const std::vector<Case> cases = {
        {R"({"entries": [{"rank": 1, "name": "[[[[[[[[[[["}]})", true},
        {std::string(8, '[') + std::string(8, ']'), true},
        {std::string(9, '[') + std::string(9, ']'), false},
        {std::string(50u << 20, '['), false},
        {"<html>Bad Gateway</html>", false},
        {R"({"a": 1} trailing)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        EXPECT_EQ(!ParseReplyJson(c.text).is_null(), c.read);
    }
}

}  // namespace
}  // namespace zorblent
