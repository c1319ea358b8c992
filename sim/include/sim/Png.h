// PNG output of RGBA pictures (host builds with libpng; elsewhere it reports false).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

bool PngAvailable();
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace sim
