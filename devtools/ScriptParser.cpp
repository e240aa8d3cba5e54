/*
 * Turns one line of a drive script into a typed command or an error message. ParseScriptLine first
 * takes a trailing audio= word off the line, then ParseCommand splits the rest and looks its first
 * word up among the queries and after them in the command table. The table row gives the hosts,
 * the word counts and the parse function, which may index the words that the row's minimum
 * guarantees. Failures go through Fail, which sets the message and yields false. A query inside
 * expect or until is checked against the host after parsing, because the command's own row says
 * nothing about it.
 */
#include "devtools/ScriptParser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/base/NumberText.h"
#include "engine/replay/FrameInputText.h"
#include "engine/replay/ServiceAnswerWords.h"
#include "game/Game.h"
#include "game/progress/SavedValueRules.h"

namespace zorblent {

namespace {

// A fixed set that does not depend on the locale. '\r' is in it so that a line with a Windows line
// ending yields the same words.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The result points into the same characters as the argument and holds no copy; a text of spaces
// alone gives an empty view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The words of a line, as views into it, and the text that follows any one of them.
struct Words {
    // Not owned: the text must outlive this object. The words must stay views into this same text,
    // as RestAfter measures the distance between the two.
    std::string_view line;
    std::vector<std::string_view> words;

    explicit Words(std::string_view text) : line(text) {
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && IsSpace(line[i])) ++i;
            // With spaces at the end of the line, start equals the line's size here and i stays
            // there, so the test below keeps an empty word from being added. ParseCommand relies
            // on that when it reads the first character of w[0].
            const std::size_t start = i;
            while (i < line.size() && !IsSpace(line[i])) ++i;
            if (i > start) words.push_back(line.substr(start, i - start));
        }
    }
    std::size_t size() const { return words.size(); }
    std::string_view operator[](std::size_t i) const { return words[i]; }
    // Keeps the spacing inside the rest, which joining the words again would lose. For "echo a
    // b", RestAfter(0) starts at offset 4 and returns "a  b" with both spaces.
    std::string_view RestAfter(std::size_t i) const {
        const auto end = static_cast<std::size_t>(words[i].data() + words[i].size() - line.data());
        return Trim(line.substr(end));
    }
};

// Returns false so that a parse function can report and leave in one statement. The error pointer
// must not be null.
bool Fail(std::string* error, std::string message) {
    *error = std::move(message);
    return false;
}

bool ReadInt(std::string_view text, int* value, std::string* error) {
    if (ParseNumber(text, value)) return true;
    return Fail(error, "expected a whole number, got '" + std::string(text) + "'");
}

// Infinity and NaN are refused here, so the range checks of callers have only finite values to
// deal with.
bool ReadFloat(std::string_view text, float* value, std::string* error) {
    if (ParseNumber(text, value) && std::isfinite(*value)) return true;
    return Fail(error, "expected a number, got '" + std::string(text) + "'");
}

// Zero passes; a caller that needs more than zero tests for it, as ParseWait does with its delta.
bool ReadNonNegative(std::string_view text, float* value, std::string* error) {
    if (!ReadFloat(text, value, error)) return false;
    if (*value >= 0.0f) return true;
    return Fail(error, "expected a number of seconds of at least 0, got '" + std::string(text) + "'");
}

// The longest frame a script or a recording may ask for. A host holds a real frame to a third of a
// second; anything far beyond is an edited file, and would have the simulated audio device render
// the whole delta at once.
constexpr float kMaxFrameDelta = 1.0f;

// Both ends are allowed. The test asks for what is valid, so a NaN fails it; that matters to
// ParseFrame, whose delta comes from ParseFrameInput and not through ReadFloat.
bool CheckFrameDelta(float delta, std::string* error) {
    if (delta >= 0.0f && delta <= kMaxFrameDelta) return true;
    std::string text = "a frame lasts from 0 to 1 second, not ";
    AppendNumber(text, delta);
    return Fail(error, text);
}

// The optional frame delta after `index`, in seconds.
bool ReadDelta(const Words& w, std::size_t index, float* delta, std::string* error) {
    // With no such word the caller's default stays, which is 1/60 of a second for advance and
    // wait.
    if (w.size() <= index) return true;
    return ReadNonNegative(w[index], delta, error) && CheckFrameDelta(*delta, error);
}

// The first of the two words means true, so the order of the arguments matters: ParseApp passes
// "pause" first to get paused = true. With any other word the value is left as it was.
bool ReadChoice(std::string_view text, std::string_view yes, std::string_view no, bool* value, std::string* error) {
    if (text == yes || text == no) {
        *value = text == yes;
        return true;
    }
    return Fail(error,
                "expected '" + std::string(yes) + "' or '" + std::string(no) + "', got '" + std::string(text) + "'");
}

bool ReadLanguage(std::string_view text, PlatformLanguage* language, std::string* error) {
    // Any number is taken: scripts try languages the game does not know.
    if (int number = 0; ParseNumber(text, &number)) {
        *language = static_cast<PlatformLanguage>(number);
        return true;
    }
    // Compares the names of the values from 0 up to and including Unknown. The match is exact,
    // case included.
    for (int n = 0; n <= static_cast<int>(PlatformLanguage::Unknown); ++n) {
        if (PlatformLanguageName(static_cast<PlatformLanguage>(n)) == text) {
            *language = static_cast<PlatformLanguage>(n);
            return true;
        }
    }
    return Fail(error, "unknown language '" + std::string(text) + "' (a number, or a name such as German)");
}

using Parser = bool (*)(const Words& w, Command* out, std::string* error);

// Which hosts run a command.
enum HostMask : unsigned { kHeadless = 1, kDesktop = 2, kBoth = kHeadless | kDesktop };

// One row of the command table. ParseCommand checks hosts and word counts before it calls parse,
// so these numbers are preconditions of the parse function and must change together with it.
struct CommandSyntax {
    std::string_view word;
    // For a row with desktopMaxWords, the desktop's message is this text cut at its first " [", so
    // the optional delta has to be written in that form and come after the words that both hosts
    // take.
    std::string_view usage;
    // A parse function reads words below this count unchecked: with 4, w[3] is sure to exist.
    // Lowering it calls for a size check in the function.
    std::size_t minWords;  // counting the command word
    std::size_t maxWords;  // 0: any number
    Parser parse;
    // A row that names no host belongs to the headless runner alone.
    unsigned hosts = kHeadless;
    // The desktop's frames take their real time, so it takes no frame delta: fewer words there (0: as many).
    std::size_t desktopMaxWords = 0;
};

unsigned MaskOf(ScriptHost host) {
    return host == ScriptHost::Desktop ? kDesktop : kHeadless;
}

std::string_view HostName(ScriptHost host) {
    return host == ScriptHost::Desktop ? "the desktop host" : "zorblent-sim";
}

// Like the other parse functions, fills a local command and assigns it to *out only once
// everything has passed, so a failure leaves *out as the empty command ParseCommand put there.
bool ParseSeed(const Words& w, Command* out, std::string* error) {
    SeedCommand c;
    if (!ReadInt(w[1], &c.seed, error)) return false;
    *out = c;
    return true;
}

bool ParseSystemLanguage(const Words& w, Command* out, std::string* error) {
    SystemLanguageCommand c;
    if (!ReadLanguage(w[1], &c.language, error)) return false;
    *out = c;
    return true;
}

// The type word picks which alternative the variant holds, so "pref int KEY 1" and "pref float KEY
// 1" give different values.
bool ParsePref(const Words& w, Command* out, std::string* error) {
    PrefCommand c;
    c.key = std::string(w[2]);
    if (w[1] == "int") {
        int v = 0;
        if (!ReadInt(w[3], &v, error)) return false;
        c.value = v;
    } else if (w[1] == "float") {
        float v = 0.0f;
        if (!ReadFloat(w[3], &v, error)) return false;
        c.value = v;
    } else {
        return Fail(error, "expected 'int' or 'float', got '" + std::string(w[1]) + "'");
    }
    // Judges the key together with the typed value, so it has to come after the value is read. A
    // null result means there is nothing to object to; otherwise the text becomes the error
    // message.
    if (const char* why = SavedValueProblem(c.key, c.value); why != nullptr)
        return Fail(error, std::string(w[2]) + ": " + why);
    *out = std::move(c);
    return true;
}

bool ParseSound(const Words& w, Command* out, std::string* error) {
    constexpr std::array<std::pair<std::string_view, ScriptSound>, 3> kSounds = {
        {{"none", ScriptSound::None}, {"timing", ScriptSound::Timing}, {"synth", ScriptSound::Synthesised}}};
    for (const auto& [word, sound] : kSounds) {
        if (word == w[1]) {
            *out = SoundCommand{sound};
            return true;
        }
    }
    return Fail(error, "expected 'none', 'timing' or 'synth', got '" + std::string(w[1]) + "'");
}

bool ParseStart(const Words&, Command* out, std::string*) {
    *out = StartCommand{};
    return true;
}

// Both sizes must be above 0, so "screen 0 1920" is refused although both words are numbers.
bool ParseScreen(const Words& w, Command* out, std::string* error) {
    ScreenCommand c;
    if (!ReadInt(w[1], &c.width, error) || !ReadInt(w[2], &c.height, error)) return false;
    if (c.width <= 0 || c.height <= 0) return Fail(error, "the screen needs a width and a height above 0");
    *out = c;
    return true;
}

// Zero frames are accepted, and so is a delta of 0, since the number of frames is given outright
// and is not worked out from the delta as in ParseWait.
bool ParseAdvance(const Words& w, Command* out, std::string* error) {
    AdvanceCommand c;
    if (!ReadInt(w[1], &c.frames, error) || !ReadDelta(w, 2, &c.delta, error)) return false;
    if (c.frames < 0) return Fail(error, "expected a number of frames of at least 0");
    *out = c;
    return true;
}

bool ParseWait(const Words& w, Command* out, std::string* error) {
    WaitCommand c;
    if (!ReadNonNegative(w[1], &c.seconds, error) || !ReadDelta(w, 2, &c.delta, error)) return false;
    // With a delta of 0 no number of frames would add up to the wait, and the division below would
    // have a zero divisor.
    if (c.delta <= 0.0f) return Fail(error, "waiting needs a frame delta above 0");
    // The frames needed, rounded up, must fit an int: 1 second at 0.25 makes 4 frames, while
    // 1000000000 seconds at 0.25 would make 4000000000 and is refused. The sum is done in double
    // because a float cannot tell 2147483647 from 2147483648.
    if (std::ceil(static_cast<double>(c.seconds) / static_cast<double>(c.delta)) > 2147483647.0)
        return Fail(error, "waiting " + std::string(w[1]) + " seconds takes more frames than a run can count");
    *out = c;
    return true;
}

bool ParseFrame(const Words& w, Command* out, std::string* error) {
    FrameCommand c;
    // Leaves out the command word. "frame" alone gives an empty list, and it is ParseFrameInput
    // that judges which fields are there, as the table sets no upper count for this command.
    const std::vector<std::string_view> fields(w.words.begin() + 1, w.words.end());
    // The delta can be checked only after the fields are read, so the order of the two calls
    // matters. It is held to the same 0 to 1 second as the delta of advance and wait.
    if (!ParseFrameInput(fields, &c.input, error) || !CheckFrameDelta(c.input.unscaledDeltaTime, error)) return false;
    if (!std::isfinite(c.input.realTimeSinceStartup)) return Fail(error, "expected a finite real time");
    *out = c;
    return true;
}

// The name is asked of the class and not of a game object, so a misspelt handler is reported
// before any game runs.
bool ParsePress(const Words& w, Command* out, std::string* error) {
    if (!Game::IsHandlerName(w[1])) return Fail(error, "unknown handler '" + std::string(w[1]) + "'");
    *out = PressCommand{std::string(w[1])};
    return true;
}

bool ParseClick(const Words& w, Command* out, std::string*) {
    *out = ClickCommand{std::string(w[1])};
    return true;
}

bool ParseKey(const Words& w, Command* out, std::string* error) {
    KeyCommand c;
    constexpr std::array<std::pair<std::string_view, KeyAction>, 3> kActions = {
        {{"down", KeyAction::Down}, {"up", KeyAction::Up}, {"tap", KeyAction::Tap}}};
    // The search ends at the table's end for an unknown word, so action may be read only after the
    // test that follows.
    const auto* action = std::find_if(kActions.begin(), kActions.end(), [&](const auto& a) { return a.first == w[1]; });
    if (action == kActions.end()) return Fail(error, "expected 'down', 'up' or 'tap', got '" + std::string(w[1]) + "'");
    c.action = action->second;
    // An empty result means an unknown name. The key names in the message are written out by hand
    // and have to be kept in step with what KeyFromName accepts.
    const std::optional<Key> key = KeyFromName(w[2]);
    if (!key) {
        return Fail(error,
                    "unknown key '" + std::string(w[2]) + "' (Space, Return, Escape, A, D, G, U, F, C, Left, Right)");
    }
    c.key = *key;
    *out = c;
    return true;
}

// The two forms share one table row of 2 to 5 words, so each form checks its own count here.
// "touch end 1" lifts finger 1, and "touch begin 100 200 1" puts it down at x 100, y 200; with no
// finger given it is finger 0.
bool ParseTouch(const Words& w, Command* out, std::string* error) {
    TouchCommand c;
    if (w[1] == "end") {
        c.action = TouchAction::End;
        if (w.size() > 3) return Fail(error, "usage: touch end [FINGER]");
        if (w.size() == 3 && !ReadInt(w[2], &c.finger, error)) return false;
        *out = c;
        return true;
    }
    if (w[1] != "begin" && w[1] != "move") {
        return Fail(error, "expected 'begin', 'move' or 'end', got '" + std::string(w[1]) + "'");
    }
    c.action = w[1] == "begin" ? TouchAction::Begin : TouchAction::Move;
    // Must come before w[2] and w[3] are read, because the table guarantees only two words.
    if (w.size() < 4 || w.size() > 5) return Fail(error, "usage: touch " + std::string(w[1]) + " X Y [FINGER]");
    if (!ReadFloat(w[2], &c.position.x, error) || !ReadFloat(w[3], &c.position.y, error)) return false;
    if (w.size() == 5 && !ReadInt(w[4], &c.finger, error)) return false;
    *out = c;
    return true;
}

bool ParseApp(const Words& w, Command* out, std::string* error) {
    AppCommand c;
    if (!ReadChoice(w[1], "pause", "resume", &c.paused, error)) return false;
    *out = c;
    return true;
}

bool ParseSignIn(const Words& w, Command* out, std::string* error) {
    SignInCommand c;
    bool ok = true;
    if (!ReadChoice(w[1], "ok", "fail", &ok, error)) return false;
    c.outcome = ok ? SignInOutcome::SignedIn : SignInOutcome::Refused;
    // "fail unanswered": the network carried no answer, which is no refusal.
    if (w.size() == 3) {
        // "unanswered" goes with "fail" only; "signin ok unanswered" gets the usage message.
        if (ok || w[2] != "unanswered") return Fail(error, "usage: signin ok | fail [unanswered]");
        c.outcome = SignInOutcome::NoAnswer;
    }
    *out = c;
    return true;
}

// Matches against the words ScoresStatusWord gives, so the mapping is kept in one place. A further
// status would have to join this list, and the message, to be accepted.
bool ReadScoresStatus(std::string_view text, ScoresStatus* status, std::string* error) {
    for (ScoresStatus s : {ScoresStatus::Success, ScoresStatus::SuccessCached, ScoresStatus::Failure}) {
        if (ScoresStatusWord(s) == text) {
            *status = s;
            return true;
        }
    }
    return Fail(error, "expected 'ok', 'cached' or 'fail', got '" + std::string(text) + "'");
}

// An empty result marks a malformed escape; *text is written only when the whole word could be
// decoded.
bool ReadEscaped(std::string_view word, std::string* text, std::string* error) {
    const auto unescaped = UnescapeWord(word);
    if (!unescaped)
        return Fail(error, "a '%' must be followed by two hexadecimal digits in '" + std::string(word) + "'");
    *text = *unescaped;
    return true;
}

// USER:VALUE, with the user id escaped as in recordings.
bool ReadScoreRow(std::string_view word, LeaderboardScore* row, std::string* error) {
    // The last colon divides the word, so a user id may itself hold colons: "a:b:12" is user "a:b"
    // with the score 12.
    const std::size_t colon = word.rfind(':');
    if (colon == std::string_view::npos) return Fail(error, "expected USER:VALUE, got '" + std::string(word) + "'");
    const std::string_view number = word.substr(colon + 1);
    // from_chars stops at the first character that does not fit, so the end pointer is compared
    // too: "12x" is refused and not read as 12. A number too large for the field comes back as an
    // error code, and a leading '+' is not accepted.
    const auto r = std::from_chars(number.data(), number.data() + number.size(), row->value);
    if (number.empty() || r.ec != std::errc() || r.ptr != number.data() + number.size())
        return Fail(error, "expected a whole score after ':', got '" + std::string(word) + "'");
    return ReadEscaped(word.substr(0, colon), &row->userId, error);
}

bool ReadProfile(std::string_view word, UserProfile* profile, std::string* error) {
    // The first '=' divides the word, so "u1=A=B" is the user "u1" with the name "A=B". An '='
    // inside the id has to be escaped, and so does a space in either part, since spaces end a
    // word.
    const std::size_t equals = word.find('=');
    if (equals == std::string_view::npos) return Fail(error, "expected USER=NAME, got '" + std::string(word) + "'");
    return ReadEscaped(word.substr(0, equals), &profile->id, error) &&
           ReadEscaped(word.substr(equals + 1), &profile->displayName, error);
}

constexpr std::string_view kServicesUsage =
    "services local|scripted | services signout | services capture ok|fail | services answer report|achievement "
    "ok|fail | services answer scores STAGE ok|cached|fail [USER:VALUE...] | services answer profiles [USER=NAME...]";

// Fills *c as it goes, so after a failure it may be half filled; the caller drops it in that case.
bool ParseServicesAnswer(const Words& w, ServicesCommand* c, std::string* error) {
    // The table guarantees only "services answer", so the kind in w[2] may be missing.
    if (w.size() < 3) return Fail(error, std::string("usage: ") + std::string(kServicesUsage));
    const std::string_view kind = w[2];
    if (kind == "report" || kind == "achievement") {
        c->event = kind == "report" ? ServiceEvent::Report : ServiceEvent::Achievement;
        if (w.size() != 4) return Fail(error, "usage: services answer " + std::string(kind) + " ok|fail");
        return ReadChoice(w[3], "ok", "fail", &c->success, error);
    }
    if (kind == "scores") {
        c->event = ServiceEvent::Scores;
        if (w.size() < 5) return Fail(error, "usage: services answer scores STAGE ok|cached|fail [USER:VALUE...]");
        if (!ReadInt(w[3], &c->stage, error)) return false;
        if (c->stage < 0 || c->stage >= kDifficultyCount)
            return Fail(error, "expected a stage from 0 to 4, got '" + std::string(w[3]) + "'");
        if (!ReadScoresStatus(w[4], &c->status, error)) return false;
        // Rows are optional and are read alike for each status. They are kept in the order given,
        // with duplicates.
        for (std::size_t i = 5; i < w.size(); ++i) {
            LeaderboardScore row;
            if (!ReadScoreRow(w[i], &row, error)) return false;
            c->rows.push_back(std::move(row));
        }
        return true;
    }
    if (kind == "profiles") {
        c->event = ServiceEvent::Profiles;
        // With no words after "profiles" the list stays empty, which is a valid answer.
        for (std::size_t i = 3; i < w.size(); ++i) {
            UserProfile profile;
            if (!ReadProfile(w[i], &profile, error)) return false;
            c->profiles.push_back(std::move(profile));
        }
        return true;
    }
    return Fail(error, "expected 'report', 'achievement', 'scores' or 'profiles', got '" + std::string(kind) + "'");
}

// One word leads to two kinds of command: "local" and "scripted" give the set-up command, the
// others an answer or event. The table sets no upper count, so each form checks its own number of
// words.
bool ParseServices(const Words& w, Command* out, std::string* error) {
    const std::string_view what = w[1];
    if (what == "local" || what == "scripted") {
        if (w.size() != 2) return Fail(error, "usage: services local|scripted");
        *out = ServicesSetUpCommand{what == "local" ? ScriptServices::Local : ScriptServices::Scripted};
        return true;
    }
    ServicesCommand c;
    if (what == "signout") {
        if (w.size() != 2) return Fail(error, "usage: services signout");
        c.event = ServiceEvent::SignOut;
    } else if (what == "capture") {
        if (w.size() != 3) return Fail(error, "usage: services capture ok|fail");
        c.event = ServiceEvent::Capture;
        if (!ReadChoice(w[2], "ok", "fail", &c.success, error)) return false;
    } else if (what == "answer") {
        if (!ParseServicesAnswer(w, &c, error)) return false;
    } else {
        return Fail(error, std::string("usage: ") + std::string(kServicesUsage));
    }
    *out = std::move(c);
    return true;
}

// Serves both hold and release; the command word itself decides, so "release" gives down = false.
bool ParseHold(const Words& w, Command* out, std::string*) {
    *out = HoldCommand{std::string(w[1]), w[0] == "hold"};
    return true;
}

bool ParseAutoplay(const Words& w, Command* out, std::string* error) {
    AutoplayCommand c;
    if (w[1] == "miss-after") {
        if (w.size() != 3) return Fail(error, "usage: autoplay miss-after SECONDS");
        if (!ReadNonNegative(w[2], &c.missAfterSeconds, error)) return false;
        c.mode = AutoplayMode::MissAfter;
    } else {
        bool on = false;
        // The count is tested as well because the table allows three words for miss-after:
        // "autoplay on 3" gets this far and is refused here. The usage text replaces the message
        // ReadChoice may have set.
        if (w.size() != 2 || !ReadChoice(w[1], "on", "off", &on, error)) {
            return Fail(error, "usage: autoplay on | off | miss-after SECONDS");
        }
        c.mode = on ? AutoplayMode::On : AutoplayMode::Off;
    }
    *out = c;
    return true;
}

// Takes the rest of the line and not the words, so spacing inside the text survives. "echo" alone
// gives an empty text.
bool ParseEcho(const Words& w, Command* out, std::string*) {
    *out = EchoCommand{std::string(w.RestAfter(0))};
    return true;
}

struct QuerySyntax {
    std::string_view word;
    QueryKind kind;
    // ReadQuery does not consult this for Field, which takes a list of names and has a branch of
    // its own.
    bool takesElement;
    unsigned hosts = kHeadless;
};
// ParseCommand looks here before it looks at the commands, so a word put in both tables would hide
// the command. The array's size must grow with its rows.
constexpr std::array<QuerySyntax, 22> kQueries = {{
    {"state", QueryKind::State, false, kBoth},
    {"timers", QueryKind::Timers, false},
    {"field", QueryKind::Field, false},
    {"dump", QueryKind::Dump, false},
    {"element", QueryKind::Element, true},
    {"elements", QueryKind::Elements, false},
    {"active", QueryKind::Active, true},
    {"shown", QueryKind::Shown, true},
    {"text", QueryKind::Text, true},
    {"scale", QueryKind::Scale, true},
    {"color", QueryKind::Color, true},
    {"sounds", QueryKind::Sounds, false},
    {"events", QueryKind::Events, false},
    {"mesh", QueryKind::Mesh, false},
    {"round", QueryKind::Round, false},
    {"language", QueryKind::Language, false},
    {"font", QueryKind::Font, true},
    {"fit", QueryKind::Fit, true},
    {"service-requests", QueryKind::ServiceRequests, false},
    {"services-file", QueryKind::ServicesFile, false},
    {"share", QueryKind::Share, false},
    {"urls", QueryKind::Urls, false},
}};

// Null means the word is no query, which for ParseCommand is the normal case and no error. The
// pointer is into the constant table and stays valid.
const QuerySyntax* FindQuery(std::string_view word) {
    for (const QuerySyntax& q : kQueries)
        if (q.word == word) return &q;
    return nullptr;
}

// A query from its words: the query word and its arguments.
bool ReadQuery(std::span<const std::string_view> words, Query* query, std::string* error) {
    // The list is empty when a check has nothing before its "==": "expect == 5 6" has enough words
    // for the table and ends here with "expected a query".
    const QuerySyntax* syntax = words.empty() ? nullptr : FindQuery(words[0]);
    if (syntax == nullptr) {
        return Fail(error, words.empty() ? "expected a query" : "unknown query '" + std::string(words[0]) + "'");
    }
    query->kind = syntax->kind;
    const std::string word(syntax->word);
    // Handled before the general cases because it takes one or more names. Each is parsed now, so
    // a bad one stops the line before it runs.
    if (syntax->kind == QueryKind::Field) {
        if (words.size() < 2) return Fail(error, "usage: field NAME [NAME...]");
        for (std::string_view text : words.subspan(1)) {
            FieldSelector selector;
            if (!ParseFieldSelector(text, &selector, error)) return false;
            query->fields.push_back(std::move(selector));
        }
        return true;
    }
    if (syntax->takesElement) {
        if (words.size() != 2) return Fail(error, "usage: " + word + " ELEMENT");
        query->element = std::string(words[1]);
        return true;
    }
    if (words.size() != 1) return Fail(error, "'" + word + "' takes no arguments");
    return true;
}

// "QUERY... == VALUE"; a value that is not JSON is taken as a string, so texts need no quotes.
bool ReadCheck(const Words& w, Query* query, Json* expected, std::string* expectedText, std::string* error) {
    // Starts after the command word and stops at the first word that is exactly "==". Later ones
    // belong to the value, and an "==" with no spaces around it is not seen.
    std::size_t equals = 1;
    while (equals < w.size() && w[equals] != "==") ++equals;
    if (equals == w.size() || equals + 1 == w.size()) {
        return Fail(error, "usage: " + std::string(w[0]) + " QUERY == VALUE");
    }
    // The words between the command word and "==". In "expect text title == Hi", "==" is word 3,
    // so the span holds the 2 words "text" and "title".
    const std::span<const std::string_view> words(w.words.data() + 1, equals - 1);
    if (!ReadQuery(words, query, error)) return false;
    *expectedText = std::string(w.RestAfter(equals));
    *expected = Json::parse(*expectedText, nullptr, false);
    // Parsing without exceptions marks bad JSON as discarded, and the raw text then becomes a
    // string. A text that is valid JSON keeps its JSON type: 12 is a number and true a boolean, so
    // either needs quotes to be a string.
    if (expected->is_discarded()) *expected = *expectedText;
    return true;
}

bool ParseExpect(const Words& w, Command* out, std::string* error) {
    ExpectCommand c;
    if (!ReadCheck(w, &c.query, &c.expected, &c.expectedText, error)) return false;
    *out = std::move(c);
    return true;
}

// "until QUERY == VALUE within SECONDS": the last two words give up sooner than the host would.
bool ParseUntil(const Words& w, Command* out, std::string* error) {
    UntilCommand c;
    // The copy's views point into the same text as w, so it can be shortened without harm to w and
    // RestAfter still works on it.
    Words check = w;
    // Six words are the least for until, a query, "==", a value, within and the seconds. With
    // five, as in "until state == within 5", the last two words are the value itself.
    if (w.size() >= 6 && w[w.size() - 2] == "within") {
        if (!ReadNonNegative(w[w.size() - 1], &c.withinSeconds, error)) return false;
        // The words and the line must both be cut. RestAfter reads to the end of the line, so with
        // only the words shortened "until state == X within 5" would expect "X within 5" and not
        // "X".
        check.words.resize(w.size() - 2);
        const std::string_view within = w[w.size() - 2];
        check.line = w.line.substr(0, static_cast<std::size_t>(within.data() - w.line.data()));
    }
    if (!ReadCheck(check, &c.query, &c.expected, &c.expectedText, error)) return false;
    *out = std::move(c);
    return true;
}

// Adds the message that GameStateNamed does not give.
bool ReadState(std::string_view word, GameState* state, std::string* error) {
    if (GameStateNamed(word, state)) return true;
    return Fail(error, "no game state named '" + std::string(word) + "'");
}

bool ParseGoState(const Words& w, Command* out, std::string* error) {
    GoStateCommand c;
    if (!ReadState(w[1], &c.state, error)) return false;
    *out = c;
    return true;
}

bool ParseStage(const Words& w, Command* out, std::string* error) {
    StageCommand c;
    if (!ReadInt(w[1], &c.stage, error)) return false;
    // Stages count from 0, so kDifficultyCount itself is already out of range; the message works
    // out the last valid number from it.
    if (c.stage < 0 || c.stage >= kDifficultyCount)
        return Fail(error, "no stage " + std::string(w[1]) + " (0 to " + std::to_string(kDifficultyCount - 1) + ")");
    *out = c;
    return true;
}

bool ParseQuit(const Words&, Command* out, std::string*) {
    *out = QuitCommand{};
    return true;
}

bool ParseWaitMusic(const Words& w, Command* out, std::string* error) {
    WaitMusicCommand c;
    // Without a number the default of 1200 frames stands. Zero is accepted and a negative count is
    // refused.
    if (w.size() == 2 && !ReadInt(w[1], &c.frames, error)) return false;
    if (c.frames < 0) return Fail(error, "expected a number of frames of at least 0");
    *out = c;
    return true;
}

bool ParseWatchEnded(const Words& w, Command* out, std::string* error) {
    WatchEndedCommand c;
    // Without a number the default of 10 seconds stands.
    if (w.size() == 2 && !ReadNonNegative(w[1], &c.seconds, error)) return false;
    *out = c;
    return true;
}

bool ParseWaitTicket(const Words& w, Command* out, std::string* error) {
    WaitTicketCommand c;
    if (w.size() == 2 && !ReadNonNegative(w[1], &c.seconds, error)) return false;
    *out = c;
    return true;
}

// Serves capture and capture-round-end, told apart by the command word. The path is a single word,
// so it cannot contain a space.
bool ParseCapture(const Words& w, Command* out, std::string*) {
    *out = CaptureCommand{std::string(w[1]), w[0] == "capture-round-end"};
    return true;
}

bool ParseCaptureTexts(const Words& w, Command* out, std::string* error) {
    CaptureTextsCommand c;
    if (!ReadChoice(w[1], "on", "off", &c.on, error)) return false;
    *out = c;
    return true;
}

bool ParseCheckCulling(const Words& w, Command* out, std::string* error) {
    CheckCullingCommand c;
    if (!ReadInt(w[1], &c.frames, error)) return false;
    if (c.frames < 0) return Fail(error, "expected a number of frames of at least 0");
    *out = c;
    return true;
}

bool ParsePrint(const Words& w, Command* out, std::string*) {
    *out = PrintCommand{std::string(w[1])};
    return true;
}

bool ParsePrintClipboard(const Words&, Command* out, std::string*) {
    *out = PrintClipboardCommand{};
    return true;
}

// Rows are tried from the top and the first match decides. A maximum of 0 leaves the upper count
// to the parse function, as for services, whose forms differ in length. The third number of
// advance and wait makes the desktop refuse their delta.
constexpr std::array<CommandSyntax, 34> kCommands = {{
    {"seed", "seed N", 2, 2, &ParseSeed},
    {"system-language", "system-language NUMBER|NAME", 2, 2, &ParseSystemLanguage},
    {"pref", "pref int|float KEY VALUE", 4, 4, &ParsePref},
    {"sound", "sound none|timing|synth", 2, 2, &ParseSound},
    {"start", "start", 1, 1, &ParseStart},
    {"screen", "screen WIDTH HEIGHT", 3, 3, &ParseScreen},
    {"advance", "advance FRAMES [DELTA]", 2, 3, &ParseAdvance, kBoth, 2},
    {"wait", "wait SECONDS [DELTA]", 2, 3, &ParseWait, kBoth, 2},
    {"frame", "frame dt=.. real=.. tick=.. w=.. h=.. [held=..] [down=..] [touch=..]", 1, 0, &ParseFrame},
    {"press", "press HANDLER", 2, 2, &ParsePress},
    {"click", "click ELEMENT", 2, 2, &ParseClick, kBoth},
    {"key", "key down|up|tap KEY", 3, 3, &ParseKey, kBoth},
    {"touch", "touch begin|move X Y [FINGER] | touch end [FINGER]", 2, 5, &ParseTouch},
    {"app", "app pause|resume", 2, 2, &ParseApp},
    {"signin", "signin ok | fail [unanswered]", 2, 3, &ParseSignIn},
    {"services", kServicesUsage, 2, 0, &ParseServices},
    {"hold", "hold ELEMENT", 2, 2, &ParseHold},
    {"release", "release ELEMENT", 2, 2, &ParseHold},
    {"autoplay", "autoplay on|off|miss-after SECONDS", 2, 3, &ParseAutoplay, kBoth},
    {"echo", "echo TEXT", 1, 0, &ParseEcho, kBoth},
    {"expect", "expect QUERY == VALUE", 4, 0, &ParseExpect, kBoth},
    {"until", "until QUERY == VALUE [within SECONDS]", 4, 0, &ParseUntil, kBoth},
    {"go-state", "go-state STATE", 2, 2, &ParseGoState, kBoth},
    {"stage", "stage N", 2, 2, &ParseStage, kBoth},
    {"quit", "quit", 1, 1, &ParseQuit, kBoth},
    {"wait-music", "wait-music [FRAMES]", 1, 2, &ParseWaitMusic, kDesktop},
    {"watch-ended", "watch-ended [SECONDS]", 1, 2, &ParseWatchEnded, kDesktop},
    {"wait-ticket", "wait-ticket [SECONDS]", 1, 2, &ParseWaitTicket, kDesktop},
    {"capture", "capture FILE", 2, 2, &ParseCapture, kDesktop},
    {"capture-round-end", "capture-round-end FILE", 2, 2, &ParseCapture, kDesktop},
    {"capture-texts", "capture-texts on|off", 2, 2, &ParseCaptureTexts, kDesktop},
    {"check-culling", "check-culling FRAMES", 2, 2, &ParseCheckCulling, kDesktop},
    {"print", "print ELEMENT", 2, 2, &ParsePrint, kDesktop},
    {"print-clipboard", "print-clipboard", 1, 1, &ParsePrintClipboard, kDesktop},
}};

// The recorded audio answers at the end of a step's line, taken off the line.
std::string_view TakeAudioAnswers(std::string_view& line) {
    // Shortens the caller's line, so the word counts checked later do not include the audio word.
    // For "advance 1 audio=x" the line becomes "advance 1 " and "x" is returned.
    const Words w(line);
    // These three commands take free text to the end of the line, which may itself end in a word
    // starting with audio=, so their lines are left whole.
    if (w.size() < 2 || w[0] == "echo" || w[0] == "expect" || w[0] == "until") return {};
    const std::string_view last = w[w.size() - 1];
    constexpr std::string_view kAudio = "audio=";
    if (!last.starts_with(kAudio)) return {};
    line = line.substr(0, static_cast<std::size_t>(last.data() - line.data()));
    return last.substr(kAudio.size());
}

// The query a command asks, if any.
const Query* AskedQuery(const Command& command) {
    // The pointer returned is into the command and holds only while that command is neither
    // changed nor destroyed.
    if (const auto* q = std::get_if<Query>(&command)) return q;
    if (const auto* e = std::get_if<ExpectCommand>(&command)) return &e->query;
    if (const auto* u = std::get_if<UntilCommand>(&command)) return &u->query;
    return nullptr;
}

// Needed because expect and until run on both hosts while most queries do not: "expect timers ==
// 0" passes its own row on the desktop and is refused here. A command without a query passes.
bool CheckQueryHost(const Command& command, ScriptHost host, std::string* error) {
    const Query* query = AskedQuery(command);
    if (query == nullptr) return true;
    for (const QuerySyntax& q : kQueries) {
        // Skips rows of other kinds and the row that this host does answer, so only a query the
        // host lacks reaches the failure below.
        if (q.kind != query->kind || (q.hosts & MaskOf(host)) != 0) continue;
        return Fail(error, "the query '" + std::string(q.word) + "' is not answered by " + std::string(HostName(host)));
    }
    return true;
}

bool ParseCommand(std::string_view line, ScriptHost host, Command* command, std::string* error) {
    *command = std::monostate{};
    const Words w(line);
    // Blank lines and comments succeed with the empty command set above, so a caller has to expect
    // std::monostate.
    if (w.size() == 0 || w[0].front() == '#') return true;
    if (FindQuery(w[0]) != nullptr) {
        Query query;
        if (!ReadQuery(w.words, &query, error)) return false;
        *command = std::move(query);
        // The query is already stored when the host is checked, so after a failure here *command
        // is not empty; go by the returned value.
        return CheckQueryHost(*command, host, error);
    }
    for (const CommandSyntax& syntax : kCommands) {
        if (syntax.word != w[0]) continue;
        if ((syntax.hosts & MaskOf(host)) == 0) {
            return Fail(error, "'" + std::string(syntax.word) + "' is not a command of " + std::string(HostName(host)));
        }
        // On the desktop "wait 2 0.1" has 3 words against a limit of 2, and the message reads
        // "usage: wait SECONDS" with the delta left out.
        const bool desktopShorter = host == ScriptHost::Desktop && syntax.desktopMaxWords != 0;
        const std::size_t maxWords = desktopShorter ? syntax.desktopMaxWords : syntax.maxWords;
        if (w.size() < syntax.minWords || (maxWords != 0 && w.size() > maxWords)) {
            const std::string_view usage =
                desktopShorter ? syntax.usage.substr(0, syntax.usage.find(" [")) : syntax.usage;
            return Fail(error, "usage: " + std::string(usage));
        }
        // The host check looks into the finished command, so it runs only when parsing has
        // succeeded.
        return syntax.parse(w, command, error) && CheckQueryHost(*command, host, error);
    }
    return Fail(error, "unknown command '" + std::string(w[0]) + "'");
}

}  // namespace

// The answers are copied, so they do not depend on the line afterwards. They must be taken off
// before ParseCommand runs, or the extra word would break the word counts.
bool ParseScriptLine(std::string_view line, ScriptHost host, ScriptLine* parsed, std::string* error) {
    parsed->audioAnswers = std::string(TakeAudioAnswers(line));
    if (host == ScriptHost::Desktop && !parsed->audioAnswers.empty())
        return Fail(error, "the desktop host replays no recordings (zorblent-sim does)");
    return ParseCommand(line, host, &parsed->command, error);
}

bool ReadScriptText(const std::string& path, std::string* text, std::string* error) {
    std::ifstream in(path);
    if (!in) return Fail(error, "cannot read the drive script " + path);
    std::ostringstream all;
    // An empty file counts as success and gives an empty text; only a file that cannot be opened
    // is reported.
    all << in.rdbuf();
    *text = all.str();
    return true;
}

// The reverse of GameStateName, found by trying the values from 0 to kGameStateCount - 1. The
// match is exact, and *state keeps its value when no name fits.
bool GameStateNamed(std::string_view name, GameState* state) {
    for (int i = 0; i < kGameStateCount; ++i) {
        if (GameStateName(static_cast<GameState>(i)) != name) continue;
        *state = static_cast<GameState>(i);
        return true;
    }
    return false;
}

}  // namespace zorblent
