// The stroked sans-serif font: glyphs are polylines on a unit grid, scaled when drawn.
#pragma once

namespace font_stroke {

// Grid units: capitals are CapHeight high above the baseline; marks over capitals reach
// Ascent, descenders go Descent below the baseline. y grows upwards.
constexpr int CapHeight = 12;
constexpr int Ascent = 15;
constexpr int Descent = 4;
constexpr int Spacing = 4;  // blank units around each glyph, half on either side

// Width of the glyph's drawing plus Spacing; characters without a drawing advance like a
// blank.
int advance(unsigned char code);

// Calls fn(ctx, x1, y1, x2, y2) for each segment of the glyph, in grid units from the
// glyph's pen position (the left bearing, Spacing / 2, included).
using SegmentFn = void (*)(void* ctx, int x1, int y1, int x2, int y2);
void for_each_segment(unsigned char code, SegmentFn fn, void* ctx);

}  // namespace font_stroke
