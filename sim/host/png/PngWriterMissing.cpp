/*
 * Stands in for the PNG functions, refusing every call and leaving outputs untouched.
 */
#include "sim/Png.h"

namespace sim {

bool PngAvailable() {
    return false;
}

bool WritePng(const std::string&, int, int, const std::vector<uint8_t>&) {
    return false;
}

bool ReadPng(const std::string&, int&, int&, std::vector<uint8_t>&) {
    return false;
}

}  // namespace sim
