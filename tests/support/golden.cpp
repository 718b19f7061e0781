/*
 * Compares a picture of palette indices with a stored PNG and describes the first mismatch.
 * matches either rewrites the golden from the picture it was given, or reads the golden back
 * through read_png and walks both index arrays together. On failure it saves the picture, and for
 * equal sizes a two-colour map of the differing pixels. Colours are not compared: the palette is
 * only written into the files.
 */
#include "golden.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/gfx.h"

namespace golden {

namespace {

std::string golden_path(const std::string& name) {
    return std::string(KADRO_SOURCE_DIR) + "/tests/goldens/" + name + ".png";
}

// Closes the file on every way out of the PNG functions; `f` is null when opening failed, so
// callers test it first.
struct File {
    FILE* f;
    explicit File(const std::string& name, const char* mode) : f(std::fopen(name.c_str(), mode)) {}
    ~File() {
        if (f) std::fclose(f);
    }
};

}  // namespace

// Returns false for a file that is absent, unreadable or not palette-based; `out` may already be
// partly filled if decoding fails midway.
bool read_png(const std::string& file, Image& out) {
    File in(file, "rb");
    if (!in.f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // No error handlers were passed, so libpng reports a failure by jumping back here with a
    // nonzero value.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, in.f);
    png_read_info(png, info);
    // An RGB file holds no indices to compare, so it is turned down even if it looks the same.
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_packing(png);  // one index a byte, whatever the bit depth
    png_read_update_info(png, info);
    out.width = int(png_get_image_width(png, info));
    out.height = int(png_get_image_height(png, info));
    // The full size is set before the row pointers are taken, since a later reallocation would
    // leave them dangling.
    out.index.assign(std::size_t(out.width) * out.height, 0);
    std::vector<png_bytep> rows(out.height);
    for (int y = 0; y < out.height; ++y) rows[y] = &out.index[std::size_t(y) * out.width];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// `colours` must be a power of two no greater than 16: it sizes the palette, selects the bit depth
// and serves as a mask below.
bool write_png(const std::string& file, const Image& image, const std::uint32_t* rgb, int colours) {
    File out(file, "wb");
    if (!out.f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out.f);
    png_set_IHDR(png, info, image.width, image.height, colours > 2 ? 4 : 1, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    // Each cast keeps the low eight bits, so 0xFF0000 gives 255, 0, 0.
    for (int i = 0; i < colours; ++i)
        palette[i] = {png_byte(rgb[i] >> 16), png_byte(rgb[i] >> 8), png_byte(rgb[i])};
    png_set_PLTE(png, info, palette, colours);
    png_write_info(png, info);
    // Rows are handed over with one index a byte and libpng packs them: at 4 bits, 640 pixels
    // become 320 bytes.
    png_set_packing(png);
    std::vector<png_byte> row(image.width);
    for (int y = 0; y < image.height; ++y) {
        // The mask keeps an index inside the palette: with 16 colours it is 15, with 2 it is 1.
        for (int x = 0; x < image.width; ++x)
            row[x] = png_byte(image.index[std::size_t(y) * image.width + x] & (colours - 1));
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

Image screen() {
    Image s;
    s.width = gfx::screen_width();
    s.height = gfx::screen_height();
    s.index.assign(gfx::pixels(), gfx::pixels() + std::size_t(s.width) * s.height);
    return s;
}

::testing::AssertionResult matches(const std::string& name, const Image& got) {
    std::uint32_t rgb[16];
    for (int i = 0; i < 16; ++i) rgb[i] = gfx::palette_rgb(i);
    const std::string path = golden_path(name);
    // Only the variable's presence counts, so even an empty value or 0 rewrites the golden and
    // passes.
    if (std::getenv("KADRO_UPDATE_GOLDENS")) {
        if (!write_png(path, got, rgb, 16)) return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess();
    }
    Image want;
    if (!read_png(path, want))
        return ::testing::AssertionFailure()
               << "no golden " << path << " (KADRO_UPDATE_GOLDENS=1 writes it)";
    Image diff{got.width, got.height, {}};
    diff.index.assign(got.index.size(), 0);
    // Counts differing pixels; -1 stands for pictures of unequal size, which are not compared
    // pixel by pixel.
    long differing = 0;
    int first_x = -1, first_y = -1;
    if (want.width == got.width && want.height == got.height) {
        for (std::size_t i = 0; i < got.index.size(); ++i) {
            if (got.index[i] == want.index[i]) continue;
            diff.index[i] = 1;
            // Indices run row by row, so the first hit is the topmost one. At width 640, i = 1290
            // gives x = 10, y = 2.
            if (differing++ == 0) {
                first_x = int(i % got.width);
                first_y = int(i / got.width);
            }
        }
        if (differing == 0) return ::testing::AssertionSuccess();
    } else {
        differing = -1;
    }
    const std::string dir = KADRO_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(dir);
    const std::string got_path = dir + "/" + name + ".got.png";
    const std::string diff_path = dir + "/" + name + ".diff.png";
    write_png(got_path, got, rgb, 16);
    // Index 0 of the difference picture, an equal pixel, is white and index 1 is red.
    const std::uint32_t marks[2] = {0xFFFFFF, 0xFF0000};
    if (differing > 0) write_png(diff_path, diff, marks, 2);
    auto failure = ::testing::AssertionFailure() << name << ": ";
    if (differing < 0)
        failure << "size " << got.width << "x" << got.height << ", golden " << want.width << "x"
                << want.height;
    else
        failure << differing << " pixels differ, the first at " << first_x << "," << first_y << " ("
                << int(got.index[std::size_t(first_y) * got.width + first_x]) << ", golden "
                << int(want.index[std::size_t(first_y) * got.width + first_x]) << "); difference in "
                << diff_path;
    return failure << "; got " << got_path << ", golden " << path;
}

}  // namespace golden
