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
// With an AudioJournal between the game and its audio, each line also carries the audio's answers
// to the questions the game asked during that step ("frame ... audio=p1,t0.51234"), so the replay
// hears what the run heard. A line is therefore written when the next one begins (or at Finish).
//
// Every host records through this class (the headless host and the desktop host alike), calling
// it where it hands the game something, before the game acts on it; it needs nothing but the
// standard library. Lines are built in one reused buffer, so recording adds no allocation per
// frame once the buffer has grown.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "engine/replay/AudioJournal.h"
#include "platform/FrameInput.h"
#include "platform/GameServices.h"
#include "platform/Language.h"

namespace zorblent {

class Recorder {
public:
    explicit Recorder(std::ostream& out);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The journal whose answers go with each line; null for none. Set before Start; the journal
    // must live until Finish has written the last line.
    void SetAudioJournal(AudioJournal* journal);

    // Set-up, before Start.
    void Seed(int seed);
    void SystemLanguage(PlatformLanguage language);
    void Screen(int width, int height);
    void Pref(std::string_view key, int value);
    void Pref(std::string_view key, float value);
    // Called before the game binds its scene and sources, and runs its creation and first-frame
    // set-up: the answers of the audio during all that belong to this line.
    void Start();

    void Frame(const FrameInput& input);
    void Press(std::string_view handlerName);
    void AppPause(bool paused);
    void SignIn(SignInOutcome outcome);
    // Another answer of the game services, in the words of engine/replay/ServiceAnswerWords.h
    // ("report ok", "scores 2 ok local:634"); the client lost the sign-in.
    void ServiceAnswer(std::string_view words);
    void SignOut();
    // A pointer went down on a button, or came up again.
    void Hold(std::string_view element, bool down);

    // Writes the last line and flushes the stream.
    void Finish();
    // False once a write has failed (disk full, closed pipe).
    bool Good() const { return static_cast<bool>(m_out); }

private:
    // Writes the line begun before, then starts this one with `words`.
    void Begin(std::string_view words);
    void WritePending();

    std::ostream& m_out;
    AudioJournal* m_journal = nullptr;
    std::string m_line;
    bool m_pending = false;
};

}  // namespace zorblent
