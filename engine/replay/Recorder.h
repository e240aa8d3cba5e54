// Writes a run as a recording that zorblent-sim replays to the same state, bit for bit.
//
// A recording is itself a sim script. It holds everything the game is handed from outside, in the
// order it happened: the set-up before the start (random seed, device language, screen, the saved
// preferences as they were), then each frame's input snapshot as one "frame" line, and between
// frames the events the host delivered: button presses by handler name, app pause and resume, and
// the answers of the game services.
//
//   # zorblent recording 1
//   seed 1
//   system-language 10
//   screen 1080 1920
//   pref int Coins 34
//   start
//   frame dt=0.016666668 real=0.016666668 tick=17 w=1080 h=1920
//   press OnWelcomeStartPromptPressed
//
// Every host records through this class (the headless host and the desktop host alike), calling
// it where it hands the game something; it needs nothing but the standard library. Lines are built
// in one reused buffer, so recording adds no allocation per frame once the buffer has grown.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "platform/FrameInput.h"

namespace zorblent {

class Recorder {
public:
    explicit Recorder(std::ostream& out);

    // Set-up, before Start.
    void Seed(int seed);
    void SystemLanguage(int platformLanguage);
    void Screen(int width, int height);
    void Pref(std::string_view key, int value);
    void Pref(std::string_view key, float value);
    // The game's Initialize and first-frame set-up ran.
    void Start();

    void Frame(const FrameInput& input);
    void Press(std::string_view handlerName);
    void AppPause(bool paused);
    void SignIn(bool success);

    // False once a write has failed (disk full, closed pipe).
    bool Good() const { return static_cast<bool>(m_out); }

private:
    void Write();

    std::ostream& m_out;
    std::string m_line;
};

}  // namespace zorblent
