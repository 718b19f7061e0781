// PNG pictures through libpng: a palette image of the rectangle in the colours given.
#include "output/png_file.h"

#include <png.h>

#include <csetjmp>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/display.h"

namespace print {

namespace {

void write_data(png_structp png, png_bytep data, png_size_t size) {
    static_cast<Sink*>(png_get_io_ptr(png))->put(data, size);
}

void flush_data(png_structp) {}

// libpng's messages would go to stderr; the result of the write says enough.
void quiet_warning(png_structp, png_const_charp) {}

// tEXt holds Latin-1; a character beyond it becomes "?".
std::string latin1(const char* cp437_text) {
    std::string out;
    for (const char* c = cp437_text; *c; ++c) {
        const unsigned u = cp437::to_unicode(static_cast<unsigned char>(*c));
        out += u >= 32 && u <= 0xFF && !(u >= 0x7F && u < 0xA0) ? char(u) : '?';
    }
    return out;
}

// The screen rows of the picture, one for each row the window shows: rows [first, end)
// of the 4:3 picture of the screen, each showing screen row picture_source().
struct Rows {
    int first, end, picture, screen;
};
Rows rows_of(Rect r, const PictureInfo& info) {
    const int picture = display::picture_height(info.screen_width), screen = info.screen_height;
    const int top = info.screen_top;
    if (picture <= 0 || screen <= 0) return {top + r.y1, top + r.y2, 1, 1};  // 1:1
    return {display::picture_first(top + r.y1, picture, screen),
            display::picture_first(top + r.y2, picture, screen), picture, screen};
}

// The whole picture; a libpng error leaves through longjmp to the caller's setjmp.
void emit(png_structp png, png_infop info, const Picture& p, Rect r, const png_color* palette,
          int colours, png_byte* row, const PictureInfo& about, png_text* text) {
    const int depth = colours == 2 ? 1 : 4;
    const Rows rows = rows_of(r, about);
    png_set_IHDR(png, info, png_uint_32(r.width()), png_uint_32(rows.end - rows.first), depth,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, colours);
    png_set_text(png, info, text, text[1].text[0] ? 2 : 1);  // a title when there is one
    png_write_info(png, info);
    // One byte a pixel; libpng packs them to the bit depth.
    png_set_packing(png);
    int made = -1;  // the rectangle row in `row`
    for (int at = rows.first; at < rows.end; ++at) {
        const int y = display::picture_source(at, rows.picture, rows.screen) - about.screen_top;
        if (y != made) {
            for (int x = r.x1; x < r.x2; ++x)
                row[x - r.x1] = png_byte(p.at(x, y) & (depth == 1 ? 1 : 15));
            made = y;
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
}

}  // namespace

bool write_png(const Picture& p, Rect r, const std::uint32_t* rgb, int colours, Sink& out,
               const PictureInfo& about) {
    if (r.width() <= 0 || r.height() <= 0 || (colours != 2 && colours != 16)) return false;
    // Everything with a destructor exists before setjmp, so a longjmp skips none.
    std::vector<png_byte> row(std::size_t(r.width()));
    png_color palette[16];
    std::string software = "KADRO 3.14", title = about.title ? latin1(about.title) : "";
    png_text text[2] = {};
    char software_key[] = "Software", title_key[] = "Title";
    text[0].compression = text[1].compression = PNG_TEXT_COMPRESSION_NONE;
    text[0].key = software_key;
    text[0].text = software.data();
    text[1].key = title_key;
    text[1].text = title.data();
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
    emit(png, info, p, r, palette, colours, row.data(), about, text);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace print
