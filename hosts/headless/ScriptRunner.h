// Runs sim scripts: the real Game on the headless host, driven one line at a time. A script sets
// up the run (seed, device language, screen, saved preferences), then advances frames, presses
// buttons, holds keys and touches, pauses the app, answers the game services, and asks about the
// game; every query prints one JSON line on `out`. The game starts at the first line that needs it
// (or at "start"). The first error stops the run; it goes to `err` as "file:line: message".
//
// The language is the drive scripts' (devtools/ScriptParser.h), described with examples in
// docs/zorblent-sim.md; the desktop host runs the same scripts through its own executor.
// Tests run scripts in-process through this class; zorblent-sim is a thin main around it.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "devtools/AutoplayControl.h"
#include "devtools/ScriptCommand.h"
#include "hosts/headless/HeadlessHost.h"
#include "hosts/headless/ScriptQueries.h"

namespace zorblent {

class ScriptRunner {
public:
    // Frames an "until" advances at most before it gives up: ten minutes of play at 60 fps.
    static constexpr int kDefaultUntilFrameLimit = 36000;

    ScriptRunner(HeadlessOptions options, std::ostream& out, std::ostream& err);
    ~ScriptRunner();

    // Both before the game starts: the run is recorded from its set-up on (the recorder must outlive
    // the runner, which finishes it); the bot is attached at start.
    void SetRecorder(Recorder* recorder) { m_recorder = recorder; }
    void SetAutoplay(AutoplayControl* autoplay) { m_autoplay = autoplay; }
    void SetUntilFrameLimit(int frames) { m_untilFrameLimit = frames; }
    // Called with the host once it exists, before the game starts (to give its world another audio).
    void SetHostSetUp(std::function<void(HeadlessHost&)> setUp) { m_hostSetUp = std::move(setUp); }

    // Each false after the first error, which has been reported. A "quit" line ends the run there.
    bool RunText(std::string_view text, std::string_view fileName);
    bool RunStream(std::istream& in, std::string_view fileName);
    bool RunLine(std::string_view line, int lineNumber, std::string_view fileName);
    // Starts the game if no line did, so even an empty script checks that it starts.
    bool Finish(std::string_view fileName);

    // Null until the game has started.
    HeadlessHost* Host() { return m_host.get(); }

private:
    bool RunParsed(const ScriptLine& line, std::string* error);
    bool Execute(const Command& command, std::string* error);
    // Starts the game unless it runs; `audioAnswers` are the recorded answers of the start.
    bool EnsureStarted(std::string_view audioAnswers, std::string* error);
    bool SetUpOnly(std::string_view what, std::string* error) const;
    bool Evaluate(const Query& query, Json* result, std::string* error);
    void Print(const Json& result);

    bool Run(const std::monostate&, std::string*) { return true; }
    bool Run(const SeedCommand& c, std::string* error);
    bool Run(const SystemLanguageCommand& c, std::string* error);
    bool Run(const PrefCommand& c, std::string* error);
    bool Run(const SoundCommand& c, std::string* error);
    bool Run(const StartCommand& c, std::string* error);
    bool Run(const ScreenCommand& c, std::string* error);
    bool Run(const AdvanceCommand& c, std::string* error);
    bool Run(const WaitCommand& c, std::string* error);
    bool Run(const FrameCommand& c, std::string* error);
    bool Run(const PressCommand& c, std::string* error);
    bool Run(const ClickCommand& c, std::string* error);
    bool Run(const KeyCommand& c, std::string* error);
    bool Run(const TouchCommand& c, std::string* error);
    bool Run(const AppCommand& c, std::string* error);
    bool Run(const SignInCommand& c, std::string* error);
    bool Run(const AutoplayCommand& c, std::string* error);
    bool Run(const ServicesSetUpCommand& c, std::string* error);
    bool Run(const ServicesCommand& c, std::string* error);
    bool Run(const HoldCommand& c, std::string* error);
    bool Run(const EchoCommand& c, std::string* error);
    bool Run(const Query& c, std::string* error);
    bool Run(const ExpectCommand& c, std::string* error);
    bool Run(const UntilCommand& c, std::string* error);
    bool Run(const GoStateCommand& c, std::string* error);
    bool Run(const StageCommand& c, std::string* error);
    bool Run(const QuitCommand& c, std::string* error);
    // The desktop's own commands, which the parser refuses for this host.
    template <typename DesktopOnly>
    bool Run(const DesktopOnly&, std::string* error) {
        *error = "not a command of zorblent-sim";
        return false;
    }

    HeadlessOptions m_options;
    std::ostream& m_out;
    std::ostream& m_err;
    Recorder* m_recorder = nullptr;
    AutoplayControl* m_autoplay = nullptr;
    int m_untilFrameLimit = kDefaultUntilFrameLimit;
    std::function<void(HeadlessHost&)> m_hostSetUp;

    // The set-up, applied when the game starts.
    PlatformLanguage m_systemLanguage = PlatformLanguage::English;
    std::vector<PrefCommand> m_prefs;

    std::unique_ptr<HeadlessHost> m_host;
    LogCursors m_cursors;
    bool m_quit = false;
};

}  // namespace zorblent
