// The desktop host's executor of drive scripts (zorblent --drive SCRIPT), for tests under a virtual
// display: the language is the one zorblent-sim reads (devtools/ScriptParser.h, described in
// docs/zorblent-sim.md). Here clicks and keys go through the host's own event path (pushed SDL
// events, so the press, the hit test and the click are the ones a player causes), frames and waits
// take their real time, and the desktop's own commands capture what the window draws.
// A failing command prints "FILE:LINE: what went wrong" and the game quits with status 3.
#pragma once

#include <string>
#include <vector>

#include "devtools/Autoplay.h"
#include "devtools/ScriptCommand.h"
#include "engine/text/TextLayout.h"
#include "hosts/desktop/DesktopHost.h"

namespace zorblent {

class DriveScript : public HostHooks {
public:
    // Reads and parses the script; false with an error naming the file (and the line).
    bool Load(const std::string& path, std::string* error);
    // Takes the script from text; `name` stands for the file in messages.
    bool Use(const std::string& script, const std::string& name, std::string* error);

    void BeforeFrame(DesktopHost& host) override;
    void AfterRender(DesktopHost& host) override;
    bool Failed() const { return m_failed; }

private:
    struct Line {
        Command command;
        int number = 0;  // from 1, for messages
    };

    // Each true when the command is done; false while it waits (or after it failed).
    bool Step(DesktopHost& host, const Command& c);
    bool Run(DesktopHost& host, const AdvanceCommand& c);
    bool Run(DesktopHost& host, const WaitCommand& c);
    bool Run(DesktopHost& host, const ClickCommand& c);
    bool Run(DesktopHost& host, const KeyCommand& c);
    bool Run(DesktopHost& host, const AutoplayCommand& c);
    bool Run(DesktopHost& host, const EchoCommand& c);
    bool Run(DesktopHost& host, const Query& c);
    bool Run(DesktopHost& host, const ExpectCommand& c);
    bool Run(DesktopHost& host, const UntilCommand& c);
    bool Run(DesktopHost& host, const GoStateCommand& c);
    bool Run(DesktopHost& host, const StageCommand& c);
    bool Run(DesktopHost& host, const QuitCommand& c);
    bool Run(DesktopHost& host, const WaitMusicCommand& c);
    bool Run(DesktopHost& host, const WatchEndedCommand& c);
    bool Run(DesktopHost& host, const WaitTicketCommand& c);
    bool Run(DesktopHost& host, const CaptureCommand& c);
    bool Run(DesktopHost& host, const CaptureTextsCommand& c);
    bool Run(DesktopHost& host, const CheckCullingCommand& c);
    bool Run(DesktopHost& host, const PrintCommand& c);
    bool Run(DesktopHost& host, const PrintClipboardCommand& c);
    // What the parser refuses for this host.
    template <typename HeadlessOnly>
    bool Run(DesktopHost& host, const HeadlessOnly&) {
        Fail(host, "not a command of the desktop host");
        return false;
    }

    // The query's answer as zorblent-sim prints it; false after a failure.
    bool Evaluate(DesktopHost& host, const Query& query, Json* result);
    void Fail(DesktopHost& host, const std::string& why);
    void PushMouse(DesktopHost& host, Vec2 pixel, bool down);
    void PushKey(Key key, bool down, DesktopHost& host);
    void CheckCulling(DesktopHost& host);
    bool CaptureTexts(DesktopHost& host, const RgbImage& frame, const std::string& path, std::string* error);
    void Capture(DesktopHost& host, const std::string& path);

    // The autoplayer's fingers, as touch events on the host's window.
    // A finger lifts where it went down.
    class Touches : public AutoplayTouches {
    public:
        void TouchBegin(int finger, float x, float y) override { Push(finger, x, y, true); }
        void TouchEnd(int finger) override { Push(finger, m_x, m_y, false); }
        DesktopHost* host = nullptr;

    private:
        void Push(int finger, float x, float y, bool down);
        float m_x = 0.0f, m_y = 0.0f;
    };

    std::string m_path;
    std::vector<Line> m_lines;
    std::size_t m_next = 0;
    // The running command's start, and what it has done so far (for those that take frames).
    double m_commandStart = -1.0;
    double m_elapsed = 0.0;
    long m_commandFrame = 0;
    long m_frames = 0;
    int m_phase = 0;
    std::string m_capturePath;
    std::string m_roundEndPath;
    GameState m_stateBeforeFrame = GameState::Invalid;
    bool m_checkingCulling = false;
    bool m_captureTexts = false;
    TextLayout m_layout;  // the shown texts', laid out as the renderer lays them
    bool m_failed = false;
    AutoplayBot m_autoplay;
    Touches m_touches;
};

}  // namespace zorblent
