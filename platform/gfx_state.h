// State shared by the graphics sources (shapes in gfx.cpp, text in gfx_text.cpp).
// Not for use outside platform/gfx*.cpp.
#pragma once

#include "platform/gfx.h"

#include <cstdint>
#include <cstring>

namespace gfx {

struct Clip {
    int x0, y0, x1, y1;  // absolute, inclusive; always inside the screen
};

struct GfxState {
    int width = 640, height = 350;
    std::uint8_t fb[MaxScreenWidth * MaxScreenHeight] = {};
    int palette[16] = {};
    int bk = 0;
    bool mono = false;

    ViewPort vp{0, 0, 639, 349, true};
    Clip clip{0, 0, 639, 349};
    int colour = 15;
    int fill = SolidFill, fill_colour = 15;
    std::uint8_t user_fill[8] = {};
    int line_style = SolidLn;
    std::uint16_t pattern = 0xFFFF;
    int thickness = NormWidth;
    int write_mode = CopyPut;
    int cx = 0, cy = 0;
    int origin_x = 0, origin_y = 0;   // added to every coordinate, inside the viewport
    TextSettings text{DefaultFont, HorizDir, 1, LeftText, TopText, 1, 1, 1, 1};

    void reset_drawing();  // every drawing setting back to start-up values
};

extern GfxState state;

// The one pixel path. Every primitive translates to absolute coordinates and intersects
// with the clip once, at its entry (clip_area); what remains inside is written as runs
// through paint(), which applies the pen: pattern and write mode.

// How a run is written: pattern bits that are set take `ink`, clear ones `paper` (or stay
// as they are when paper is -1); exclusive-or mode combines the ink with the pixel.
struct Pen {
    std::uint8_t ink;
    int paper;
    std::uint16_t pattern;  // bit 15 first; 0xFFFF solid
    bool xor_mode;
};
inline Pen solid_pen(int colour) { return Pen{static_cast<std::uint8_t>(colour), -1, 0xFFFF, false}; }

// Intersect the absolute rectangle [x0, x1] x [y0, y1] with the clip; false when nothing
// is left.
inline bool clip_area(int& x0, int& y0, int& x1, int& y1) {
    const Clip& c = state.clip;
    if (x0 < c.x0) x0 = c.x0;
    if (y0 < c.y0) y0 = c.y0;
    if (x1 > c.x1) x1 = c.x1;
    if (y1 > c.y1) y1 = c.y1;
    return x0 <= x1 && y0 <= y1;
}

inline std::uint8_t* pixel_at(int x, int y) { return state.fb + y * state.width + x; }

// n pixels from p, `step` bytes apart, all inside the clip; pixel i takes pattern bit
// (phase + i) mod 16. The pen is taken by value: the pixel writes cannot alias it.
[[gnu::always_inline]] inline void paint(std::uint8_t* p, int n, int step, Pen pen, int phase = 0) {
    const std::uint8_t ink = pen.ink;
    if (pen.pattern == 0xFFFF && !pen.xor_mode) {
        if (step == 1) {
            std::memset(p, ink, static_cast<std::size_t>(n));
            return;
        }
        // Four at a time: a column of a steep line is written faster than one by one.
        for (; n >= 4; n -= 4, p += 4 * step) {
            p[0] = ink;
            p[step] = ink;
            p[2 * step] = ink;
            p[3 * step] = ink;
        }
        for (; n > 0; --n, p += step) *p = ink;
        return;
    }
    const unsigned pattern = pen.pattern;
    if (n == 1) {  // a pixel of a patterned line
        if ((pattern >> (15 - (phase & 15))) & 1)
            *p = pen.xor_mode ? static_cast<std::uint8_t>((*p ^ ink) & 0x0F) : ink;
        else if (pen.paper >= 0)
            *p = static_cast<std::uint8_t>(pen.paper);
        return;
    }
    if (pen.paper < 0 || pen.xor_mode) {
        // Only the set bits are visited, sixteen pixels at a time (a glyph row is one).
        for (int i = 0; i < n; i += 16, phase += 16) {
            const int r = phase & 15;
            unsigned bits = ((pattern << r) | (pattern >> (16 - r))) & 0xFFFFu;  // bit 15: pixel i
            if (n - i < 16) bits &= 0xFFFFu << (16 - (n - i));
            for (std::uint8_t* q = p + i * step; bits; bits = (bits << 1) & 0xFFFFu, q += step)
                if (bits & 0x8000u) *q = pen.xor_mode ? static_cast<std::uint8_t>((*q ^ ink) & 0x0F) : ink;
        }
        return;
    }
    // A fill row: the clear bits take the paper.
    const std::uint8_t paper = static_cast<std::uint8_t>(pen.paper);
    for (int i = 0; i < n; ++i, p += step) *p = (pattern >> (15 - ((phase + i) & 15))) & 1 ? ink : paper;
}

// Absolute w x h block in `colour`, copy mode (bitmap text cells).
void plot_text_pixel_block(int x, int y, int w, int h, int colour);
// Absolute solid thin line in copy mode (stroked text).
void stroke_text_line(int x1, int y1, int x2, int y2);

}  // namespace gfx
