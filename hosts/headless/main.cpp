// zorblent-sim: runs the real game headless from a script of commands (a file, or standard input
// for "-" or no file) and prints what the script asks about as JSON lines. See docs/zorblent-sim.md.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "devtools/Autoplay.h"
#include "engine/base/NumberText.h"
#include "engine/replay/Recorder.h"
#include "engine/replay/RoundReplay.h"
#include "engine/storage/ReplacedFile.h"
#include "hosts/headless/RenderCommands.h"
#include "hosts/headless/ReplayCommands.h"
#include "hosts/headless/ScriptRunner.h"
#include "platform/Log.h"

namespace zorblent {
namespace {

// Must end in a line feed: --help prints it as it stands, and UsageText cuts exactly one character
// off the end.
constexpr const char* kUsage =
    "usage: zorblent-sim [--seed N] [--sound none|timing|synth] [--record FILE] [--assets DIR] [SCRIPT | -]\n"
    "  Runs the game headless from a script (standard input when SCRIPT is '-' or absent) and\n"
    "  prints the answers of its queries as JSON lines.\n"
    "  --seed N        the random generator's seed (default 1; a script's 'seed' line overrides it)\n"
    "  --sound MODE    what the game hears with: no sources (none), the mixer on a simulated device\n"
    "                  with silent clips of the real lengths (timing, the default) or the real clips\n"
    "                  (synth, slow to start); a script's 'sound' line overrides it\n"
    "  --record FILE   writes the run as a recording: a script that replays it exactly\n"
    "  --assets DIR    the folder of the scene and language files\n"
    "  --autoplay STAGE [--miss-after SECONDS]\n"
    "                  instead of a script: the autoplay bot plays a round of STAGE (0-4 or 8-BIT ..\n"
    "                  128-BIT) as a player who has reached it, misses on purpose after SECONDS\n"
    "                  (default 60), and the round's figures and its last frame's mesh are printed\n"
    "  --save-replay FILE\n"
    "                  writes the replay of the run's last round (the binary round record): the\n"
    "                  autoplayed round, or the last round a script played\n"
    "  --ticket ID:SEED\n"
    "                  plays the first round on a score server's round ticket: the round starts from\n"
    "                  SEED (0 to 2147483647) and its replay names ticket ID\n"
    "  --check-replay FILE [--stage STAGE] [--time SECONDS] [--round-start WALL --reported-at WALL]\n"
    "                  [--coins N]\n"
    "                  plays the replay with the score server's rules and prints the verdict as one\n"
    "                  JSON line; exits 0 only when accepted. Without --stage and --time the replay's\n"
    "                  own stage and the time it reaches are the claim\n"
    "  --render-music STAGE FILE.wav, --render-sound NAME FILE.wav\n"
    "                  write what the game plays\n";

// The usage without its last line feed, for a log line that ends in one of its own.
std::string_view UsageText() {
    const std::string_view usage = kUsage;
    return usage.substr(0, usage.size() - 1);
}

// "ID:SEED" of --ticket into the options; false when either part is not one.
bool ParseTicket(std::string_view text, HeadlessOptions* options) {
    // Splits at the last colon: "abc:42" gives the id "abc" and the seed 42. Without a colon, or
    // with an id that IsReplayTicketId refuses, nothing is parsed further.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || !IsReplayTicketId(text.substr(0, colon))) return false;
    int seed = 0;
    if (!ParseNumber(text.substr(colon + 1), &seed) || seed < 0) return false;
    // Written only after both parts have passed, so a refused ticket leaves the options as they
    // were.
    options->ticketId.assign(text.substr(0, colon));
    options->ticketSeed = seed;
    return true;
}

// What the command line asks for, filled by ParseArguments and then only read by Run. The defaults
// describe a run with no arguments: a script from standard input, nothing recorded, saved or
// checked.
struct Arguments {
    HeadlessOptions options;
    std::string script = "-";
    std::string recordPath;
    int autoplayStage = -1;  // a stage index with --autoplay
    float missAfterSeconds = 60.0f;
    std::string saveReplayPath;
    std::string checkReplayPath;
    ReplayClaims claims;
    // Any value from 0 up makes main return it at once; -1 lets the run go ahead.
    int exitNow = -1;  // 0 after --help, 2 after a bad argument
};

// Accepts the full name or the single digit of its index, so "64-BIT" and "3" both give 3. The
// match is exact: "64-bit", "5" and an empty name give no stage.
std::optional<int> StageFromName(std::string_view name) {
    constexpr std::string_view kNames[] = {"8-BIT", "16-BIT", "32-BIT", "64-BIT", "128-BIT"};
    for (int i = 0; i < 5; ++i)
        if (name == kNames[i] || name == std::string_view("01234").substr(static_cast<std::size_t>(i), 1)) return i;
    return std::nullopt;
}

// The script of --autoplay: a player who has reached the stage (and seen the tutorial and the
// tips) starts a round of it and hands it to the bot until the round is over.
std::string AutoplayRoundScript(int stage, float missAfterSeconds) {
    std::string script;
    // Stage 2 writes "BestTime1 60", an entry for the stage before it. Stage 0 has none before it,
    // so it writes its own BestTime0 with 0.1.
    script += stage == 0 ? "pref float BestTime0 0.1\n" : "pref float BestTime" + std::to_string(stage - 1) + " 60\n";
    script += "pref int TipCounter 7\nstart\nuntil state == Welcome\nwait 0.3\n";
    script += "press OnWelcomeStartPromptPressed\n";
    // One press per index: stage 3 writes three of these lines, stage 0 none.
    for (int i = 0; i < stage; ++i) script += "press OnStageSelectRightPressed\n";
    script += "wait 0.3\npress OnStageSelectStartPromptPressed\nexpect state == Playing\n";
    script += "autoplay miss-after ";
    AppendNumber(script, missAfterSeconds);
    script += "\n";
    // The two queries follow the wait, so they are put to the round once it is over and not while
    // it is being played.
    script += "until state == GameOver\nround\nmesh\n";
    return script;
}

// The sim plays as the game does: sources that play and a music clock that follows them.
constexpr HeadlessSound kDefaultSound = HeadlessSound::Timing;

// An unknown name gives no value, which ParseArguments uses to refuse the option.
std::optional<HeadlessSound> SoundFromName(std::string_view name) {
    if (name == "none") return HeadlessSound::None;
    if (name == "timing") return HeadlessSound::Timing;
    if (name == "synth") return HeadlessSound::Synthesised;
    return std::nullopt;
}

// Walks the arguments once from left to right, and an option that takes a value moves the index
// past it. Options with their own message test the value inside their branch. Others test it in
// the condition, so "--sound loud" or a final "--record" matches no branch and ends in the last
// one, which prints the usage. A later repeat of an option overwrites the earlier value.
Arguments ParseArguments(int argc, char** argv) {
    Arguments args;
    args.options.sound = kDefaultSound;
    // Needed because args.script already holds "-" by default and so cannot show whether a script
    // was named. A second one is refused as unexpected.
    bool haveScript = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Guards each look at argv[i + 1]; for the last argument it is false.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            args.exitNow = 0;
            return args;
        }
        if (arg == "--seed") {
            if (!hasValue || !ParseNumber(argv[i + 1], &args.options.seed)) {
                LogError("arguments", "--seed takes a whole number");
                args.exitNow = 2;
                return args;
            }
            ++i;
        } else if (arg == "--sound" && hasValue && SoundFromName(argv[i + 1])) {
            // The condition has already found this name valid, so the optional holds a value. The
            // increment consumes the name, which would otherwise be taken for a script on the next
            // turn.
            args.options.sound = *SoundFromName(argv[++i]);
        } else if (arg == "--record" && hasValue) {
            args.recordPath = argv[++i];
        } else if (arg == "--autoplay" && hasValue && StageFromName(argv[i + 1])) {
            args.autoplayStage = *StageFromName(argv[++i]);
        } else if (arg == "--miss-after" && hasValue) {
            if (!ParseNumber(argv[++i], &args.missAfterSeconds)) {
                LogError("arguments", "--miss-after takes a number of seconds");
                args.exitNow = 2;
                return args;
            }
        } else if (arg == "--save-replay" && hasValue) {
            args.saveReplayPath = argv[++i];
        } else if (arg == "--ticket") {
            if (!hasValue || !ParseTicket(argv[i + 1], &args.options)) {
                LogError("arguments",
                         "--ticket takes ID:SEED, a round ticket's id (1 to 64 of A-Z a-z 0-9 - _) "
                         "and a seed from 0 to 2147483647");
                args.exitNow = 2;
                return args;
            }
            ++i;
        } else if (arg == "--check-replay" && hasValue) {
            args.checkReplayPath = argv[++i];
        } else if (arg == "--stage" && hasValue && StageFromName(argv[i + 1])) {
            args.claims.stage = *StageFromName(argv[++i]);
        } else if (arg == "--time" || arg == "--round-start" || arg == "--reported-at" || arg == "--coins") {
            // The four claims share one parse as a double and are narrowed below to the type of
            // their field; "--coins 12.7" is kept as 12.
            double value = 0.0;
            if (!hasValue || !ParseNumber(argv[i + 1], &value)) {
                LogError("arguments", arg + " takes a number");
                args.exitNow = 2;
                return args;
            }
            ++i;
            if (arg == "--time") args.claims.time = static_cast<float>(value);
            if (arg == "--round-start") args.claims.roundStartWall = value;
            if (arg == "--reported-at") args.claims.reportWall = value;
            if (arg == "--coins") args.claims.coinsHeld = static_cast<int>(value);
        } else if (arg == "--assets" && hasValue) {
            args.options.assetDir = argv[++i];
        } else if ((arg == "-" || arg.rfind("--", 0) != 0) && !haveScript) {
            // Searching backwards from position 0 can only match at the very start, so the
            // condition tests for a leading "--". A single dash does not count as an option: "-x"
            // is taken as a script's path.
            args.script = arg;
            haveScript = true;
        } else {
            LogError("arguments", "unexpected argument '" + arg + "'\n" + std::string(UsageText()));
            args.exitNow = 2;
            return args;
        }
    }
    // Run returns from a check before any round is played, so there would be no replay to save.
    // This is tested after the loop because the two options may come in either order.
    if (!args.saveReplayPath.empty() && !args.checkReplayPath.empty()) {
        LogError("arguments", "--save-replay goes with a round played, not with --check-replay");
        args.exitNow = 2;
    }
    return args;
}

// Returns the process's exit code. A replay check is a run of its own and returns before a
// recorder or a runner is made. Otherwise the order is: open the recording, play the script, save
// the replay, then finish and commit the recording.
int Run(const Arguments& args) {
    if (!args.checkReplayPath.empty())
        return CheckReplayFile(args.checkReplayPath, args.claims, args.options.assetDir, std::cout);
    // The recording is written beside its file and renamed into place once whole.
    std::optional<ReplacedFile> recording;
    // Declared after the file so that it is destroyed first, since it writes to that file's
    // stream. Both stay empty without --record.
    std::optional<Recorder> recorder;
    if (!args.recordPath.empty()) {
        recording.emplace(args.recordPath);
        // Tested before the game starts, so a path that cannot be written ends the run before any
        // script line is played.
        if (!recording->IsOpen()) {
            LogError("recording", "cannot write the recording '" + args.recordPath + "': " + std::strerror(errno));
            return 1;
        }
        recorder.emplace(recording->Stream());
    }
    ScriptRunner runner(args.options, std::cout, std::cerr);
    // Attached before any script text runs, so the recording covers the run from its first line.
    if (recorder) runner.SetRecorder(&*recorder);
    AutoplayBot autoplay;
    // The script made for --autoplay holds an "autoplay" line; the bot is set whichever way the
    // script comes in.
    runner.SetAutoplay(&autoplay);

    bool ok = false;
    if (args.autoplayStage >= 0) {
        // Finish runs only if the script itself succeeded, and both must succeed for the run to
        // count. The last argument names the source of the lines, here the option instead of a
        // file. With a stage given, args.script is not looked at.
        ok = runner.RunText(AutoplayRoundScript(args.autoplayStage, args.missAfterSeconds), "--autoplay") &&
             runner.Finish("--autoplay");
    } else if (args.script == "-") {
        ok = runner.RunStream(std::cin, "<stdin>") && runner.Finish("<stdin>");
    } else {
        std::ifstream file(args.script);
        if (!file) {
            LogError("script", "cannot read the script '" + args.script + "': " + std::strerror(errno));
            return 1;
        }
        ok = runner.RunStream(file, args.script) && runner.Finish(args.script);
    }
    // Skipped after a failed run. A replay that cannot be saved turns a good run into exit code 1.
    if (ok && !args.saveReplayPath.empty())
        ok = SaveReplayFile(args.saveReplayPath, runner.Host()->rounds().LastReplay());
    // Done whether or not the script succeeded, so a failing run still leaves its recording.
    if (recorder) {
        recorder->Finish();
        std::string error;
        // Commit is reached only while the recorder is good, so a recording with a write error is
        // not put in place. In that case the error text stays empty.
        if (!recorder->Good() || !recording->Commit(&error)) {
            LogError("recording", "writing the recording '" + args.recordPath + "' failed " + error);
            return 1;
        }
    }
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace zorblent

// The log sink is set up first, because parsing the arguments already reports problems through it.
int main(int argc, char** argv) {
    // The sim's problems go to standard error under its own name; its answers go to standard output.
    zorblent::StreamLogSink log(stderr, "zorblent-sim");
    const zorblent::ScopedLogSink logHere(log);
    // Comes before ParseArguments, which has no branch for the render options and would refuse
    // them as unexpected.
    if (zorblent::IsRenderCommand(argc, argv)) return zorblent::RunRenderCommand(argc, argv);
    const zorblent::Arguments args = zorblent::ParseArguments(argc, argv);
    if (args.exitNow >= 0) return args.exitNow;
    return zorblent::Run(args);
}
