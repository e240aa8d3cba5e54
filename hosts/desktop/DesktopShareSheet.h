// The desktop's share sheet. There is no system share sheet to hand things to, so a share does
// what a player would do by hand: the picture is copied into the player's pictures folder (the
// XDG one, from user-dirs.dirs; the data folder, where the game wrote it, when there is none), the
// text goes to the clipboard, ready to paste, and the picture is opened with the system's viewer
// when there is one.
#pragma once

#include <string>

#include "hosts/desktop/ExternalOpener.h"
#include "platform/ShareSheet.h"

namespace zorblent {

// The XDG pictures folder: XDG_PICTURES_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when
// unset), with $HOME expanded; "" when not set or not an existing folder.
std::string PicturesFolder();

class DesktopShareSheet : public ShareSheet {
public:
    explicit DesktopShareSheet(ExternalOpener& opener) : m_opener(opener) {}
    void Share(std::string_view text, std::string_view imagePath, std::string_view link,
               std::string_view subject) override;

    // Where the last share's picture went ("" before the first).
    const std::string& LastImage() const { return m_lastImage; }

private:
    ExternalOpener& m_opener;
    std::string m_lastImage;
};

}  // namespace zorblent
