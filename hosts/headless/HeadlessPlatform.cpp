#include "hosts/headless/HeadlessPlatform.h"

#include <stdlib.h>

#include <charconv>
#include <filesystem>
#include <utility>

#include "engine/services/SettingsFile.h"

namespace zorblent {

namespace {

std::string ValueText(const AnalyticsValue& value) {
    struct Visitor {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const {
            char buffer[32];
            // Gives the shortest text that reads back as the same float, whatever the locale: 0.1f
            // becomes "0.1".
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
            return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
        }
        std::string operator()(std::string_view s) const { return std::string(s); }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace

// Names and values are copied into strings, because the views passed in need not outlive the call.
void RecordingAnalytics::CustomEvent(std::string_view name, std::span<const AnalyticsParam> params) {
    RecordedEvent event{std::string(name), {}, {}};
    constexpr const char* kTypes[] = {"bool", "int", "float", "text"};  // in the order of AnalyticsValue
    for (const AnalyticsParam& p : params) {
        event.params.emplace_back(std::string(p.name), ValueText(p.value));
        event.types.emplace_back(kTypes[p.value.index()]);
    }
    // At the limit the oldest half goes at once and is added to lost. Erasing at the front shifts
    // all that remains, so dropping one event per call would cost that shift each time.
    if (events.size() == kMaxKept) {
        events.erase(events.begin(), events.begin() + kMaxKept / 2);
        lost += kMaxKept / 2;
    }
    events.push_back(std::move(event));
}

void RecordingApp::FrameDrawn(int width, int height) {
    // An answer may ask for the next frame's capture: that one waits for the next frame.
    std::vector<Capture> due = std::exchange(pendingCaptures, {});
    // The entry is stored before the callbacks run, so they can already find it in captures. No
    // picture is written here: captureWrites alone sets the result passed to done.
    for (Capture& c : due) {
        captures.push_back({c.path, width, height, captureWrites});
        if (onCapture) onCapture();
        c.done(captureWrites);
    }
}

namespace {

// A data folder of the run's own, so runs side by side never share the local client's file.
std::string MakeDataFolder() {
    // mkdtemp replaces the six X characters in this string with a unique ending and creates the
    // folder; an empty result means it could not.
    std::string folder = (std::filesystem::temp_directory_path() / "zorblent-headless-XXXXXX").string();
    return ::mkdtemp(folder.data()) != nullptr ? folder : std::string();
}

// Also sets app.dataPath, so the app and the client share one folder and the destructor knows what
// to delete.
std::unique_ptr<LocalGameServices> LocalClientIn(RecordingApp& app, AnswerQueue& answers,
                                                 const BuildSettings& settings) {
    app.dataPath = MakeDataFolder();
    return std::make_unique<LocalGameServices>(app.dataPath + "/services.txt", answers, settings, "Headless Player");
}

}  // namespace

// The order of members matters: initialising settingsProblems is what fills settings, which the
// local client is then built from, and the recorded wrapper needs that client. The platform gets
// the wrapper for a local run, otherwise the scripted services. The canvas size is a starting
// value that HeadlessHost replaces.
HeadlessPlatform::HeadlessPlatform(const std::string& assetDir, int seed, Audio* audio, HeadlessServices services)
    : random(seed),
      settingsProblems(LoadSettingsFile(assetDir + "/settings.json", &settings)),
      localServices(services == HeadlessServices::Local ? LocalClientIn(app, answers, settings) : nullptr),
      recordedLocalServices(localServices ? std::make_unique<RecordedGameServices>(*localServices, settings) : nullptr),
      textResources(assetDir),
      platform{time,
               random,
               preferences,
               sounds,
               app,
               analytics,
               recordedLocalServices ? static_cast<GameServices&>(*recordedLocalServices) : gameServices,
               shareSheet,
               textResources,
               fonts,
               settings,
               CanvasMetrics::For(1080, 1920)} {
    // Without its fonts the game still runs; it only cannot fit texts to their boxes.
    fontProblems = fonts.LoadFolder(ZORBLENT_FONT_DIR);
    if (audio != nullptr) UseAudio(*audio);
}

HeadlessPlatform::~HeadlessPlatform() {
    if (localServices && !app.dataPath.empty()) {
        // The error_code overload reports a failed deletion instead of throwing, which in a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(app.dataPath, ignored);
    }
}

}  // namespace zorblent
