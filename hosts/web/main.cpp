// zorblent-web: the game in a browser page. The page shell (shell/) loads this module, which
// starts the game and draws one frame per animation frame of the page.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "hosts/web/WebHost.h"
#include "session/HostLog.h"

namespace {

std::unique_ptr<zorblent::WebHost> g_host;

void Frame(void*) {
    g_host->Frame();
}

// The bodies below are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, zorblent_shell_failed, (const char* message), {
    if (window.zorblentShell) window.zorblentShell.failed(UTF8ToString(message));
});
// clang-format on

}  // namespace

extern "C" {

// The page's calls (shell/app.js).
EMSCRIPTEN_KEEPALIVE void zorblent_page_hidden(int hidden) {
    if (g_host) g_host->SetPageHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE const char* zorblent_query(const char* what) {
    static std::string answer;
    answer = g_host ? g_host->Query(what) : "";
    return answer.c_str();
}

// 0: off, 1: on, 2: on, missing on purpose from `missAfterSeconds` of a round.
EMSCRIPTEN_KEEPALIVE void zorblent_autoplay(int mode, float missAfterSeconds) {
    constexpr zorblent::AutoplayMode kModes[] = {zorblent::AutoplayMode::Off, zorblent::AutoplayMode::On,
                                                 zorblent::AutoplayMode::MissAfter};
    if (g_host && mode >= 0 && mode < 3) g_host->SetAutoplay(kModes[mode], missAfterSeconds);
}

// A kept best round, read from the page's IndexedDB at the start (WebReplayShelf); the bytes are
// malloc's, given to this call.
EMSCRIPTEN_KEEPALIVE void zorblent_best_round_read(int stage, std::uint8_t* bytes, int size) {
    if (g_host && size > 0) g_host->BestRoundArrived(stage, std::span(bytes, static_cast<std::size_t>(size)));
    std::free(bytes);
}

// The name prompt's field (WebNameField): its whole value after each change; Enter (1), Escape (2).
EMSCRIPTEN_KEEPALIVE void zorblent_name_typed(const char* text) {
    if (g_host) g_host->NameTyped(text);
}

EMSCRIPTEN_KEEPALIVE void zorblent_name_key(int key) {
    if (g_host) g_host->NameKey(key);
}

}  // extern "C"

int main() {
    zorblent::UseHostLog();
    g_host = std::make_unique<zorblent::WebHost>(zorblent::WebOptions{});
    std::string error;
    if (!g_host->Start(&error)) {
        std::fprintf(stderr, "zorblent: cannot start:\n%s", error.c_str());
        zorblent_shell_failed(error.c_str());
        g_host.reset();
        return 1;
    }
    emscripten_set_main_loop_arg(&Frame, nullptr, 0, 0);
    return 0;
}
