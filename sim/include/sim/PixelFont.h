// A small bitmap font for the pictures the simulator's tools write (contact-sheet
// headers, the labels of the README's picture): capitals, digits and a few signs
// as 3 x 5 pixel cells, each pixel drawn as a square of `pixel` screen pixels.
// Ink is opaque. Any other character is a space.
#pragma once

#include <cstdint>
#include <vector>

namespace sim {

struct PixelGlyph {
    char c;
    uint8_t rows[5];  // top row first; bit 2 is the leftmost pixel
};

// clang-format off
inline constexpr PixelGlyph kPixelGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'.', {0, 0, 0, 0, 2}}, {'s', {0, 3, 6, 1, 6}},
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 5, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
    {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {':', {0, 2, 0, 2, 0}}, {',', {0, 0, 0, 2, 4}},
    {'(', {1, 2, 2, 2, 1}}, {')', {4, 2, 2, 2, 4}}, {'-', {0, 0, 7, 0, 0}}, {'/', {1, 1, 2, 4, 4}},
    {'\'', {2, 2, 0, 0, 0}},
};
// clang-format on

// Width in screen pixels of `text` at `pixel` (a cell of 3 and a gap of 1 per character).
inline int PixelTextWidth(const char* text, int pixel) {
    int characters = 0;
    for (const char* c = text; *c != '\0'; ++c) ++characters;
    return characters > 0 ? (4 * characters - 1) * pixel : 0;
}

// Draws `text` with its top left corner at (x, y) into an RGBA picture of
// width x height pixels (tight rows); pixels outside the picture are left out.
inline void DrawPixelText(std::vector<uint8_t>& rgba, int width, int height, int x, int y,
                          const char* text, int pixel, const uint8_t ink[3]) {
    for (const char* c = text; *c != '\0'; ++c, x += 4 * pixel) {
        for (const PixelGlyph& glyph : kPixelGlyphs) {
            if (glyph.c != *c) continue;
            for (int row = 0; row < 5 * pixel; ++row) {
                for (int column = 0; column < 3 * pixel; ++column) {
                    if ((glyph.rows[row / pixel] >> (2 - column / pixel) & 1) == 0) continue;
                    const int px = x + column, py = y + row;
                    if (px < 0 || py < 0 || px >= width || py >= height) continue;
                    uint8_t* at = &rgba[(static_cast<size_t>(py) * width + px) * 4];
                    at[0] = ink[0], at[1] = ink[1], at[2] = ink[2], at[3] = 255;
                }
            }
        }
    }
}

}  // namespace sim
