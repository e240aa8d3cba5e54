// The pieces that read a request's input before anything is stored: the depth check that runs
// before the parser, the display-name rules, the replay's base64, and the address a rate limit
// counts, at their edges.
#include <gtest/gtest.h>

#include "engine/base/Base64.h"
#include "server/Limits.h"
#include "server/api/JsonDepth.h"
#include "server/api/RequestDecoding.h"
#include "server/http/ClientAddress.h"

namespace zorblent::server {
namespace {

TEST(JsonDepthTest, CountsOnlyBracketsOutsideStrings) {
    struct Case {
        const char* text;
        int limit;
        bool within;
    };
    const Case cases[] = {
        {R"({"a": 1})", 1, true},
        {R"({"a": [1]})", 1, false},
        {R"({"a": [1]})", 2, true},
        {R"({"name": "[[[[{{{{"})", 1, true},
        {R"({"name": "a\"[[[["})", 1, true},  // an escaped quote does not end the string
        {R"({"name": "a\\"} [[)", 1, false},  // an escaped backslash does
        {R"(]]]]{"a": 1})", 1, true},         // stray closers do not lower the count below 0
        {"", 0, true},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonDepthWithin(c.text, c.limit), c.within) << c.text;
    EXPECT_FALSE(JsonDepthWithin(std::string(1'000'000, '['), kMaxJsonDepth));
}

TEST(NameRulesTest, CountCharactersAndRefuseWhatCannotBeShown) {
    const std::string twentyFourAccents = [] {
        std::string text;
        for (int i = 0; i < 24; ++i) text += "\xC3\xA9";  // é, two bytes each
        return text;
    }();
    struct Case {
        std::string name;
        const char* problem;  // nullptr: accepted
    };
    const Case cases[] = {
        {"Zorb", nullptr},
        {twentyFourAccents, nullptr},
        {twentyFourAccents + "e", "is longer than 24 characters"},
        {"\xF0\x9F\x8E\xAE player", nullptr},  // a four-byte character
        {"", "is empty"},
        {"  ", "is empty"},
        {"tab\there", "holds a control character"},
        {"del\x7F", "holds a control character"},
        {"c1\xC2\x85", "holds a control character"},  // NEL
        {"\xC0\xAF", "is not valid UTF-8"},           // overlong '/'
        {"abc\xE2\x80\xAE"
         "def",
         "holds an invisible formatting character (U+202E)"},  // right-to-left override
        {"a\xE2\x81\xA6"
         "b",
         "holds an invisible formatting character (U+2066)"},                           // an isolate
        {"Zo\xE2\x80\x8Brb", "holds an invisible formatting character (U+200B)"},       // zero-width space
        {"\xE2\x81\xA0x", "holds an invisible formatting character (U+2060)"},          // word joiner
        {"\xEF\xBB\xBFZorb", "holds an invisible formatting character (U+FEFF)"},       // byte-order mark
        {"Zorb\xF3\xA0\x80\x81", "holds an invisible formatting character (U+E0001)"},  // a tag character
        {"caf\xC3\xA9 \xE2\x80\x94 ok", nullptr},  // an accent and an em dash are shown as they are
        {"\xED\xA0\x80", "is not valid UTF-8"},    // a lone surrogate
        {"\xE2\x82", "is not valid UTF-8"},        // cut short
    };
    for (const Case& c : cases) {
        const auto problem = NameProblem(c.name);
        if (c.problem) {
            EXPECT_EQ(problem.value_or("(accepted)"), c.problem) << c.name;
        } else {
            EXPECT_FALSE(problem) << c.name << ": " << *problem;
        }
    }
}

TEST(Base64Test, TakesOnlyTheCanonicalTextOfSomeBytes) {
    struct Case {
        const char* text;
        const char* bytes;  // nullptr: refused
    };
    const Case cases[] = {
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYmFy", "foobar"},
        {"+/+/", "\xfb\xff\xbf"},
        {"Zg", nullptr},    // padding left out
        {"Zg=", nullptr},   // too little of it
        {"Zh==", nullptr},  // bits set below the last byte
        {"Zm9=", nullptr},
        {"Z===", nullptr},      // one character cannot end a group
        {"Zg==Zg==", nullptr},  // padding inside
        {"Zm9v\n", nullptr},    // a line break
        {"Zm-v", nullptr},      // the URL alphabet is another encoding
        {"Zm9v YmFy", nullptr},
    };
    for (const Case& c : cases) {
        const auto decoded = DecodeBase64(c.text);
        if (!c.bytes) {
            EXPECT_FALSE(decoded) << c.text;
            continue;
        }
        ASSERT_TRUE(decoded) << c.text;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), c.bytes);
        EXPECT_EQ(EncodeBase64(*decoded), c.text);
    }
}

TEST(ClientAddressTest, BelievesForwardedForOnlyFromTheTrustedProxy) {
    struct Case {
        const char* remote;
        const char* forwardedFor;
        const char* proxy;
        const char* counted;
    };
    const Case cases[] = {
        {"10.0.0.9", "1.2.3.4", "", "10.0.0.9"},          // no proxy named: the header is ignored
        {"10.0.0.9", "1.2.3.4", "10.0.0.1", "10.0.0.9"},  // not from the proxy: ignored
        {"10.0.0.1", "1.2.3.4", "10.0.0.1", "1.2.3.4"},
        {"10.0.0.1", "6.6.6.6, 1.2.3.4 ", "10.0.0.1", "1.2.3.4"},  // the client's own entries come first
        {"10.0.0.1", " ", "10.0.0.1", "10.0.0.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClientAddress(c.remote, c.forwardedFor, c.proxy), c.counted) << c.forwardedFor;
}

TEST(NameRulesTest, NoPlayerTakesTheDefaultNameOfAnother) {
    struct Case {
        const char* name;
        bool refused;
    };
    const Case cases[] = {
        {"Player 7", false},  // the player's own default
        {"Player 8", true},   {"player 8", true}, {" PLAYER  8 ", true}, {"Player 07", true},
        {"Player 8x", false}, {"Player", false},  {"Players 8", false},  {"The Player 8", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameProblemFor(c.name, 7).has_value(), c.refused) << c.name;
    }
}

}  // namespace
}  // namespace zorblent::server
