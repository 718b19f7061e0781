// PCX picture files: the sixteen-colour file with its fixed palette, and a two-colour file
// for the black-and-white type.
#include <cstring>
#include <vector>

#include "output/print_writers.h"

namespace print {

namespace {

const std::uint8_t PcxPalette[16][3] = {
    {255, 255, 255}, {173, 173, 255}, {0, 0, 0},       {255, 0, 0},
    {0, 0, 0},       {255, 0, 255},   {0, 0, 0},       {128, 255, 255},
    {255, 255, 255}, {255, 0, 0},     {0, 0, 255},     {0, 255, 0},
    {255, 255, 128}, {0, 0, 0},       {255, 0, 255},   {0, 255, 255},
};

void put16(std::uint8_t* at, int value) {
    at[0] = std::uint8_t(value & 0xFF);
    at[1] = std::uint8_t((value >> 8) & 0xFF);
}

// The 128-byte header; the caller fills in the palette.
void header(std::uint8_t* h, Rect r, int bits_per_pixel, int bytes_per_row) {
    std::memset(h, 0, 128);
    h[0] = 10;  // manufacturer
    h[1] = 5;   // version
    h[2] = 1;   // run-length encoded
    h[3] = std::uint8_t(bits_per_pixel);
    put16(h + 8, r.width() - 1);    // x maximum
    put16(h + 10, r.height() - 1);  // y maximum
    put16(h + 12, r.width() - 1);   // resolution fields
    put16(h + 14, r.height() - 1);
    h[65] = 1;  // planes
    put16(h + 66, bytes_per_row);
    put16(h + 68, 1);  // palette information
}

}  // namespace

std::size_t pcx_runs(const std::uint8_t* packed, int bytes, bool odd_last, std::uint8_t* out) {
    const int whole = odd_last && bytes > 0 ? bytes - 1 : bytes;
    std::size_t n = 0;
    for (int i = 0; i < whole; ++i) {
        const std::uint8_t b = packed[i];
        if (n > 0 && out[n - 1] == b && out[n - 2] < 0xFF) {
            ++out[n - 2];
            continue;
        }
        out[n] = 0xC1;
        out[n + 1] = b;
        n += 2;
    }
    if (whole < bytes) {
        out[n] = 0xC1;
        out[n + 1] = packed[whole];
        n += 2;
    }
    return n;
}

void write_pcx(const Picture& p, Rect r, Sink& out) {
    const int w = r.width() > 0 ? r.width() : 0;
    const int bytes = (w + 1) / 2;
    std::uint8_t h[128];
    header(h, r, 4, (r.width() - 1) / 2 + 1);
    std::memcpy(h + 16, PcxPalette, 48);
    out.put(h, sizeof h);
    std::vector<std::uint8_t> packed(std::size_t(bytes) + 1), encoded(run_buffer_size(bytes + 1));
    for (int y = r.y1; y < r.y2; ++y) {
        int n = 0;
        for (int x = r.x1; x < r.x2; x += 2) {
            int hi = p.at(x, y) & 15;
            int lo = x + 1 < r.x2 ? p.at(x + 1, y) & 15 : 0;
            packed[n++] = std::uint8_t(hi << 4 | lo);
        }
        std::size_t e = pcx_runs(packed.data(), n, w % 2 == 1, encoded.data());
        out.put(encoded.data(), e);
    }
}

// One bit a pixel, ink 1 with palette entry 1 black and entry 0 white: readers that follow
// the palette and those that take 1 for black (as some ignore a two-colour palette) show
// the same picture. Rows are padded to an even number of bytes with white, as the format asks.
void write_pcx_mono(const Picture& p, Rect r, const Mode& m, Sink& out) {
    const int w = r.width() > 0 ? r.width() : 0;
    const int bytes = ((w + 7) / 8 + 1) / 2 * 2;
    std::uint8_t h[128];
    header(h, r, 1, bytes);
    std::memset(h + 16, 255, 3);  // palette: 0 white, 1 black
    out.put(h, sizeof h);
    std::vector<std::uint8_t> row(std::size_t(bytes) + 1), encoded(run_buffer_size(bytes + 1));
    for (int y = r.y1; y < r.y2; ++y) {
        std::memset(row.data(), 0, row.size());
        for (int x = r.x1; x < r.x2; ++x)
            if (is_ink(p.at(x, y), m.monochrome)) {
                int i = x - r.x1;
                row[i / 8] = std::uint8_t(row[i / 8] | 0x80 >> (i % 8));
            }
        std::size_t e = pcx_runs(row.data(), bytes, false, encoded.data());
        out.put(encoded.data(), e);
    }
}

}  // namespace print
