// Text of the framebuffer: sizes, placement by justification, vertical text, the fonts.
#include "platform/gfx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

using namespace gfx;

namespace {

// Row-major lookup with no bounds check, so callers must keep x and y inside the screen.
int at(int x, int y) { return pixels()[y * screen_width() + x]; }

struct Box {
    // The corners start inside out, so the first inked pixel sets all four values. On a blank
    // screen x1 and y1 stay -1, which the stroked text test uses to detect that nothing was drawn.
    int x0 = 10000, y0 = 10000, x1 = -1, y1 = -1;
    bool operator==(const Box&) const = default;
};

// Bounding box of the non-zero pixels of the screen.
Box ink() {
    Box b;
    for (int y = 0; y < screen_height(); ++y)
        for (int x = 0; x < screen_width(); ++x)
            if (at(x, y)) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

// Comparing boxes as text makes a failed check print its coordinates, such as "100,50..105,56".
std::string str(const Box& b) {
    return std::to_string(b.x0) + "," + std::to_string(b.y0) + ".." + std::to_string(b.x1) + "," +
           std::to_string(b.y1);
}

class GfxText : public ::testing::Test {
protected:
    // Tests rely on the text state left here: several measure or draw without setting a style
    // first.
    void SetUp() override {
        init_screen(640, 350);
        reset_state();
        clear_device();
    }
};

}  // namespace

TEST_F(GfxText, WidthAndHeight) {
    // Without a style set, a character cell is 8 by 8 pixels, so five characters take 40.
    EXPECT_EQ(text_width("KADRO"), 40);
    EXPECT_EQ(text_width(""), 0);
    EXPECT_EQ(text_height("x"), 8);
    // At size 3 a cell is 24 pixels square: "ab" is 2 * 24 = 48 wide and 24 high, even when it
    // would be drawn upwards.
    set_text_style(DefaultFont, VertDir, 3);  // direction does not change the measures
    EXPECT_EQ(text_width("ab"), 48);
    EXPECT_EQ(text_height("ab"), 24);

    set_text_style(SansSerifFont, HorizDir, 4);
    // The size 4 measures are the base for the ratios below, so no metrics of the stroked font are
    // written into the test.
    const int w4 = text_width("KADRO"), h4 = text_height("KADRO");
    EXPECT_GT(w4, 0);
    set_text_style(SansSerifFont, HorizDir, 8);
    EXPECT_EQ(text_width("KADRO"), 2 * w4);
    EXPECT_NEAR(text_height("KADRO"), 2 * h4, 1);
    set_text_style(SansSerifFont, HorizDir, UserCharSize);
    // The arguments are two fractions, width 3/1 and height 1/2. Heights get a tolerance of one
    // pixel for rounding.
    set_user_char_size(3, 1, 1, 2);  // user size scales the size-4 drawing
    EXPECT_EQ(text_width("KADRO"), 3 * w4);
    EXPECT_NEAR(text_height("KADRO"), h4 / 2, 1);
}

TEST_F(GfxText, JustificationPlacesTheBox) {
    // 'H' is drawn in columns 0-5 and rows 0-6 of its cell.
    struct Case {
        int horiz, vert;
        // The expected box is the ink, not the 8 by 8 cell. Centring moves it by 4 (100 to 96, 50
        // to 46), right or bottom by 8 (100 to 92, 50 to 42).
        Box expected;
    } cases[] = {
        {LeftText, TopText, {100, 50, 105, 56}},   {CenterText, TopText, {96, 50, 101, 56}},
        {RightText, TopText, {92, 50, 97, 56}},    {LeftText, VCenterText, {100, 46, 105, 52}},
        {LeftText, BottomText, {100, 42, 105, 48}}, {RightText, BottomText, {92, 42, 97, 48}},
    };
    for (const Case& c : cases) {
        clear_device();
        set_text_justify(c.horiz, c.vert);
        out_text_xy(100, 50, "H");
        EXPECT_EQ(str(ink()), str(c.expected)) << "justify " << c.horiz << "/" << c.vert;
    }
}

TEST_F(GfxText, VerticalTextIsHorizontalTextTurnedAnticlockwise) {
    // Three characters, one of them above 0x7F, give a flat drawing 24 pixels wide and 8 high.
    const char* text = "Ab\x94";
    set_text_style(DefaultFont, HorizDir, 1);
    out_text_xy(0, 0, text);
    // The horizontal drawing is kept as the reference, because the screen is cleared before each
    // vertical case.
    std::vector<std::uint8_t> flat(24 * 8);
    for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 24; ++u) flat[v * 24 + u] = static_cast<std::uint8_t>(at(u, v));
    // Left/top: the turned box's top-left corner at (x, y); centre/bottom move it by half
    // or all of its size on the screen axes.
    struct Case {
        // The turned box is 8 wide and 24 high. Horizontal centring therefore moves it by 4 (200
        // to 196) and vertical centring by 12 (100 to 88), while right/bottom moves it by 8 and
        // 24, to 192 and 76.
        int horiz, vert, left, top;
    } cases[] = {{LeftText, TopText, 200, 100}, {CenterText, TopText, 196, 100},
                 {RightText, BottomText, 192, 76}, {LeftText, VCenterText, 200, 88}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.horiz) + "/" + std::to_string(c.vert));
        clear_device();
        set_text_style(DefaultFont, VertDir, 1);
        set_text_justify(c.horiz, c.vert);
        out_text_xy(200, 100, text);
        int mismatches = 0;
        // Flat row v becomes screen column left + v, and flat column u becomes row top + 23 - u.
        // The start of the text, u = 0, thus lands on the bottom row and the text reads upwards.
        for (int v = 0; v < 8; ++v)
            for (int u = 0; u < 24; ++u)
                mismatches += at(c.left + v, c.top + 23 - u) != flat[v * 24 + u];
        EXPECT_EQ(mismatches, 0);
        // The comparison above looks only inside the turned box; this check catches ink outside
        // it.
        const Box b = ink();
        EXPECT_TRUE(b.x0 >= c.left && b.x1 < c.left + 8 && b.y0 >= c.top && b.y1 < c.top + 24)
            << str(b);
    }
}

TEST_F(GfxText, LargerSizesScaleEveryFontPixel) {
    // The hex escape ends before 'g', which is no hex digit, so this is two characters and 16
    // columns.
    out_text_xy(0, 0, "\x8Eg");
    std::vector<int> one(16 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) one[y * 16 + x] = at(x, y);
    clear_device();
    set_text_style(DefaultFont, HorizDir, 3);
    out_text_xy(0, 0, "\x8Eg");
    // Each size 1 pixel must become a 3 by 3 block, so dividing by 3 leads back to its source: x =
    // 47 comes from column 15.
    int mismatches = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 48; ++x) mismatches += at(x, y) != one[(y / 3) * 16 + x / 3];
    EXPECT_EQ(mismatches, 0);
}

TEST_F(GfxText, OnlyLeftJustifiedHorizontalTextMovesThePosition) {
    struct Case {
        // Three characters of 8 pixels advance x from 10 to 34 in the first case; the others must
        // leave it at 10.
        int direction, horiz, expected_x;
    } cases[] = {{HorizDir, LeftText, 10 + 24}, {HorizDir, CenterText, 10}, {HorizDir, RightText, 10},
                 {VertDir, LeftText, 10}};
    for (const Case& c : cases) {
        set_text_style(DefaultFont, c.direction, 1);
        set_text_justify(c.horiz, TopText);
        move_to(10, 20);
        out_text("abc");
        EXPECT_EQ(get_x(), c.expected_x) << c.direction << "/" << c.horiz;
        EXPECT_EQ(get_y(), 20);
    }
    set_text_style(DefaultFont, HorizDir, 1);
    set_text_justify(LeftText, TopText);
    move_to(10, 20);
    // The style is again the one that moves the position for out_text, so an unchanged x shows
    // that out_text_xy leaves the position alone.
    out_text_xy(300, 300, "abc");
    EXPECT_EQ(get_x(), 10);
}

TEST_F(GfxText, BitmapFontDrawsEveryCharacterTheProgramShows) {
    // The blank, 0x20, is left out because every character here must produce some ink.
    std::string chars;
    for (int c = 0x21; c <= 0x7E; ++c) chars += static_cast<char>(c);
    for (int c = 0x80; c <= 0x9A; ++c) chars += static_cast<char>(c);
    chars += "\x10\x11\x1E\x1F";
    // Holds the 64 pixels of each character drawn so far; a failed insert means that two codes
    // have the same picture.
    std::set<std::vector<int>> seen;
    for (char ch : chars) {
        // Where char is signed, codes from 0x80 up would otherwise become negative and print
        // wrongly in the messages.
        const int code = static_cast<unsigned char>(ch);
        clear_device();
        const char s[2] = {ch, 0};
        out_text_xy(0, 0, s);
        std::vector<int> cell;
        int n = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                cell.push_back(at(x, y));
                n += at(x, y) != 0;
            }
        EXPECT_GT(n, 0) << "no drawing for 0x" << std::hex << code;
        EXPECT_TRUE(seen.insert(cell).second) << "0x" << std::hex << code << " looks like another";
        // Column 7 stays blank so that neighbouring characters never touch (the underscore
        // runs through, as a rule should).
        if (ch != '_') {
            for (int y = 0; y < 8; ++y) EXPECT_EQ(at(7, y), 0) << "0x" << std::hex << code;
        }
    }
}

TEST_F(GfxText, StrokedTextStaysInsideItsBox) {
    const char* texts[] = {"KADRO", "v 3.14", "gjpqy()", "\x8E\x99\x8F \x84\x94\x86 \x82\x81"};
    for (int size : {1, 4, 10}) {
        for (const char* t : texts) {
            SCOPED_TRACE(std::string(t) + " size " + std::to_string(size));
            clear_device();
            set_text_style(SansSerifFont, HorizDir, size);
            set_text_justify(LeftText, TopText);
            out_text_xy(5, 5, t);
            const Box b = ink();
            // This must stop the test first: for a blank screen ink() gives x0 = 10000 and x1 =
            // -1, and the four checks below would all pass.
            ASSERT_GE(b.x1, 0) << "nothing drawn";
            EXPECT_GE(b.x0, 5);
            EXPECT_GE(b.y0, 5);
            // The right and bottom edges are exclusive: the last inked column may be at most 5 +
            // width - 1.
            EXPECT_LT(b.x1, 5 + text_width(t));
            EXPECT_LT(b.y1, 5 + text_height(t));
        }
    }
    // Centred on a point, as the title screen places the product name.
    clear_device();
    set_text_style(SansSerifFont, HorizDir, 10);
    set_text_justify(CenterText, TopText);
    out_text_xy(320, 40, "KADRO");
    const Box b = ink();
    // The ink need not fill its box evenly, so its middle may lie up to 4 pixels from the point.
    EXPECT_LE(std::abs((b.x0 + b.x1) / 2 - 320), 4) << str(b);
}
