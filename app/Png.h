#pragma once
// PNG files of RGBA8 images (screenshots, and reading them back in tests).

#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom
};

bool WritePng(const std::string& path, const Image& image, std::string& error);
bool ReadPng(const std::string& path, Image& image, std::string& error);

}  // namespace app
