// 8x8 bitmap font for code page 437 text.
#pragma once

#include <cstdint>

namespace font8x8 {

constexpr int CellSize = 8;

// Eight rows, top first; bit 7 is the leftmost pixel. Characters without a drawing are
// blank cells.
const std::uint8_t* glyph(unsigned char code);
bool has_glyph(unsigned char code);

}  // namespace font8x8
