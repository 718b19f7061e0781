// PNG pictures of a screen rectangle, for the picture-file printer types when the output
// name ends in ".png": a file today's programs open, in the colours the screen shows.
#pragma once

#include <cstdint>

#include "output/print_writers.h"

namespace print {

// A palette image of `colours` entries (2: one bit a pixel, pixel values 0 and 1; 16: four
// bits, values 0..15), `rgb` giving 0xRRGGBB for each entry, its rows repeated as the
// window shows them (info: where the rectangle lies on which screen) and the program and
// the model's title in tEXt chunks. False when libpng fails or the rectangle is empty; the
// sink may then hold a partial picture.
bool write_png(const Picture& p, Rect r, const std::uint32_t* rgb, int colours, Sink& out,
               const PictureInfo& info = {});

}  // namespace print
