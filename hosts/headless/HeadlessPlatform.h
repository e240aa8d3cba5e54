// The headless host's world: a deterministic clock fed by the runner, an in-memory preferences
// store, and services that record what the game asks of them and answer as a test says.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/MemoryPreferences.h"
#include "engine/replay/AudioJournal.h"
#include "engine/replay/RecordedGameServices.h"
#include "engine/services/LocalGameServices.h"
#include "engine/text/FolderTextResources.h"
#include "engine/text/FontLibrary.h"
#include "hosts/headless/ScriptedServices.h"
#include "hosts/headless/SoundLog.h"
#include "platform/AnswerQueue.h"
#include "platform/Platform.h"

namespace zorblent {

class RecordingApp : public App {
public:
    void OpenURL(std::string_view url) override { openedUrls.emplace_back(url); }
    void Quit() override { quitRequested = true; }
    std::string PersistentDataPath() const override { return dataPath; }
    void Log(std::string_view line) override { logLines.emplace_back(line); }
    // A test may give the app a window, as the desktop's: full screen and the keys screen are offered.
    bool HasWindow() const override { return window; }
    void SetFullScreen(bool on) override { fullScreen = on; }
    // "KEY 13" for the key of USB HID usage 13.
    std::string KeyName(int keyCode) const override { return "key " + std::to_string(keyCode); }
    // Nothing is drawn here: the capture is answered once the frame is over (FrameDrawn), and it
    // writes no file; `captureWrites` says whether the answer reports it written.
    void CaptureFrame(std::string_view path, std::function<void(bool)> done) override {
        pendingCaptures.push_back({std::string(path), std::move(done)});
    }
    // Answers the captures asked for before the frame just drawn, there and then: the game's
    // share goes on within the frame it captured, as it would on a device.
    void FrameDrawn(int width, int height);

    struct Capture {
        std::string path;
        std::function<void(bool)> done;
    };
    struct CapturedImage {
        std::string path;
        int width = 0, height = 0;
        bool written = false;
    };
    std::string dataPath = "/tmp/zorblent-headless";
    std::vector<Capture> pendingCaptures;
    std::vector<CapturedImage> captures;
    bool captureWrites = true;
    // Called at each capture, before its answer: the scene is still as the frame drew it.
    std::function<void()> onCapture;
    std::vector<std::string> openedUrls;
    std::vector<std::string> logLines;
    bool quitRequested = false;
    bool window = false;
    bool fullScreen = false;
};

// One analytics event as sent, its values written as text ("true", "12", "0.5", "Easy").
struct RecordedEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> params;
    std::vector<std::string> types;  // of each parameter: "text", "int", "float" or "bool"
};

class RecordingAnalytics : public Analytics {
public:
    void CustomEvent(std::string_view name, std::span<const AnalyticsParam> params) override;
    // The events kept are bounded: beyond this many the older half is let go and counted as lost.
    static constexpr std::size_t kMaxKept = 4096;
    std::vector<RecordedEvent> events;
    std::uint64_t lost = 0;
};

// No sources at all: the game skips every sound. Replaced by the engine's mixer where sound matters.
class SilentAudio : public Audio {
public:
    AudioSource* FindSource(std::string_view) override { return nullptr; }
};

// Which game-services client the headless world has.
enum class HeadlessServices {
    Scripted,  // answers only when the script says, as it says
    Local,     // the desktop's local client, with its file in a data folder of the run's own
};

struct HeadlessPlatform {
    // `audio` replaces the silent stand-in when given (tests pass their own sources).
    HeadlessPlatform(const std::string& assetDir, int seed, Audio* audio = nullptr,
                     HeadlessServices services = HeadlessServices::Scripted);
    ~HeadlessPlatform();
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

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
    AnswerQueue answers;
    BuildSettings settings;
    std::vector<std::string> settingsProblems;
    ScriptedGameServices gameServices;
    std::unique_ptr<LocalGameServices> localServices;  // with HeadlessServices::Local
    // The local client's answers go into a recording as the scripted client's lines.
    std::unique_ptr<RecordedGameServices> recordedLocalServices;
    RecordingShareSheet shareSheet;
    FolderTextResources textResources;
    // The build's fonts (ZORBLENT_FONT_DIR), so that texts are fitted with the real metrics.
    FontLibrary fonts;
    std::vector<std::string> fontProblems;
    Platform platform;
};

}  // namespace zorblent
