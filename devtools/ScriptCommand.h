// One line of a drive script, parsed: a set-up step, an input or event, a query or a check. The
// headless runner (zorblent-sim) and the desktop host (zorblent --drive) read the same language;
// each runs the commands its host has (ScriptParser refuses the others by name). The parser checks
// everything that can be checked without the running game: command words, numbers, key names,
// handler names and field names; element names are checked when the line runs, against the loaded
// scene.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "devtools/AutoplayControl.h"
#include "devtools/FieldTable.h"
#include "game/GameTypes.h"
#include "platform/FrameInput.h"
#include "platform/GameServices.h"
#include "platform/Language.h"

namespace zorblent {

// Set-up, before the game starts.
struct SeedCommand {
    int seed = 1;
};
struct SystemLanguageCommand {
    PlatformLanguage language = PlatformLanguage::English;
};
struct PrefCommand {
    std::string key;
    std::variant<int, float> value;
};
// What the headless world hears with: nothing, the sounds' timing alone, or synthesised sound.
enum class ScriptSound { None, Timing, Synthesised };
struct SoundCommand {
    ScriptSound sound = ScriptSound::None;
};
struct StartCommand {};
// The headless world's game services: the local client (answering by itself) or the script's.
enum class ScriptServices { Local, Scripted };
struct ServicesSetUpCommand {
    ScriptServices services = ScriptServices::Scripted;
};

// Input, time and events.
struct ScreenCommand {
    int width = 1080, height = 1920;
};
struct AdvanceCommand {
    int frames = 1;
    float delta = 1.0f / 60.0f;
};
struct WaitCommand {
    float seconds = 0.0f;
    float delta = 1.0f / 60.0f;
};
struct FrameCommand {
    FrameInput input;
};
struct PressCommand {
    std::string handler;
};
struct ClickCommand {
    std::string element;
};
enum class KeyAction { Down, Up, Tap };
struct KeyCommand {
    KeyAction action = KeyAction::Down;
    Key key = Key::Space;
};
enum class TouchAction { Begin, Move, End };
struct TouchCommand {
    TouchAction action = TouchAction::Begin;
    int finger = 0;
    Vec2 position;
};
struct AppCommand {
    bool paused = false;
};
struct SignInCommand {
    SignInOutcome outcome = SignInOutcome::SignedIn;
};
// The scripted game services' other answers and events.
enum class ServiceEvent { Report, Achievement, Scores, Profiles, SignOut, Capture };
struct ServicesCommand {
    ServiceEvent event = ServiceEvent::Report;
    bool success = true;  // Report, Achievement, Capture
    int stage = 0;        // Scores
    ScoresStatus status = ScoresStatus::Success;
    std::vector<LeaderboardScore> rows;
    std::vector<UserProfile> profiles;
};
// A pointer held on a shown button, or let go.
struct HoldCommand {
    std::string element;
    bool down = true;
};
struct AutoplayCommand {
    AutoplayMode mode = AutoplayMode::Off;
    float missAfterSeconds = 0.0f;
};
struct EchoCommand {
    std::string text;
};
// A state entered at once (SetGameState), or a stage shown, for screens playing would take long to reach.
struct GoStateCommand {
    GameState state = GameState::Invalid;
};
struct StageCommand {
    int stage = 0;
};
struct QuitCommand {};

// The desktop's own: what its window draws and its real time.
struct WaitMusicCommand {
    int frames = 1200;
};
struct WatchEndedCommand {
    float seconds = 10.0f;
};
// Waits until the score server's round ticket for the shown stage is in hand, as a player would
// wait for the round to count online.
struct WaitTicketCommand {
    float seconds = 10.0f;
};
struct CaptureCommand {
    std::string path;
    bool roundEnd = false;  // the frame in which the next round ends, else the next frame
};
struct CaptureTextsCommand {
    bool on = false;
};
struct CheckCullingCommand {
    int frames = 0;
};
struct PrintCommand {
    std::string element;
};
struct PrintClipboardCommand {};

// Queries print one JSON line each.
enum class QueryKind {
    State,
    Timers,
    Field,
    Dump,
    Element,
    Elements,
    Active,
    Shown,
    Text,
    Scale,
    Color,
    Sounds,
    Events,
    Mesh,
    Round,
    Language,
    Font,
    Fit,
    ServiceRequests,
    ServicesFile,
    Share,
    Urls
};
struct Query {
    QueryKind kind = QueryKind::State;
    std::vector<FieldSelector> fields;  // Field
    std::string element;                // Element, Active, Shown, Text, Scale, Color, Font, Fit
};

// "expect QUERY == VALUE" stops the script when the query's value differs; "until QUERY == VALUE
// [within SECONDS]" lets frames pass until it holds.
struct ExpectCommand {
    Query query;
    Json expected;
    std::string expectedText;
};
struct UntilCommand {
    Query query;
    Json expected;
    std::string expectedText;
    float withinSeconds = -1.0f;  // below 0: the host's own limit
};

using Command =
    std::variant<std::monostate, SeedCommand, SystemLanguageCommand, PrefCommand, SoundCommand, StartCommand,
                 ScreenCommand, AdvanceCommand, WaitCommand, FrameCommand, PressCommand, ClickCommand, KeyCommand,
                 TouchCommand, AppCommand, SignInCommand, AutoplayCommand, EchoCommand, Query, ExpectCommand,
                 UntilCommand, ServicesSetUpCommand, ServicesCommand, HoldCommand, GoStateCommand, StageCommand,
                 QuitCommand, WaitMusicCommand, WatchEndedCommand, WaitTicketCommand, CaptureCommand,
                 CaptureTextsCommand, CheckCullingCommand, PrintCommand, PrintClipboardCommand>;

}  // namespace zorblent

namespace zorblent {

// A parsed line: its command, and for the lines of a recording the audio's answers to the
// questions the game asked during that step (the text after "audio=", empty when none).
struct ScriptLine {
    Command command;
    std::string audioAnswers;
};

}  // namespace zorblent
