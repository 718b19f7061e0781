/*
 * Writes small PNG images through print::write_png into a string, then walks the chunks of the
 * result to check size, bit depth and palette and that image data is there. Input that cannot make
 * an image has to be refused with false.
 */
#include "output/png_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int pixel(const void*, int x, int y) { return (x + y) % 16; }

std::uint32_t be32(const std::string& s, std::size_t at) {
    // Each char passes through uint8_t first, since a plain char may be signed and would spread
    // its sign over the higher bytes.
    return std::uint32_t(std::uint8_t(s[at])) << 24 | std::uint32_t(std::uint8_t(s[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(s[at + 2])) << 8 | std::uint8_t(s[at + 3]);
}

// The data of the first chunk of that type; "" when there is none.
std::string chunk(const std::string& png, const char* type) {
    for (std::size_t at = 8; at + 8 <= png.size();) {
        std::uint32_t length = be32(png, at);
        if (png.compare(at + 4, 4, type) == 0) return png.substr(at + 8, length);
        // Besides its data a chunk has 4 bytes each of length, type and checksum.
        at += 12 + length;
    }
    return "";
}

TEST(PngFile, PaletteImageOfTheRectangleInTheColoursGiven) {
    std::uint32_t rgb[16];
    for (int i = 0; i < 16; ++i) rgb[i] = 0x010203u * std::uint32_t(i);
    struct Case {
        int colours, depth;
    } cases[] = {{16, 4}, {2, 1}};
    for (const Case& c : cases) {
        std::string png;
        {
            print::Sink out(print::append_to_string, &png);
            // Right and bottom are exclusive: 25 - 5 = 20 wide, 17 - 7 = 10 high.
            ASSERT_TRUE(print::write_png({pixel, nullptr}, {5, 7, 25, 17}, rgb, c.colours, out));
        }
        ASSERT_EQ(png.rfind("\x89PNG\r\n\x1a\n", 0), 0u);
        std::string ihdr = chunk(png, "IHDR");
        ASSERT_EQ(ihdr.size(), 13u);
        EXPECT_EQ(be32(ihdr, 0), 20u);
        EXPECT_EQ(be32(ihdr, 4), 10u);
        EXPECT_EQ(ihdr[8], c.depth);
        EXPECT_EQ(ihdr[9], 3);  // palette
        std::string plte = chunk(png, "PLTE");
        ASSERT_EQ(plte.size(), 3u * c.colours);
        // Blue of entry i is 3 * i, so 45 for entry 15.
        EXPECT_EQ(std::uint8_t(plte[3 * (c.colours - 1) + 2]), 3 * (c.colours - 1));
        EXPECT_FALSE(chunk(png, "IDAT").empty());
        EXPECT_NE(png.find("IEND"), std::string::npos);
    }
}

TEST(PngFile, EmptyRectangleIsRefused) {
    std::uint32_t rgb[16] = {};
    std::string png;
    print::Sink out(print::append_to_string, &png);
    EXPECT_FALSE(print::write_png({pixel, nullptr}, {5, 5, 5, 9}, rgb, 16, out));
    // The 4 by 4 rectangle is fine; the colour count of 3 is refused.
    EXPECT_FALSE(print::write_png({pixel, nullptr}, {0, 0, 4, 4}, rgb, 3, out));
}

}  // namespace
