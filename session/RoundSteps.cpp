/*
 * Passes each step to the recorder, if there is one, and then to the game. SetGame must come
 * before any step but RecordFrame, since m_game is used unchecked.
 */
#include "session/RoundSteps.h"

#include "engine/replay/Recorder.h"
#include "game/Game.h"
#include "replay/RoundCapture.h"

namespace zorblent {

bool RoundSteps::Press(std::string_view handler) {
    if (m_recorder != nullptr) m_recorder->Press(handler);
    // BeforeStep must see the game before the handler changes it, and AfterPress once it has.
    m_rounds.BeforeStep(*m_game);
    const bool called = m_game->CallHandler(handler);
    m_rounds.AfterPress(*m_game, handler);
    return called;
}

// Holds go to the recorder and the game, but not to m_rounds.
void RoundSteps::Hold(const Element& button, bool down) {
    if (m_recorder != nullptr) m_recorder->Hold(button.name, down);
    if (down) {
        m_game->OnButtonPressStart(button);
    } else {
        m_game->OnButtonPressEnd(button);
    }
}

void RoundSteps::AppPause(bool paused) {
    if (m_recorder != nullptr) m_recorder->AppPause(paused);
    m_rounds.BeforeStep(*m_game);
    m_game->OnAppPause(paused);
    m_rounds.AfterAppPause(*m_game, paused);
}

void RoundSteps::RecordFrame(const FrameInput& input) {
    if (m_recorder != nullptr) m_recorder->Frame(input);
}

void RoundSteps::Tick(const FrameInput& input, Time& time) {
    m_rounds.BeforeStep(*m_game);
    // The clock moves first, so the tick runs on this frame's time.
    time.BeginFrame(input);
    m_game->Tick();
    m_rounds.AfterFrame(*m_game, input);
}

}  // namespace zorblent
