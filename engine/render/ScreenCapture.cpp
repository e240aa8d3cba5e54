/*
 * Converts between an RgbImage and a PNG file through stb, reporting failure as false plus a
 * message when error is not null.
 */
#include "engine/render/ScreenCapture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

namespace zorblent {

bool WritePng(const RgbImage& image, const std::string& path, std::string* error) {
    // stb gets a bare pointer and reads width * 3 bytes per row, so the vector must match: 2 x 2
    // pixels need 12 bytes.
    const bool valid =
        image.width > 0 && image.height > 0 &&
        image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3;
    if (!valid) {
        if (error != nullptr) *error = "no image to write to " + path;
        return false;
    }
    if (stbi_write_png(path.c_str(), image.width, image.height, 3, image.pixels.data(), image.width * 3) == 0) {
        if (error != nullptr) *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, RgbImage* image, std::string* error) {
    int w = 0, h = 0, channels = 0;
    // The final 3 makes stb deliver RGB whatever channels the file has, which fixes the size
    // copied below; on failure *image stays untouched.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
    if (data == nullptr) {
        if (error != nullptr) *error = "cannot read the image " + path + ": " + stbi_failure_reason();
        return false;
    }
    image->width = w;
    image->height = h;
    image->pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    stbi_image_free(data);
    return true;
}

}  // namespace zorblent
