// The desktop's game-services client with no services to reach.
#include <gtest/gtest.h>

#include <vector>

#include "engine/services/OfflineGameServices.h"

namespace zorblent {
namespace {

// Authenticate only stores the callback. AnswerPending later answers the stored ones with false,
// calling its optional hook just before each.
TEST(OfflineGameServicesTest, ASignInIsRefusedBetweenFramesNotWhileItIsAsked) {
    OfflineGameServices services;
    std::vector<bool> answers;
    services.Authenticate([&](bool success) { answers.push_back(success); });
    services.Authenticate([&](bool success) { answers.push_back(success); });
    EXPECT_TRUE(answers.empty()) << "the game hears nothing inside its own call";
    EXPECT_FALSE(services.IsAuthenticated());

    std::vector<bool> noted;
    services.AnswerPending([&](bool success) {
        noted.push_back(success);
        // At the first answer noted already holds 1 entry while answers holds 0, so the sizes
        // differ by one whenever the hook runs.
        EXPECT_EQ(answers.size() + 1, noted.size()) << "the note comes before the game hears it";
    });
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(noted, (std::vector<bool>{false, false}));
    EXPECT_FALSE(services.IsAuthenticated());

    services.AnswerPending();
    EXPECT_EQ(answers.size(), 2u) << "each sign-in is answered once";
}

TEST(OfflineGameServicesTest, ASignInAskedForByAnAnswerWaitsForTheNextFrame) {
    OfflineGameServices services;
    int answered = 0;
    // This callback asks again every time, so an AnswerPending that worked until nothing was left
    // would never return. Answering only the requests present at its start gives one answer per
    // call.
    std::function<void(bool)> askAgain = [&](bool) {
        ++answered;
        services.Authenticate(askAgain);
    };
    services.Authenticate(askAgain);
    services.AnswerPending();
    EXPECT_EQ(answered, 1);
    services.AnswerPending();
    EXPECT_EQ(answered, 2);
}

}  // namespace
}  // namespace zorblent
