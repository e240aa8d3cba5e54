// Scripted driving of the real desktop host, for tests under a virtual display: commands wait for
// game states, tap elements and press keys through the host's own event path (pushed SDL events,
// so the press, the hit test and the click are the ones a player causes), and save screenshots.
//
// One command a line; '#' starts a comment:
//   wait-state STATE [SECONDS]   until the game is in STATE (a GameState name); fails after SECONDS (10)
//   wait-music [FRAMES]          until the current music (the shown stage's theme) is loaded, as the
//                                stage's start button waits for it; fails after FRAMES (1200);
//                                prints "wait-music: ready after N frames"
//   frames N                     let N frames pass
//   tap ELEMENT                  press and release the mouse on the middle of a shown element (of
//                                the replay's scene while one is watched)
//   key NAME                     press and release a key (space, return, escape, a, d, left, right)
//   hold-key NAME SECONDS        hold a key down for a while
//   go-state STATE               enter STATE at once (SetGameState), for pictures of screens that
//                                playing there would take long to reach
//   stage N                      show stage N (0 to 4) on the stage select, as its arrows would; a
//                                tour that taps the arrows ends on a known stage even when a tap
//                                held through a slow frame repeated
//   capture FILE                 save the next drawn frame as a PNG
//   capture-round-end FILE       save, as a PNG, the frame in which the next round ends (the game
//                                leaves Playing), as drawn in that frame
//   watch-ended [SECONDS]        until the replay being watched has played its last frame; fails
//                                when none is watched or after SECONDS (10)
//   capture-texts on|off         with on, each capture FILE.png also saves the same frame drawn
//                                without its texts (FILE.bare.png) and the shown texts' boxes and
//                                characters no face draws (FILE.texts.json), for the text ink check
//   check-culling N              for N frames, draw each again with nothing left out, and once more
//                                as usual over a window filled with magenta; fails when a pixel
//                                differs (what the renderer leaves out would have shown, or a
//                                pixel it should draw is not drawn)
//   autoplay on|off|miss-after SECONDS
//                                the autoplayer plays the tutorial and rounds from the next frame on,
//                                touching the screen's halves (pushed touch events) as a player
//                                would; with miss-after it misses on purpose after that long in a round
//   print ELEMENT                prints "print ELEMENT shown=0|1 text=..." (line feeds as \n)
//   print-clipboard              prints "clipboard: ..." with the clipboard's text
//   quit                         close the game
// A failing command prints what went wrong and quits with status 3.
#pragma once

#include <string>
#include <vector>

#include "devtools/Autoplay.h"
#include "devtools/DriveCommands.h"
#include "engine/text/TextLayout.h"
#include "hosts/desktop/DesktopHost.h"

namespace zorblent {

class DriveScript : public HostHooks {
public:
    // Reads the script; false with an error naming the file and line.
    bool Load(const std::string& path, std::string* error);
    // Takes the script from text; `name` stands for the file in messages.
    void Use(const std::string& script, const std::string& name);

    void BeforeFrame(DesktopHost& host) override;
    void AfterRender(DesktopHost& host) override;
    bool Failed() const { return m_failed; }

private:
    using Command = DriveCommand;
    bool Step(DesktopHost& host, const Command& c);  // true when the command is done
    void Fail(DesktopHost& host, const Command& c, const std::string& why);
    void PushMouse(DesktopHost& host, Vec2 pixel, bool down);
    void PushKey(const std::string& name, bool down, DesktopHost& host);
    bool SetAutoplay(DesktopHost& host, const Command& c);
    void CheckCulling(DesktopHost& host);
    bool CaptureTexts(DesktopHost& host, const RgbImage& frame, const std::string& path, std::string* error);
    bool MusicLoaded(DesktopHost& host, const Command& c, long frames);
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
    std::vector<Command> m_commands;
    std::size_t m_next = 0;
    double m_commandStart = -1.0;
    long m_commandFrame = 0;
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
