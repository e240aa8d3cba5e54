// A game run through the session as a host runs it: its own headless world, sixty frames a second
// on a renderer without a surface (it draws nothing), and a recording of the run.
#pragma once

#include <sstream>
#include <string>

#include "engine/base/TextFile.h"
#include "engine/replay/Recorder.h"
#include "hosts/headless/HeadlessPlatform.h"
#include "session/GameSession.h"
#include "session/StoredRounds.h"
#include "tests/support/MemoryByteStore.h"

namespace zorblent {

class SixtyHertz : public SessionHost {
public:
    void StampInput(FrameInput& input) override {
        m_seconds += 1.0 / 60.0;
        input.unscaledDeltaTime = 1.0f / 60.0f;
        input.realTimeSinceStartup = m_seconds;
        input.screenWidth = 1080;
        input.screenHeight = 1920;
    }

private:
    double m_seconds = 0.0;
};

struct SessionWorld {
    // The shipped scene, the sound and the game, started; false with the problems.
    bool Start(std::string* error) {
        const std::string path = std::string(ZORBLENT_SOURCE_ASSET_DIR) + "/scene.json";
        std::string text;
        if (!ReadTextFile(path, &text, error)) return false;
        std::vector<std::string> problems = session.LoadScene(text, path);
        if (problems.empty()) problems = session.StartSound(music);
        session.steps().SetRecorder(&recorder);
        if (problems.empty()) problems = session.CreateGame();
        *error = GameSession::JoinProblems(problems);
        if (!problems.empty()) return false;
        session.Begin(renderer);
        return true;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) session.Frame(0.0);
    }
    // Past the splash screen, with the welcome screen's prompt in place.
    bool Welcomed() {
        for (int i = 0; i < 1200 && session.View().state != GameState::Welcome; ++i) session.Frame(0.0);
        Frames(60);
        return session.View().state == GameState::Welcome;
    }

    std::string Recorded() {
        recorder.Finish();
        return out.str();
    }

    HeadlessPlatform world{ZORBLENT_SOURCE_ASSET_DIR, 1, nullptr, HeadlessServices::Local};
    AudioRouter audio;
    MemoryByteStore replays, music;
    StoredRounds kept{replays};
    SixtyHertz surface;
    GameSession session{
        surface, world.platform, audio, world.answers, *world.localServices, kept, ZORBLENT_SOURCE_ASSET_DIR, 4};
    std::ostringstream out;
    Recorder recorder{out};
    Renderer renderer{world.fonts};
};

}  // namespace zorblent
