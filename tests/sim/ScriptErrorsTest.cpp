/*
 * Checks that a faulty script fails with one exact message naming the script, the line and the
 * mistake. RunScript feeds a text to a new runner and collects its result and both streams, and a
 * long table pairs scripts with the errors they must give. Two more tests show that nothing runs
 * after the first error and that a game which cannot start is reported at the line that needed it.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "hosts/headless/ScriptRunner.h"

namespace zorblent {
namespace {

struct ScriptResult {
    bool ok = false;
    std::string out;
    std::string err;
};

// Uses default options and a runner of its own, so nothing carries over from one script to
// another. The texts are copied out of the local streams before these go away.
ScriptResult RunScript(std::string_view script) {
    std::ostringstream out, err;
    ScriptRunner runner({}, out, err);
    ScriptResult run;
    // The && skips Finish once a line has failed, so the error text holds only what the failing
    // script itself reported.
    run.ok = runner.RunText(script, "script.sim") && runner.Finish("script.sim");
    run.out = out.str();
    run.err = err.str();
    return run;
}

// The expected texts are complete, including the final line break, so rewording a message or
// adding a second one means changing its row here.
TEST(ScriptErrors, NameTheLineAndWhatIsWrong) {
    // A script may have valid lines before the faulty one. They set up the state the error depends
    // on, such as a finger already down or a game already started.
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"state\n\n# comment\nfram 3\n", "script.sim:4: unknown command 'fram'\n"},
        {"field m_coins m_coinz\n", "script.sim:1: unknown field 'm_coinz'\n"},
        {"field m_bestTime[3..1]\n",
         "script.sim:1: bad index in 'm_bestTime[3..1]' (expected name[i] or name[i..j] with i <= j)\n"},
        {"field m_bestTime[5]\n", "script.sim:1: 'm_bestTime[5]' is beyond the field (5 entries)\n"},
        {"field m_coins[0]\n", "script.sim:1: 'm_coins[0]' is beyond the field (not an array)\n"},
        {"advance\n", "script.sim:1: usage: advance FRAMES [DELTA]\n"},
        {"advance ten\n", "script.sim:1: expected a whole number, got 'ten'\n"},
        {"advance 2 -0.1\n", "script.sim:1: expected a number of seconds of at least 0, got '-0.1'\n"},
        {"wait 1 0\n", "script.sim:1: waiting needs a frame delta above 0\n"},
        {"press OnNothingPressed\n", "script.sim:1: unknown handler 'OnNothingPressed'\n"},
        {"key down Shift\n",
         "script.sim:1: unknown key 'Shift' (Space, Return, Escape, A, D, G, U, F, C, Left, Right)\n"},
        {"key hold A\n", "script.sim:1: expected 'down', 'up' or 'tap', got 'hold'\n"},
        {"touch move 1 2\n", "script.sim:1: finger 0 is not down\n"},
        {"touch begin 1 2 3\ntouch begin 4 5 3\n", "script.sim:2: finger 3 is already down\n"},
        {"touch end 1 2\n", "script.sim:1: usage: touch end [FINGER]\n"},
        {"app stop\n", "script.sim:1: expected 'pause' or 'resume', got 'stop'\n"},
        {"state\nseed 3\n", "script.sim:2: 'seed' must come before the game starts\n"},
        {"advance 1\npref int Coins 5\n", "script.sim:2: 'pref' must come before the game starts\n"},
        {"pref text Coins 5\n", "script.sim:1: expected 'int' or 'float', got 'text'\n"},
        {"system-language Klingon\n",
         "script.sim:1: unknown language 'Klingon' (a number, or a name such as German)\n"},
        {"shown noSuchElement\n", "script.sim:1: the scene has no element 'noSuchElement'\n"},
        {"click welcomeTitleText\n", "script.sim:1: 'welcomeTitleText' is not a button\n"},
        {"state now\n", "script.sim:1: 'state' takes no arguments\n"},
        {"expect state\n", "script.sim:1: usage: expect QUERY == VALUE\n"},
        {"expect stat == Welcome\n", "script.sim:1: unknown query 'stat'\n"},
        {"expect field m_difficulty == Hard\n", "script.sim:1: expected \"Hard\", got \"Easy\"\n"},
        {"signin maybe\n", "script.sim:1: expected 'ok' or 'fail', got 'maybe'\n"},
        {"signin ok unanswered\n", "script.sim:1: usage: signin ok | fail [unanswered]\n"},
        {"autoplay on\n", "script.sim:1: this build of the runner has no autoplay bot\n"},
        {"autoplay sometimes\n", "script.sim:1: usage: autoplay on | off | miss-after SECONDS\n"},
        {"frame dt=0.1 dtt=2\n", "script.sim:1: unknown frame field 'dtt=2'\n"},
        {"screen 0 100\n", "script.sim:1: the screen needs a width and a height above 0\n"},
        // Deltas no frame can have, and waits longer than a run can count.
        {"advance 1 10000000\n", "script.sim:1: a frame lasts from 0 to 1 second, not 1e+07\n"},
        {"advance 1 1.5\n", "script.sim:1: a frame lasts from 0 to 1 second, not 1.5\n"},
        {"wait 2 300000000\n", "script.sim:1: a frame lasts from 0 to 1 second, not 3e+08\n"},
        {"wait 40000000\n", "script.sim:1: waiting 40000000 seconds takes more frames than a run can count\n"},
        {"wait 1 1e-45\n", "script.sim:1: waiting 1 seconds takes more frames than a run can count\n"},
        {"frame dt=2 real=0 tick=0 w=1080 h=1920\n", "script.sim:1: a frame lasts from 0 to 1 second, not 2\n"},
        {"frame dt=-0.5 real=0 tick=0 w=1080 h=1920\n", "script.sim:1: a frame lasts from 0 to 1 second, not -0.5\n"},
        {"frame dt=nan real=0 tick=0 w=1080 h=1920\n", "script.sim:1: a frame lasts from 0 to 1 second, not nan\n"},
        {"frame dt=0.1 real=inf tick=0 w=1080 h=1920\n", "script.sim:1: expected a finite real time\n"},
        // Text that is not UTF-8 is shown, not thrown.
        {"expect state == caf\xe9\n", "script.sim:1: expected \"caf\xEF\xBF\xBD\", got \"SplashScreen\"\n"},
        // Saved values the game would refuse in its progress file.
        {"pref float BestTime0 -5\n", "script.sim:1: BestTime0: expected a time of at least 0 seconds\n"},
        {"pref int Coins -1\n", "script.sim:1: Coins: expected a count of at least 0\n"},
        {"pref float Coins 5\n", "script.sim:1: Coins: expected an int\n"},
        {"services answer report ok\n", "script.sim:1: no score report is waiting for an answer\n"},
        {"services answer scores 2 ok p:1\n", "script.sim:1: no scores request for stage 2 is waiting for an answer\n"},
        {"services answer scores 5 ok\n", "script.sim:1: expected a stage from 0 to 4, got '5'\n"},
        {"services answer scores 0 maybe\n", "script.sim:1: expected 'ok', 'cached' or 'fail', got 'maybe'\n"},
        {"services answer scores 0 ok p=1\n", "script.sim:1: expected USER:VALUE, got 'p=1'\n"},
        {"services answer profiles p:Ada\n", "script.sim:1: expected USER=NAME, got 'p:Ada'\n"},
        {"services answer profiles p=A%2\n",
         "script.sim:1: a '%' must be followed by two hexadecimal digits in 'A%2'\n"},
        {"state\nservices local\n", "script.sim:2: 'services' must come before the game starts\n"},
        {"services local\nservices answer report ok\n",
         "script.sim:2: the local game-services client answers by itself; 'services scripted' steers the "
         "answers\n"},
        {"hold welcomeTitleText\n", "script.sim:1: 'welcomeTitleText' is not a shown button\n"},
    };
    for (const Case& c : cases) {
        const ScriptResult run = RunScript(c.script);
        // EXPECT instead of ASSERT, so that one wrong row does not hide the rows after it; the
        // script is printed to tell which one failed.
        EXPECT_FALSE(run.ok) << c.script;
        EXPECT_EQ(run.err, c.error) << c.script;
    }
}

TEST(ScriptErrors, StopTheScriptAtTheFirstError) {
    // The first echo is printed before the bad line is reached and stays in the output. The
    // missing second echo shows that the rest was not run.
    const ScriptResult run = RunScript("echo before\nbogus\necho after\n");
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.out, "{\"frame\":0,\"echo\":\"before\"}\n");
}

TEST(ScriptErrors, AGameThatCannotStartIsReportedOnce) {
    std::ostringstream out, err;
    HeadlessOptions options;
    // A file that does not exist makes the start fail. The runner is built by hand here because
    // RunScript takes no options.
    options.sceneFile = "no-such-scene.json";
    ScriptRunner runner(options, out, err);
    EXPECT_FALSE(runner.RunText("state\n", "script.sim"));
    // Only the opening and the file's name are looked for, which leaves the wording of the
    // underlying cause free.
    EXPECT_NE(err.str().find("script.sim:1: the game could not start:\n"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("no-such-scene.json"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace zorblent
