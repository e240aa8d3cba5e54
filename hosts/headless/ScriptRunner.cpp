/*
 * Takes a script line by line through parsing, starting the game if needed, and the Run overload
 * for the command's type. Set-up commands only store values in the options, language and
 * preference list; EnsureStarted applies them when it builds the host, which is why most of them
 * are refused afterwards. Every other command works on that host. Errors travel up as a message
 * and a false result, and RunLine adds the file and line. Lines from a recording may carry audio
 * answers, which are pinned in the journal just for the work of that line.
 */
#include "hosts/headless/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "devtools/ScriptParser.h"
#include "hosts/headless/ElementView.h"
#include "hosts/headless/HeadlessAutoplay.h"
#include "hosts/headless/JsonLine.h"

namespace zorblent {

namespace {

// Returns false so that a caller can set the message and leave in one statement; `error` must not
// be null.
bool Fail(std::string* error, std::string message) {
    *error = std::move(message);
    return false;
}

// A value for a message, cut short when it is long (a whole track array).
std::string Shown(const Json& value) {
    std::string text = JsonLine(value);
    constexpr std::size_t kLongest = 200;
    // The length is in bytes: a text of 201 is cut to 200 and the dots follow.
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

// The commands that may run with no host. Any other line starts the game, so blank lines, comments
// and echoes may stand before the set-up without ending it. Screen and echo are also accepted
// later; the rest refuse through SetUpOnly.
bool IsSetUp(const Command& command) {
    return std::holds_alternative<std::monostate>(command) || std::holds_alternative<SeedCommand>(command) ||
           std::holds_alternative<SystemLanguageCommand>(command) || std::holds_alternative<PrefCommand>(command) ||
           std::holds_alternative<SoundCommand>(command) || std::holds_alternative<ScreenCommand>(command) ||
           std::holds_alternative<EchoCommand>(command) || std::holds_alternative<ServicesSetUpCommand>(command);
}

}  // namespace

// Both streams are kept by reference and must outlive the runner.
ScriptRunner::ScriptRunner(HeadlessOptions options, std::ostream& out, std::ostream& err)
    : m_options(std::move(options)), m_out(out), m_err(err) {}

ScriptRunner::~ScriptRunner() = default;

// Numbers lines from 1 on each call. A final newline adds no extra line: "seed 1\nstart\n" runs
// two, because nothing is left after the second. Without it, find gives npos, substr takes the
// rest and the loop ends there.
bool ScriptRunner::RunText(std::string_view text, std::string_view fileName) {
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (!RunLine(text.substr(0, end), ++lineNumber, fileName)) return false;
        if (end == std::string_view::npos || m_quit) break;
        text.remove_prefix(end + 1);
    }
    return true;
}

bool ScriptRunner::RunStream(std::istream& in, std::string_view fileName) {
    std::string line;
    int lineNumber = 0;
    // m_quit is tested before reading, so after "quit" no further line is taken from the stream,
    // nor waited for when the input is interactive.
    while (!m_quit && std::getline(in, line))
        if (!RunLine(line, ++lineNumber, fileName)) return false;
    return true;
}

bool ScriptRunner::RunLine(std::string_view line, int lineNumber, std::string_view fileName) {
    ScriptLine parsed;
    std::string error;
    // Lines after a "quit" are skipped unparsed and count as success, also for callers that feed
    // lines one at a time.
    if (m_quit) return true;
    if (ParseScriptLine(line, ScriptHost::Headless, &parsed, &error) && RunParsed(parsed, &error)) return true;
    m_err << fileName << ':' << lineNumber << ": " << error << '\n';
    return false;
}

// Matters for a script of set-up lines only, whose start can still fail here. No single line is to
// blame then, so the message names just the file.
bool ScriptRunner::Finish(std::string_view fileName) {
    std::string error;
    if (EnsureStarted({}, &error)) return true;
    m_err << fileName << ": " << error << '\n';
    return false;
}

bool ScriptRunner::RunParsed(const ScriptLine& line, std::string* error) {
    const bool pinned = !line.audioAnswers.empty();
    if (IsSetUp(line.command)) {
        if (pinned) return Fail(error, "a set-up line carries no audio answers");
        return Execute(line.command, error);
    }
    if (!m_host) {
        const bool start = std::holds_alternative<StartCommand>(line.command);
        // Only a "start" line's answers belong to the start itself. When another line starts the
        // game, the start runs unpinned and the line's answers are kept for its own command below.
        if (!EnsureStarted(start ? std::string_view(line.audioAnswers) : std::string_view(), error)) return false;
        // The answers were used up by the start; going on would pin them a second time.
        if (start) return true;
    }
    if (!pinned) return Execute(line.command, error);
    AudioJournal& journal = m_host->world().journal;
    if (!journal.Pin(line.audioAnswers, error)) return false;
    const bool ran = Execute(line.command, error);
    std::string replayError;
    // Unpinned even when the command failed, so its answers do not stay in place for later work.
    // The command's own error is kept in preference to the replay's.
    const bool same = journal.Unpin(&replayError);
    if (ran && !same) *error = replayError;
    return ran && same;
}

// Overload resolution picks the Run for the command's type, and the template in the header takes
// whatever has no overload of its own. Commands outside IsSetUp use m_host unchecked, so RunParsed
// must have started the game first.
bool ScriptRunner::Execute(const Command& command, std::string* error) {
    return std::visit([&](const auto& c) { return Run(c, error); }, command);
}

// The order matters: options shape the host as it is built, then language, preferences, recorder
// and the set-up hook are put in place, and only then does the game start and read them. Does
// nothing when a host exists.
bool ScriptRunner::EnsureStarted(std::string_view audioAnswers, std::string* error) {
    if (m_host) return true;
    m_host = std::make_unique<HeadlessHost>(m_options);
    m_host->world().textResources.SetSystemLanguage(m_systemLanguage);
    for (const PrefCommand& pref : m_prefs) {
        if (const int* i = std::get_if<int>(&pref.value)) {
            m_host->world().preferences.SetInt(pref.key, *i);
        } else {
            // A value that is not an int must be a float: std::get throws for anything else.
            m_host->world().preferences.SetFloat(pref.key, std::get<float>(pref.value));
        }
    }
    m_host->SetRecorder(m_recorder);
    if (m_hostSetUp) m_hostSetUp(*m_host);
    AudioJournal& journal = m_host->world().journal;
    // Pinned after the hook, which may swap the audio, and right before Start, so the answers
    // cover the start and nothing else.
    if (!audioAnswers.empty() && !journal.Pin(audioAnswers, error)) return false;
    std::string problems;
    const bool started = m_host->Start(&problems);
    std::string replayError;
    // With no answers nothing was pinned, so Unpin is not called and the start counts as matching.
    const bool same = audioAnswers.empty() || journal.Unpin(&replayError);
    if (!started) {
        // Dropping the host makes Host() null again. A failed start is reported ahead of
        // mismatched audio answers.
        m_host.reset();
        // RunLine and Finish end the message with a newline of their own.
        if (!problems.empty() && problems.back() == '\n') problems.pop_back();
        return Fail(error, "the game could not start:\n" + problems);
    }
    if (!same) return Fail(error, replayError);
    if (m_autoplay != nullptr) AttachAutoplay(*m_autoplay, *m_host);
    return true;
}

// Guards settings that are read only while the host is being built or started: a later change
// would be silently without effect, so it is an error instead.
bool ScriptRunner::SetUpOnly(std::string_view what, std::string* error) const {
    if (!m_host) return true;
    return Fail(error, "'" + std::string(what) + "' must come before the game starts");
}

bool ScriptRunner::Evaluate(const Query& query, Json* result, std::string* error) {
    return EvaluateQuery(*m_host, query, m_cursors, result, error);
}

// Puts the frame count beside the result's own keys; it is 0 for an echo before the start. Flushed
// per line so that a program reading through a pipe gets each answer at once.
void ScriptRunner::Print(const Json& result) {
    Json line = {{"frame", m_host ? m_host->FrameCount() : 0}};
    line.update(result);
    m_out << JsonLine(line) << '\n' << std::flush;
}

bool ScriptRunner::Run(const SeedCommand& c, std::string* error) {
    if (!SetUpOnly("seed", error)) return false;
    m_options.seed = c.seed;
    return true;
}

bool ScriptRunner::Run(const SystemLanguageCommand& c, std::string* error) {
    if (!SetUpOnly("system-language", error)) return false;
    m_systemLanguage = c.language;
    return true;
}

bool ScriptRunner::Run(const PrefCommand& c, std::string* error) {
    if (!SetUpOnly("pref", error)) return false;
    m_prefs.push_back(c);
    return true;
}

bool ScriptRunner::Run(const SoundCommand& c, std::string* error) {
    if (!SetUpOnly("sound", error)) return false;
    switch (c.sound) {
        case ScriptSound::None:
            m_options.sound = HeadlessSound::None;
            break;
        case ScriptSound::Timing:
            m_options.sound = HeadlessSound::Timing;
            break;
        case ScriptSound::Synthesised:
            m_options.sound = HeadlessSound::Synthesised;
            break;
    }
    return true;
}

// RunParsed has started the game by now, so a second "start" changes nothing.
bool ScriptRunner::Run(const StartCommand&, std::string*) {
    return true;
}

// Stored for a host still to be built, and passed straight to one that already exists.
bool ScriptRunner::Run(const ScreenCommand& c, std::string*) {
    m_options.screenWidth = c.width;
    m_options.screenHeight = c.height;
    if (m_host) m_host->SetScreen(c.width, c.height);
    return true;
}

bool ScriptRunner::Run(const AdvanceCommand& c, std::string*) {
    m_host->Frames(c.frames, c.delta);
    return true;
}

bool ScriptRunner::Run(const WaitCommand& c, std::string*) {
    m_host->Run(c.seconds, c.delta);
    return true;
}

bool ScriptRunner::Run(const FrameCommand& c, std::string*) {
    m_host->Frame(c.input);
    return true;
}

// Calls the handler by name without looking at any element, so it skips the checks that "click"
// makes.
bool ScriptRunner::Run(const PressCommand& c, std::string*) {
    m_host->Press(c.handler);
    return true;
}

// Refuses what a player could not click, testing existence, handler, visibility and
// interactability in that order, so the message gives the first reason that applies. After that it
// is the same as "press" with the button's handler.
bool ScriptRunner::Run(const ClickCommand& c, std::string* error) {
    const ElementView view = FindElementView(m_host->scene(), c.element);
    const Element* e = view.element;
    if (e == nullptr) return Fail(error, "the scene has no element '" + c.element + "'");
    if (!e->button || e->button->onClick.empty()) return Fail(error, "'" + c.element + "' is not a button");
    if (!e->IsShown()) return Fail(error, "'" + c.element + "' is not shown, so it cannot be clicked");
    if (!e->button->interactable) return Fail(error, "'" + c.element + "' is not interactable");
    m_host->Press(e->button->onClick);
    return true;
}

// An action that is neither Up nor Down does both, the key going down and up with no frame run in
// between here.
bool ScriptRunner::Run(const KeyCommand& c, std::string*) {
    if (c.action != KeyAction::Up) m_host->KeyDown(c.key);
    if (c.action != KeyAction::Down) m_host->KeyUp(c.key);
    return true;
}

// A finger must be up to begin and down to move or end, so a script that loses track of its
// touches stops with an error.
bool ScriptRunner::Run(const TouchCommand& c, std::string* error) {
    const bool held = m_host->TouchHeld(c.finger);
    const std::string finger = "finger " + std::to_string(c.finger);
    switch (c.action) {
        case TouchAction::Begin:
            if (held) return Fail(error, finger + " is already down");
            m_host->TouchBegin(c.finger, c.position.x, c.position.y);
            return true;
        case TouchAction::Move:
            if (!held) return Fail(error, finger + " is not down");
            m_host->TouchMove(c.finger, c.position.x, c.position.y);
            return true;
        case TouchAction::End:
            if (!held) return Fail(error, finger + " is not down");
            m_host->TouchEnd(c.finger);
            return true;
    }
    return true;
}

bool ScriptRunner::Run(const AppCommand& c, std::string*) {
    m_host->AppPause(c.paused);
    return true;
}

// An answer with no request waiting is an error, not something kept for the next request.
bool ScriptRunner::Run(const SignInCommand& c, std::string* error) {
    if (m_host->AnswerSignIn(c.outcome)) return true;
    return Fail(error, "no sign-in is waiting for an answer");
}

bool ScriptRunner::Run(const ServicesSetUpCommand& c, std::string* error) {
    if (!SetUpOnly("services", error)) return false;
    m_options.services = c.services == ScriptServices::Local ? HeadlessServices::Local : HeadlessServices::Scripted;
    return true;
}

bool ScriptRunner::Run(const ServicesCommand& c, std::string* error) {
    const bool scripted = m_options.services == HeadlessServices::Scripted;
    // Capture is let through because it steers the app's frame capture, not the services client.
    if (!scripted && c.event != ServiceEvent::Capture)
        return Fail(error, "the local game-services client answers by itself; 'services scripted' steers the answers");
    switch (c.event) {
        case ServiceEvent::Report:
            if (m_host->AnswerReport(c.success)) return true;
            return Fail(error, "no score report is waiting for an answer");
        case ServiceEvent::Achievement:
            if (m_host->AnswerProgress(c.success)) return true;
            return Fail(error, "no achievement report is waiting for an answer");
        case ServiceEvent::Scores:
            if (m_host->AnswerScores(c.stage, c.status, c.rows)) return true;
            return Fail(error, "no scores request for stage " + std::to_string(c.stage) + " is waiting for an answer");
        case ServiceEvent::Profiles:
            if (m_host->AnswerProfiles(c.profiles)) return true;
            return Fail(error, "no profiles request is waiting for an answer");
        case ServiceEvent::SignOut:
            m_host->LoseSignIn();
            return true;
        case ServiceEvent::Capture:
            // Sets how captures are answered from now on; it stays until another line changes it.
            m_host->world().app.captureWrites = c.success;
            return true;
    }
    return true;
}

bool ScriptRunner::Run(const HoldCommand& c, std::string* error) {
    if (c.down ? m_host->HoldButton(c.element) : m_host->ReleaseButton(c.element)) return true;
    return Fail(error, "'" + c.element + "' is not a " + (c.down ? "shown button" : "button"));
}

// The bot is attached when the game starts, and this line, not being set-up, has already caused
// that. It only changes the mode.
bool ScriptRunner::Run(const AutoplayCommand& c, std::string* error) {
    if (m_autoplay == nullptr) return Fail(error, "this build of the runner has no autoplay bot");
    m_autoplay->SetMode(c.mode, c.missAfterSeconds);
    return true;
}

bool ScriptRunner::Run(const EchoCommand& c, std::string*) {
    Print({{"echo", c.text}});
    return true;
}

bool ScriptRunner::Run(const Query& c, std::string* error) {
    Json result;
    if (!Evaluate(c, &result, error)) return false;
    Print(result);
    return true;
}

// Asks through the same cursors as a printed query, so expecting on sounds or analytics events
// uses up those reported, and the next query of that kind starts after them.
bool ScriptRunner::Run(const ExpectCommand& c, std::string* error) {
    Json result;
    if (!Evaluate(c.query, &result, error)) return false;
    const Json actual = QueryValue(result);
    if (actual == c.expected) return true;
    return Fail(error, "expected " + Shown(c.expected) + ", got " + Shown(actual));
}

bool ScriptRunner::Run(const UntilCommand& c, std::string* error) {
    // "within SECONDS" is of play, in frames of 1/60 s, and never more than the runner's limit.
    int limit = m_untilFrameLimit;
    // A negative value means no time was given. Half a second is 30 frames, and 0 checks once
    // without advancing. The minimum is taken as a double, before the cast, so a huge time cannot
    // overflow the int.
    if (c.withinSeconds >= 0.0f)
        limit = static_cast<int>(std::min<double>(limit, std::ceil(static_cast<double>(c.withinSeconds) * 60.0)));
    Json actual;
    // Checks before each frame and once after the last: a limit of 30 means up to 31 checks and 30
    // frames, and a value that already matches costs no frame. For sounds and events each check
    // sees only what came since the one before.
    for (int frame = 0; frame <= limit; ++frame) {
        Json result;
        if (!Evaluate(c.query, &result, error)) return false;
        actual = QueryValue(result);
        if (actual == c.expected) return true;
        if (frame < limit) m_host->Frame();
    }
    return Fail(error, "gave up waiting for " + Shown(c.expected) + " after " + std::to_string(limit) +
                           " frames; it is " + Shown(actual));
}

// Sets the state on the game directly, with no button press, and runs no frame itself.
bool ScriptRunner::Run(const GoStateCommand& c, std::string*) {
    m_host->game().SetGameState(c.state);
    return true;
}

// The number is cast as it stands, so it has to be a value of Difficulty.
bool ScriptRunner::Run(const StageCommand& c, std::string*) {
    m_host->game().SetDifficulty(static_cast<Difficulty>(c.stage));
    return true;
}

// Only raises the flag, which is not lowered again: RunText and RunStream stop on it, and a runner
// that has quit serves no second script.
bool ScriptRunner::Run(const QuitCommand&, std::string*) {
    m_quit = true;
    return true;
}

}  // namespace zorblent
