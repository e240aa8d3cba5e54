// The desktop's app facilities: URLs open in the default browser, the data folder is SDL's
// per-user preferences folder, log lines go to the standard error stream.
#pragma once

#include <string>

#include "platform/Services.h"

namespace zorblent {

// The player's data folder: $ZORBLENT_DATA_DIR when set (tests), else SDL's per-user folder.
std::string DesktopDataFolder();

class SdlApp : public App {
public:
    SdlApp();
    void OpenURL(std::string_view url) override;
    void Quit() override { m_quitRequested = true; }
    std::string PersistentDataPath() const override { return m_dataPath; }
    void Log(std::string_view line) override;

    bool QuitRequested() const { return m_quitRequested; }

private:
    std::string m_dataPath;
    bool m_quitRequested = false;
};

// The desktop's language from its locale settings (English when it is none of the game's).
PlatformLanguage DesktopSystemLanguage();

}  // namespace zorblent
