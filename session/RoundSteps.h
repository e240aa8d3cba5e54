// The game's steps as every host takes them: a press, a held button, the app's pause and a frame,
// each noted in the recording (when one is made) before the game acts on it, and each between the
// round capture's two looks, so that a round's replay holds every step of the round.
#pragma once

#include <string_view>

#include "platform/FrameInput.h"
#include "platform/Scene.h"

namespace zorblent {

class Game;
class Recorder;
class RoundCapture;
class Time;

class RoundSteps {
public:
    explicit RoundSteps(RoundCapture& rounds) : m_rounds(rounds) {}

    void SetGame(Game* game) { m_game = game; }
    void SetRecorder(Recorder* recorder) { m_recorder = recorder; }
    Recorder* recorder() const { return m_recorder; }

    // A button's handler, by name; false when the game has no handler of that name.
    bool Press(std::string_view handler);
    // A pointer went down on `button` or came up from it (the repeating buttons).
    void Hold(const Element& button, bool down);
    void AppPause(bool paused);
    // The frame's input as the recording keeps it; a host notes it just before Tick (a host's
    // audio device may have to hear the frame between the two).
    void RecordFrame(const FrameInput& input);
    void Tick(const FrameInput& input, Time& time);

private:
    RoundCapture& m_rounds;
    Game* m_game = nullptr;
    Recorder* m_recorder = nullptr;
};

}  // namespace zorblent
