#include "hosts/headless/HeadlessPlatform.h"

#include <charconv>

namespace zorblent {

namespace {

std::string ValueText(const AnalyticsValue& value) {
    struct Visitor {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const {
            char buffer[32];
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
            return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
        }
        std::string operator()(std::string_view s) const { return std::string(s); }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace

void RecordingAnalytics::CustomEvent(std::string_view name, std::span<const AnalyticsParam> params) {
    RecordedEvent event{std::string(name), {}};
    for (const AnalyticsParam& p : params) event.params.emplace_back(std::string(p.name), ValueText(p.value));
    events.push_back(std::move(event));
}

bool ScriptedGameServices::AnswerSignIn(bool success) {
    if (pendingSignIns.empty()) return false;
    auto done = std::move(pendingSignIns.front());
    pendingSignIns.pop_front();
    authenticated = success;
    if (done) done(success);
    return true;
}

HeadlessPlatform::HeadlessPlatform(const std::string& assetDir, int seed, Audio* audio)
    : random(seed), textResources(assetDir), platform{time,         random,
                                                      preferences,  sounds,
                                                      app,          analytics,
                                                      gameServices, textResources,
                                                      fonts,        CanvasMetrics::For(1080, 1920)} {
    // Without its fonts the game still runs; it only cannot fit texts to their boxes.
    fontProblems = fonts.LoadFolder(ZORBLENT_FONT_DIR);
    if (audio != nullptr) UseAudio(*audio);
}

}  // namespace zorblent
