// The headless host's world: a deterministic clock fed by the runner, an in-memory preferences
// store, and services that record what the game asks of them and answer as a test says.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/MemoryPreferences.h"
#include "engine/replay/AudioJournal.h"
#include "engine/text/FolderTextResources.h"
#include "engine/text/FontLibrary.h"
#include "hosts/headless/SoundLog.h"
#include "platform/Platform.h"

namespace zorblent {

class RecordingApp : public App {
public:
    void OpenURL(std::string_view url) override { openedUrls.emplace_back(url); }
    void Quit() override { quitRequested = true; }
    std::string PersistentDataPath() const override { return dataPath; }
    void Log(std::string_view line) override { logLines.emplace_back(line); }

    std::string dataPath = "/tmp/zorblent-headless";
    std::vector<std::string> openedUrls;
    std::vector<std::string> logLines;
    bool quitRequested = false;
};

// One analytics event as sent, its values written as text ("true", "12", "0.5", "Easy").
struct RecordedEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> params;
};

class RecordingAnalytics : public Analytics {
public:
    void CustomEvent(std::string_view name, std::span<const AnalyticsParam> params) override;
    std::vector<RecordedEvent> events;
};

// Sign-in answers are queued and delivered between frames when the script says so.
class ScriptedGameServices : public GameServices {
public:
    void Activate(bool debugLogging) override {
        activated = true;
        debugLoggingOn = debugLogging;
    }
    void Authenticate(std::function<void(bool success)> done) override { pendingSignIns.push_back(std::move(done)); }
    bool IsAuthenticated() const override { return authenticated; }

    // Answers the oldest pending sign-in; false when none is pending.
    bool AnswerSignIn(bool success);

    bool activated = false;
    bool debugLoggingOn = false;
    bool authenticated = false;
    std::deque<std::function<void(bool)>> pendingSignIns;
};

// No sources at all: the game skips every sound. Replaced by the engine's mixer where sound matters.
class SilentAudio : public Audio {
public:
    AudioSource* FindSource(std::string_view) override { return nullptr; }
};

struct HeadlessPlatform {
    // `audio` replaces the silent stand-in when given (tests pass their own sources).
    HeadlessPlatform(const std::string& assetDir, int seed, Audio* audio = nullptr);

    Time time;
    Random random;
    MemoryPreferences preferences;
    // Makes `audio` the world's audio (the engine's mixer); only before the game binds its sources.
    void UseAudio(Audio& audio) { journal.SetInner(audio); }

    SilentAudio silentAudio;
    // What the game is given as its audio: the log of the sounds played, over the journal that
    // records and replays the audio's answers, over the audio itself (silent unless UseAudio).
    AudioJournal journal{silentAudio};
    SoundLog sounds{journal};
    RecordingApp app;
    RecordingAnalytics analytics;
    ScriptedGameServices gameServices;
    FolderTextResources textResources;
    // The build's fonts (ZORBLENT_FONT_DIR), so that texts are fitted with the real metrics.
    FontLibrary fonts;
    std::vector<std::string> fontProblems;
    Platform platform;
};

}  // namespace zorblent
