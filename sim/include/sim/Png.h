// PNG files of RGBA pictures (host builds with libpng; elsewhere both report false).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

bool PngAvailable();
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
// The picture as RGBA, tight rows; false when the file is no readable PNG.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);

}  // namespace sim
