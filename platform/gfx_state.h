// State shared by the graphics sources (shapes in gfx.cpp, text in gfx_text.cpp).
// Not for use outside platform/gfx*.cpp.
#pragma once

#include "platform/gfx.h"

#include <cstdint>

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

// Absolute w x h block in `colour`, clipped, copy mode (bitmap text cells).
void plot_text_pixel_block(int x, int y, int w, int h, int colour);
// Absolute solid thin line in copy mode, clipped (stroked text).
void stroke_text_line(int x1, int y1, int x2, int y2);

}  // namespace gfx
