// A sixteen-colour PCX picture as the program prints it (4 bits a pixel, one plane, run
// lengths), decoded for whole-program tests that read a printed window back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/font8x8.h"

namespace pcx_picture {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixel;
    int at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height ? pixel[std::size_t(y) * width + x] : -1;
    }
    // Whether `text` stands there in the 8x8 font: exactly its glyph pixels in `colour`.
    bool text_at(int x, int y, const char* text, int colour) const {
        for (int i = 0; text[i]; ++i) {
            const std::uint8_t* g = font8x8::glyph(static_cast<unsigned char>(text[i]));
            for (int r = 0; r < 8; ++r)
                for (int b = 0; b < 8; ++b)
                    if ((at(x + 8 * i + b, y + r) == colour) != (((g[r] >> (7 - b)) & 1) != 0)) return false;
        }
        return true;
    }
    int count(int x1, int y1, int x2, int y2, int colour) const {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += at(x, y) == colour;
        return n;
    }
};

// False for anything that is not such a picture or ends early.
inline bool decode(const std::string& file, Picture& p) {
    if (file.size() < 128 || file[0] != 10 || file[3] != 4) return false;
    const auto word = [&](std::size_t at) {
        return int(std::uint8_t(file[at])) | int(std::uint8_t(file[at + 1])) << 8;
    };
    p.width = word(8) - word(4) + 1;
    p.height = word(10) - word(6) + 1;
    const int row_bytes = word(66);
    if (p.width <= 0 || p.height <= 0 || row_bytes * 2 < p.width) return false;
    p.pixel.assign(std::size_t(p.width) * p.height, 0);
    std::size_t i = 128;
    std::vector<std::uint8_t> row;
    for (int y = 0; y < p.height; ++y) {
        row.clear();
        while (int(row.size()) < row_bytes) {
            if (i >= file.size()) return false;
            std::uint8_t b = std::uint8_t(file[i++]);
            int n = 1;
            if ((b & 0xC0) == 0xC0) {
                n = b & 0x3F;
                if (i >= file.size()) return false;
                b = std::uint8_t(file[i++]);
            }
            row.insert(row.end(), std::size_t(n), b);
        }
        for (int x = 0; x < p.width; ++x)
            p.pixel[std::size_t(y) * p.width + x] = (x % 2 ? row[x / 2] : row[x / 2] >> 4) & 0x0F;
    }
    return true;
}

}  // namespace pcx_picture
