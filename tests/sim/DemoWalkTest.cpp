/*
 * Runs the demo script through a ScriptRunner and searches the printed JSON for the stage select
 * state and two sounds. The searches look only for presence, so they don't prove in which order
 * the three appeared.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "hosts/headless/ScriptRunner.h"

namespace zorblent {
namespace {

TEST(DemoWalk, WalksFromTheSplashScreenToTheStageSelect) {
    std::ifstream file("docs/demo.sim");
    ASSERT_TRUE(file) << "run from the source folder: docs/demo.sim not found";
    std::ostringstream out, err;
    ScriptRunner runner({}, out, err);
    EXPECT_TRUE(runner.RunStream(file, "docs/demo.sim")) << err.str() << "\noutput so far:\n" << out.str();
    EXPECT_NE(out.str().find("\"state\":\"StageSelect\"}"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\"sounds\":[\"soundUIWelcome\"]}"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\"sounds\":[\"soundUICycle\"]}"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace zorblent
