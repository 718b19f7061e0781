// PNG pictures through libpng: a palette image of the rectangle in the colours given.
#include "output/png_file.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace print {

namespace {

void write_data(png_structp png, png_bytep data, png_size_t size) {
    static_cast<Sink*>(png_get_io_ptr(png))->put(data, size);
}

void flush_data(png_structp) {}

// libpng's messages would go to stderr; the result of the write says enough.
void quiet_warning(png_structp, png_const_charp) {}

// The whole picture; a libpng error leaves through longjmp to the caller's setjmp.
void emit(png_structp png, png_infop info, const Picture& p, Rect r, const png_color* palette,
          int colours, png_byte* row) {
    const int depth = colours == 2 ? 1 : 4;
    png_set_IHDR(png, info, png_uint_32(r.width()), png_uint_32(r.height()), depth,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, colours);
    png_write_info(png, info);
    // One byte a pixel; libpng packs them to the bit depth.
    png_set_packing(png);
    for (int y = r.y1; y < r.y2; ++y) {
        for (int x = r.x1; x < r.x2; ++x) row[x - r.x1] = png_byte(p.at(x, y) & (depth == 1 ? 1 : 15));
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
}

}  // namespace

bool write_png(const Picture& p, Rect r, const std::uint32_t* rgb, int colours, Sink& out) {
    if (r.width() <= 0 || r.height() <= 0 || (colours != 2 && colours != 16)) return false;
    // Everything with a destructor exists before setjmp, so a longjmp skips none.
    std::vector<png_byte> row(std::size_t(r.width()));
    png_color palette[16];
    for (int i = 0; i < colours; ++i) {
        palette[i].red = png_byte(rgb[i] >> 16);
        palette[i].green = png_byte(rgb[i] >> 8);
        palette[i].blue = png_byte(rgb[i]);
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, quiet_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &out, write_data, flush_data);
    emit(png, info, p, r, palette, colours, row.data());
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace print
