// A drawn frame as an RGB image (8 bits per channel, rows from the top) and its PNG file, for the
// shared screenshot and for tests that look at what the game shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorblent {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 3, top row first

    const std::uint8_t* At(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                       3];
    }
};

// Writes the image as a PNG file, replacing any earlier one. False with an error naming the file.
bool WritePng(const RgbImage& image, const std::string& path, std::string* error);
// Reads a PNG file into an RGB image (tests read back what they saved). False with an error.
bool ReadPng(const std::string& path, RgbImage* image, std::string* error);

}  // namespace zorblent
