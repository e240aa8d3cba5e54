// The desktop's app facilities: web addresses open with the system's handler (only http and https
// ones), the data folder is SDL's per-user preferences folder, the drawn frame is captured by the
// host once it has been drawn, and log lines go to the standard error stream.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hosts/desktop/ExternalOpener.h"
#include "hosts/desktop/SdlWindow.h"
#include "platform/Services.h"

namespace zorblent {

// The player's data folder: $ZORBLENT_DATA_DIR when set (tests), else SDL's per-user folder.
std::string DesktopDataFolder();

class SdlApp : public App {
public:
    SdlApp(ExternalOpener& opener, SdlWindow& window);
    void OpenURL(std::string_view url) override;
    void Quit() override { m_quitRequested = true; }
    std::string PersistentDataPath() const override { return m_dataPath; }
    void CaptureFrame(std::string_view path, std::function<void(bool)> done) override {
        m_captures.push_back({std::string(path), std::move(done)});
    }
    void Log(std::string_view line) override;
    // The player's full screen or window, from the options.
    bool HasWindow() const override { return true; }
    void SetFullScreen(bool fullScreen) override { m_window.SetFullscreen(fullScreen); }
    std::string KeyName(int keyCode) const override;

    bool QuitRequested() const { return m_quitRequested; }

    struct Capture {
        std::string path;
        std::function<void(bool written)> done;
    };
    // The captures asked for since the last call; the host answers them once the frame is drawn.
    std::vector<Capture> TakeCaptures() { return std::exchange(m_captures, {}); }

private:
    ExternalOpener& m_opener;
    SdlWindow& m_window;
    std::string m_dataPath;
    std::vector<Capture> m_captures;
    bool m_quitRequested = false;
};

// The desktop's language from its locale settings (English when it is none of the game's).
PlatformLanguage DesktopSystemLanguage();

// The local player's name when the services file names none: the account's full name, else its
// login name.
std::string DesktopUserName();

}  // namespace zorblent
