// zorblent: the game in a desktop window. `zorblent --help` prints the options (kUsage below).
#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/DriveScript.h"
#include "hosts/desktop/FrameBench.h"
#include "hosts/desktop/LaunchClock.h"
#include "session/HostLog.h"

namespace {

// This is passed to fprintf as the format itself. Its one %s takes the error text from
// StartSdlVideo, so an edit must keep exactly one string placeholder.
constexpr const char* kNoDisplay =
    "zorblent: there is no display to open a window on (%s); run it on a desktop, or try the headless demo: "
    "zorblent-sim\n";

// Written with fputs, so a percent sign would need no doubling here. The parser in main matches
// each option by hand: a new option needs both a line here and a branch there.
constexpr const char* kUsage =
    "usage: zorblent [OPTION...]\n"
    "The game in a window. Options:\n"
    "  --size WxH            the window's size in pixels (default 540x960)\n"
    "  --fullscreen          start full screen (F11 or Alt+Enter switches)\n"
    "  --seed N              the random generator's seed (default: from the clock)\n"
    "  --record FILE         write the run as a recording zorblent-sim replays exactly\n"
    "  --fields FILE         at the end, write the game's fields as JSON (to compare with a replay's dump)\n"
    "  --drive SCRIPT        run a drive script: clicks, keys, waits and captures through the window's own\n"
    "                        events; quits at its end, with status 3 when a line fails (docs/zorblent-sim.md)\n"
    "  --assets DIR          the folder with scene.json, settings.json and the language files (default:\n"
    "                        the source tree's assets/)\n"
    "  --no-open             print the web pages and pictures the game would open instead of opening them\n"
    "  --score-server URL    play against this score server instead of the settings' scoreServer (if any)\n"
    "  --analytics-off       send no analytics event, to the score server or the local file\n"
    "  --bench-frames N      play into a round by itself, measure N frames and print the figures\n"
    "  --paced               with --bench-frames: keep the display's pace instead of running flat out\n"
    "  --help                print this and exit\n"
    "The data folder is ~/.local/share/zorblent/zorblent/ (ZORBLENT_DATA_DIR overrides it).\n";

// Answers a command line that can't be used, so it goes to stderr and its callers return 2. Asking
// for --help prints the same text to stdout and returns 0.
void Usage() {
    std::fputs(kUsage, stderr);
}

}  // namespace

// Exit status: 0 for a normal end, 1 when the display or the game cannot start, 2 for a bad
// command line or a drive script that does not load, 3 when the bench report or a drive script
// fails.
int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // One heap for every thread: each thread that allocates (the loading thread, the music's
    // loader, the network's worker) would otherwise get a heap of its own, holding what it freed
    // apart from the rest (some 0.5 MB). A steady frame allocates nothing, so it never waits on
    // their allocations.
    mallopt(M_ARENA_MAX, 1);
#endif
    zorblent::UseHostLog();
    zorblent::DesktopOptions options;
    std::string drivePath;
    int benchFrames = 0;
    bool benchPaced = false;
    // An option that needs a value but comes last has hasValue false, misses its own branch and
    // falls to the final else: a trailing "--seed" prints the usage and returns 2. The word after
    // such an option is taken as its value even if it starts with dashes.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--size" && hasValue) {
            // Both numbers must convert: "800x600" gives 2 and goes on, while "800" gives 1 and
            // ends with the usage.
            if (std::sscanf(argv[++i], "%dx%d", &options.window.width, &options.window.height) != 2) {
                Usage();
                return 2;
            }
        } else if (arg == "--record" && hasValue) {
            options.recordPath = argv[++i];
        } else if (arg == "--fields" && hasValue) {
            options.fieldsPath = argv[++i];
        } else if (arg == "--drive" && hasValue) {
            drivePath = argv[++i];
        } else if (arg == "--assets" && hasValue) {
            options.assetDir = argv[++i];
        } else if (arg == "--paced") {
            benchPaced = true;
        } else if (arg == "--bench-frames" && hasValue) {
            // Zero or less leaves the bench off in the chain below, and atoi also gives 0 for text
            // that holds no number.
            benchFrames = std::atoi(argv[++i]);
        } else if (arg == "--analytics-off") {
            options.analyticsOff = true;
        } else if (arg == "--no-open") {
            options.openExternally = false;
        } else if (arg == "--fullscreen") {
            options.window.fullscreen = true;
        } else if (arg == "--score-server" && hasValue) {
            options.scoreServer = argv[++i];
        } else if (arg == "--seed" && hasValue) {
            options.seed = std::atoi(argv[++i]);
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            Usage();
            return 2;
        }
    }
    zorblent::TraceStartup("main");
    int status = 0;
    {
        // The loading needs no display: it runs while SDL and the GL driver start.
        zorblent::DesktopHost host(options);
        host.BeginLoading();
        std::string error;
        // The first branch that applies decides the run, so the host starts only once SDL has
        // video, and a bench takes precedence over a drive script when both are asked for.
        if (!zorblent::StartSdlVideo(&error)) {
            std::fprintf(stderr, kNoDisplay, error.c_str());
            status = 1;
        } else if (!host.Start(&error)) {
            std::fprintf(stderr, "zorblent: cannot start:\n%s", error.c_str());
            status = 1;
        } else if (benchFrames > 0) {
            zorblent::FrameBench bench(benchFrames);
            host.SetPacing(benchPaced);
            host.Run(&bench);
            status = bench.Report(host) ? 0 : 3;
        } else if (!drivePath.empty()) {
            zorblent::DriveScript script;
            // The script is read after the host has started, so a file that can't be loaded is
            // reported with the window already up.
            if (!script.Load(drivePath, &error)) {
                std::fprintf(stderr, "zorblent: %s\n", error.c_str());
                status = 2;
            } else {
                host.Run(&script);
                status = script.Failed() ? 3 : 0;
            }
        } else {
            host.Run();
        }
        // Looked at after the chain, whichever branch ran, because a start can also fail later
        // than Start's own return. It overrides the status, so a 3 from a script becomes 1.
        if (!host.LateStartError().empty()) {
            std::fprintf(stderr, "zorblent: cannot start:\n%s", host.LateStartError().c_str());
            status = 1;
        }
    }
    // The block above has closed, so the host is already destroyed when SDL shuts down. Declaring
    // the host in main's outer scope would reverse that order.
    SDL_Quit();
    return status;
}
