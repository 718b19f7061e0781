// Golden pictures: the whole 640x350 screen against a palette PNG in tests/goldens,
// compared as palette indices. A mismatch writes the picture got and a difference picture
// (red where they differ) into the build's test output folder and names both.
// KADRO_UPDATE_GOLDENS=1 writes the golden from the screen instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace golden {

// A palette picture: width * height indices, row by row.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> index;
};

bool read_png(const std::string& file, Image& out);
// rgb[i] is 0xRRGGBB of index i; `colours` entries (2 or 16).
bool write_png(const std::string& file, const Image& image, const std::uint32_t* rgb, int colours);

// The screen as it stands now.
Image screen();

::testing::AssertionResult matches(const std::string& name, const Image& got);
inline ::testing::AssertionResult screen_matches(const std::string& name) {
    return matches(name, screen());
}

}  // namespace golden
