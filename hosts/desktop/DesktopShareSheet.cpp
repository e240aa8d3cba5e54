/*
 * Shares a picture and a text by ordinary desktop means. Share finds the pictures folder, copies
 * the image into it, puts the text on the clipboard through SDL and then has the opener show the
 * image. The steps don't depend on each other's success: after a failed copy, the original path is
 * the one remembered and opened, and problems go to the standard error stream.
 */
#include "hosts/desktop/DesktopShareSheet.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zorblent {

namespace {

namespace fs = std::filesystem;

// An unset variable becomes "", because a std::string must not be built from the null that getenv
// returns for it.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The value of XDG_PICTURES_DIR="..." in a user-dirs.dirs file, with $HOME expanded.
std::string ReadPicturesEntry(const fs::path& file, const std::string& home) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
        if (!line.starts_with(kKey)) continue;
        std::string value = line.substr(kKey.size());
        // Quotes are removed only as a pair, and the size check keeps a lone quote from counting
        // as both ends. With home "/home/me", "$HOME/Pictures" in quotes becomes
        // /home/me/Pictures.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.starts_with("$HOME")) value = home + value.substr(5);
        return value;
    }
    return {};
}

}  // namespace

std::string PicturesFolder() {
    const std::string home = Environment("HOME");
    std::string config = Environment("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (config.empty()) return {};
    const std::string folder = ReadPicturesEntry(fs::path(config) / "user-dirs.dirs", home);
    std::error_code ec;
    // A relative entry is refused. With the error code, is_directory answers false instead of
    // throwing when the path cannot be examined.
    return !folder.empty() && folder.front() == '/' && fs::is_directory(folder, ec) ? folder : std::string();
}

void DesktopShareSheet::Share(std::string_view text, std::string_view imagePath, std::string_view, std::string_view) {
    std::string image(imagePath);
    const std::string pictures = PicturesFolder();
    if (!pictures.empty() && !image.empty()) {
        const fs::path target = fs::path(pictures) / fs::path(image).filename();
        std::error_code ec;
        // A file of the same name already in the folder is replaced.
        fs::copy_file(image, target, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "zorblent: the picture could not be copied to %s: %s\n", target.c_str(),
                         ec.message().c_str());
        } else {
            image = target.string();
        }
    }
    m_lastImage = image;
    const std::string clipboard(text);
    if (SDL_SetClipboardText(clipboard.c_str()) != 0)
        std::fprintf(stderr, "zorblent: the share text could not be put on the clipboard: %s\n", SDL_GetError());
    std::fprintf(stderr, "zorblent: shared %s (the text is on the clipboard)\n", image.c_str());
    std::string error;
    if (!image.empty() && ExternalOpener::HandlerAvailable() && !m_opener.Open(image, &error))
        std::fprintf(stderr, "zorblent: cannot show %s: %s\n", image.c_str(), error.c_str());
}

}  // namespace zorblent
