// Shapes, clipping, patterns, exclusive-or and palette of the framebuffer.
#include "platform/gfx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace gfx;

namespace {

using Picture = std::vector<std::uint8_t>;

// Copies the whole framebuffer, one byte a pixel and row after row, so that pixel (x, y) sits at y
// * screen_width() + x and the picture outlives the next drawing.
Picture snapshot() { return Picture(pixels(), pixels() + screen_width() * screen_height()); }

// Takes absolute screen coordinates whatever the viewport, unlike get_pixel(), and checks no
// bounds: on a 640-wide screen at(640, 0) would read the first pixel of row 1, so callers must
// stay on the screen.
int at(int x, int y) { return pixels()[y * screen_width() + x]; }

// Count of pixels of `colour` in an absolute inclusive rectangle.
int count(int x0, int y0, int x1, int y1, int colour) {
    int n = 0;
    // Both bounds are inclusive, so count(100, 50, 199, 149, c) looks at 100 * 100 pixels; a
    // rectangle with x1 < x0 or y1 < y0 counts as zero.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += at(x, y) == colour;
    return n;
}

// Tests leave line styles, fills and write modes behind, so each one leans on SetUp for a fresh
// start. Those that never call set_colour() expect to draw in colour 15, and the literal 640 and
// 350 in their loops hold only for the size chosen here.
class Gfx : public ::testing::Test {
protected:
    void SetUp() override {
        init_screen(640, 350);
        clear_device();
    }
};

// A figure sets the line style it needs itself but leaves colour, write mode and viewport to the
// caller, which lets the same list serve both the clipping and the exclusive-or tests.
struct Figure {
    const char* name;
    std::function<void()> draw;
    bool shares_pixels = false;  // a polyline writes its joints twice
};

// Figures of every line and rectangle kind, including degenerate ones and ones crossing
// the clip border.
std::vector<Figure> figures() {
    // The figures capture these helpers by value, because the returned functions run after
    // figures() has ended and its locals are gone.
    auto thin = [] { set_line_style(SolidLn, 0, NormWidth); };
    auto thick = [] { set_line_style(SolidLn, 0, ThickWidth); };
    auto dotted = [] { set_line_style(DottedLn, 0, NormWidth); };
    return {
        {"horizontal", [=] { thin(); line(10, 20, 200, 20); }},
        {"vertical", [=] { thin(); line(30, 5, 30, 300); }},
        {"shallow", [=] { thin(); line(5, 5, 400, 77); }},
        {"steep backwards", [=] { thin(); line(300, 340, 260, 3); }},
        {"diagonal", [=] { thin(); line(0, 0, 349, 349); }},
        {"point", [=] { thin(); line(50, 50, 50, 50); }},
        {"thick shallow", [=] { thick(); line(20, 100, 500, 180); }},
        {"thick steep", [=] { thick(); line(100, 10, 130, 300); }},
        {"thick horizontal", [=] { thick(); line(10, 200, 300, 200); }},
        {"dotted thick", [] { set_line_style(DottedLn, 0, ThickWidth); line(40, 40, 240, 90); }},
        {"off screen", [=] { thin(); line(-500, -40, 2000, 900); }},
        {"polyline", [=] { thin(); move_to(10, 10); line_to(100, 60); line_to(20, 200); line_rel(300, 0); }, true},
        {"rectangle", [=] { thin(); rectangle(40, 40, 140, 90); }},
        {"thick rectangle", [=] { thick(); rectangle(60, 60, 260, 160); }},
        {"dotted rectangle", [=] { dotted(); rectangle(61, 70, 300, 211); }},
        {"one-row rectangle", [=] { thin(); rectangle(10, 10, 90, 10); }},
        {"one-column rectangle", [=] { thin(); rectangle(10, 10, 10, 90); }},
        {"two-row rectangle", [=] { thin(); rectangle(10, 10, 90, 11); }},
        {"thick small rectangles", [=] {
             // One pixel, 3 by 2 and 5 by 5: so small that thick sides run into each other, which
             // is where a pixel could be written twice.
             thick();
             rectangle(10, 10, 10, 10);
             rectangle(30, 30, 32, 31);
             rectangle(50, 50, 54, 54);
         }},
        {"rectangle off screen", [=] { thick(); rectangle(-1, 5, 700, 400); }},
    };
}

}  // namespace

// Probes the two opposite corners and their outer neighbours, then compares the number of coloured
// pixels on the whole screen, so a stray pixel anywhere fails as well.
TEST_F(Gfx, BarsAndRectanglesIncludeTheirRightAndBottomEdges) {
    struct Case {
        const char* name;
        bool outline;
        int l, t, r, b;
    } cases[] = {
        {"bar", false, 10, 20, 30, 40},
        {"bar given backwards", false, 30, 40, 10, 20},
        {"one-pixel bar", false, 10, 20, 10, 20},
        {"rectangle", true, 10, 20, 30, 40},
        {"rectangle given backwards", true, 30, 40, 10, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_device();
        // The outline takes the drawing colour and the bar the fill colour, so both are set to 4
        // and one set of checks fits either shape.
        set_colour(4);
        set_fill_style(SolidFill, 4);
        if (c.outline) rectangle(c.l, c.t, c.r, c.b); else bar(c.l, c.t, c.r, c.b);
        // Corners may come in either order; the checks below need left <= right and top <= bottom.
        const int l = std::min(c.l, c.r), r = std::max(c.l, c.r);
        const int t = std::min(c.t, c.b), b = std::max(c.t, c.b);
        EXPECT_EQ(at(l, t), 4);
        EXPECT_EQ(at(r, b), 4);
        EXPECT_EQ(at(r + 1, b), 0);
        EXPECT_EQ(at(r, b + 1), 0);
        EXPECT_EQ(at(l - 1, t), 0);
        EXPECT_EQ(at(l, t - 1), 0);
        const int w = r - l + 1, h = b - t + 1;
        // An outline counts its four corners twice, hence the - 4: for 21 by 21 that is 42 + 42 -
        // 4 = 80, against 441 for the bar. When a side is two pixels or less there is no interior,
        // and the outline covers w * h.
        const int expected = c.outline && w > 2 && h > 2 ? 2 * w + 2 * h - 4 : w * h;
        EXPECT_EQ(count(0, 0, 639, 349, 4), expected);
    }
}

// Looks only for pixels that escape the viewport. A figure that draws nothing would pass too; what
// must appear inside is the business of the next test.
TEST_F(Gfx, ClippingViewportKeepsEveryPrimitiveInside) {
    std::vector<Figure> all = figures();
    all.push_back({"bar", [] { set_fill_style(HatchFill, 7); bar(-20, -20, 700, 700); }});
    all.push_back({"text", [] { out_text_xy(-12, -3, "Clipped text at the border"); }});
    all.push_back({"pixel", [] { put_pixel(-1, 0, 7); put_pixel(0, 0, 7); }});
    all.push_back({"garbage coordinates", [] {
                       // With these ends hi - lo does not fit in an int, so drawing has to survive
                       // lengths and offsets beyond the int range.
                       const int lo = INT_MIN, hi = INT_MAX;
                       line(lo, lo, hi, hi);
                       set_line_style(DottedLn, 0, ThickWidth);
                       line(hi, 3, lo, 7);
                       rectangle(lo, lo, hi, hi);
                       bar(lo, 0, hi, 5);
                       put_pixel(hi, lo, 7);
                       // Bottom justification puts the text above the given point, and above
                       // INT_MIN there is no int left. The default justification is put back
                       // afterwards, since the figures do not set it themselves.
                       set_text_justify(RightText, BottomText);
                       out_text_xy(hi, lo, "x");
                       set_text_justify(LeftText, TopText);
                   }});
    for (const Figure& f : all) {
        SCOPED_TRACE(f.name);
        clear_device();
        set_viewport(100, 50, 199, 149, true);
        set_colour(7);
        f.draw();
        set_viewport(0, 0, 639, 349, true);
        // If the whole screen holds no more pixels of colour 7 than the viewport does, none lie
        // outside it.
        const int inside = count(100, 50, 199, 149, 7);
        EXPECT_EQ(count(0, 0, 639, 349, 7), inside) << "pixels outside the viewport";
    }
}

// Clipping only takes pixels away: a figure drawn in a clipping viewport is, pixel for
// pixel, the same figure drawn without clipping and cut to the viewport afterwards. Lines
// of every slope and pattern, from a fixed pseudo-random walk, cross each edge.
TEST_F(Gfx, ClippedFigureIsTheUnclippedOneCutToTheViewport) {
    std::uint32_t seed = 12345;
    // Returns a number from lo to hi, both included: next(-3, 3) has a span of 7, so remainders 0
    // .. 6 give -3 .. 3. The seed is unsigned so that it wraps cleanly, and its low 8 bits are
    // dropped because they repeat soonest in such a generator. Each call advances the shared seed,
    // so adding or removing one changes the cases that follow.
    auto next = [&seed](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
    };
    const int l = 200, t = 100, r = 299, b = 179;  // the viewport, absolute
    // Draws the figure twice over the same hatched ground, first unclipped and then clipped with
    // the same origin, and returns the number of pixels that break the rule.
    auto draw_both = [&](const std::function<void()>& draw) {
        clear_device();
        // The previous run of draw() may have left exclusive-or on, and the ground has to be laid
        // in copy mode.
        set_write_mode(CopyPut);
        set_fill_style(XHatchFill, 6);  // a background for exclusive-or to act on
        bar(0, 0, 639, 349);
        set_viewport(l, t, r, b, false);
        draw();
        const Picture unclipped = snapshot();
        // The ground is given in screen coordinates, so the origin has to return to the corner
        // before the bar is drawn again.
        set_viewport(0, 0, 639, 349, true);
        set_write_mode(CopyPut);
        set_fill_style(XHatchFill, 6);
        // No clearing is needed first: a pattern fill writes the background colour between its
        // bits, so this bar wipes out the unclipped drawing completely.
        bar(0, 0, 639, 349);
        const Picture ground = snapshot();
        set_viewport(l, t, r, b, true);
        draw();
        const Picture clipped = snapshot();
        set_viewport(0, 0, 639, 349, true);
        int wrong = 0;
        for (int y = 0; y < 350; ++y)
            for (int x = 0; x < 640; ++x) {
                const bool inside = x >= l && x <= r && y >= t && y <= b;
                // Outside the viewport the ground must be untouched, which catches a pixel written
                // there in any colour, not just in the figure's own.
                const int want = inside ? unclipped[y * 640 + x] : ground[y * 640 + x];
                wrong += clipped[y * 640 + x] != want;
            }
        return wrong;
    };
    const std::uint16_t patterns[] = {0xFFFF, 0xCCCC, 0xF8F8, 0x8001};
    for (int i = 0; i < 400; ++i) {
        // End points near the viewport, some inside, some far out; every slope.
        int x1 = next(-60, 160), x2 = next(-60, 160);
        const int y1 = next(-50, 130), y2 = next(-50, 130);
        // Relative to the viewport its side edges are columns 0 and 99. A start within 3 of an
        // edge and a drift of at most 4 keep the line close enough to cross it.
        if (i % 3 == 1) {  // steep lines, written as columns of runs, across a side edge
            x1 = (i % 2 ? 0 : 99) + next(-3, 3);
            x2 = x1 + next(-4, 4);
        }
        // The choices cycle with periods 4, 5, 7 and, for steepness and fill, 3. These share no
        // factor, so any two of them meet in every combination within the 400 cases.
        const std::uint16_t pattern = patterns[i % 4];
        const int thickness = i % 5 == 4 ? ThickWidth : NormWidth;
        const int mode = i % 7 == 6 ? XorPut : CopyPut;
        SCOPED_TRACE(std::to_string(x1) + "," + std::to_string(y1) + " " + std::to_string(x2) +
                     "," + std::to_string(y2) + " pattern " + std::to_string(pattern) +
                     " thickness " + std::to_string(thickness) + " mode " + std::to_string(mode));
        EXPECT_EQ(draw_both([&] {
                      // The settings are made inside the callback because it runs twice, and
                      // laying the ground in between changes the write mode and the fill.
                      set_colour(11);
                      set_line_style(UserBitLn, pattern, thickness);
                      set_write_mode(mode);
                      line(x1, y1, x2, y2);
                      rectangle(x1, y1, x2, y2);
                      set_fill_style(i % 3 ? SolidFill : SlashFill, 12);
                      bar(x2, y2, x2 + i % 9, y2 + i % 4);
                      put_pixel(x1, y2, 13);
                      out_text_xy(x2, y1, "Ag");
                  }),
                  0);
    }
}

// A line under boxes is the plain line less some of the pixels the boxes cover, and never
// less any other: against line() itself, over lines of every slope and columns of boxes of
// every spacing, some present and some not, in clipping and non-clipping viewports.
TEST_F(Gfx, LineUnderBoxesLeavesOutOnlyPixelsTheBoxesCover) {
    std::uint32_t seed = 2027;
    auto next = [&seed](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
    };
    long long covered_plain = 0, covered_under = 0;
    for (int i = 0; i < 3000; ++i) {
        // The viewport is 501 by 261; at the largest offsets it ends at column 620 and row 340,
        // still on the screen.
        const int vl = next(0, 120), vt = next(0, 80);
        const bool clip = i % 4 != 3;
        Boxes b{};
        b.pitch = next(1, 30);
        // Height never exceeds pitch, so rows of boxes do not overlap. In every ninth case the two
        // are equal and the boxes touch without a gap.
        b.height = i % 9 == 8 ? b.pitch : next(1, b.pitch);
        // At most 64 rows, because present holds one bit per row in a 64-bit word.
        b.count = next(1, 64);
        b.y0 = next(-80, 200);
        b.columns = next(0, MaxBoxColumns);
        // Columns run from left to right and never overlap: each starts at least one pixel past
        // the x1 of the one before.
        for (int j = 0, x = next(-60, 60); j < b.columns; ++j) {
            b.column[j].x0 = x;
            b.column[j].x1 = x + next(0, 80);
            x = b.column[j].x1 + 1 + next(0, 40);
            // Draws of 24, 24 and 20 bits, shifted by 40, 20 and 0, reach all 64 bits; the first
            // two overlap in bits 40 .. 43, where exclusive-or mixes them.
            const std::uint64_t bits = std::uint64_t(next(0, 0xFFFFFF)) << 40 ^
                                       std::uint64_t(next(0, 0xFFFFFF)) << 20 ^ std::uint64_t(next(0, 0xFFFFF));
            b.column[j].present = i % 5 == 0 ? ~std::uint64_t{0} : bits;
        }
        // The range deliberately runs past both ends of the columns, and last may be first - 1, an
        // empty range in which no box counts.
        const int first = next(-1, b.columns), last = next(first - 1, b.columns + 1);
        const int x1 = next(-50, 650), y1 = next(-50, 380);
        int x2 = next(-50, 650), y2 = next(-50, 380);
        if (i % 6 == 1) x2 = x1 + next(-60, 60);  // steep
        if (i % 6 == 2) y2 = y1 + next(-60, 60);  // shallow
        const int style = i % 23 == 22 ? DottedLn : SolidLn;
        const int thickness = i % 29 == 28 ? ThickWidth : NormWidth;
        const int mode = i % 31 == 30 ? XorPut : CopyPut;
        SCOPED_TRACE("case " + std::to_string(i) + ": " + std::to_string(x1) + "," + std::to_string(y1) +
                     " " + std::to_string(x2) + "," + std::to_string(y2));
        // Sets every option and clears the screen on each call, so that the two pictures can
        // differ only by the choice between line() and line_under().
        auto draw = [&](bool under) {
            set_viewport(0, 0, 639, 349, true);
            clear_device();
            set_viewport(vl, vt, vl + 500, vt + 260, clip);
            set_colour(11);
            set_line_style(style, 0, thickness);
            set_write_mode(mode);
            if (under) line_under(x1, y1, x2, y2, b, first, last); else line(x1, y1, x2, y2);
            set_write_mode(CopyPut);
            set_line_style(SolidLn, 0, NormWidth);
            return snapshot();
        };
        const Picture plain = draw(false), under = draw(true);
        // The reference for what a box hides. Boxes are relative to the viewport, hence the - vt
        // and - vl. With pitch 12 and height 11, d = 10 is the last row of box 0, d = 11 the gap
        // and d = 12 the first row of box 1.
        const auto covered = [&](int x, int y) {  // absolute
            const int d = y - vt - b.y0;
            // The test for d < 0 has to come first: division rounds toward zero, so d = -1 would
            // otherwise count as box 0.
            if (d < 0 || d / b.pitch >= b.count || d % b.pitch >= b.height) return false;
            // Clamped here because first and last may lie outside the columns. As columns do not
            // overlap, the first one that contains x settles the answer.
            for (int j = std::max(first, 0); j <= std::min(last, b.columns - 1); ++j)
                if (x - vl >= b.column[j].x0 && x - vl <= b.column[j].x1)
                    return (b.column[j].present >> (d / b.pitch) & 1) != 0;
            return false;
        };
        // Leaving pixels out is allowed for solid, thin lines in copy mode only; with any other
        // setting the two pictures have to be identical.
        const bool may_skip = style == SolidLn && thickness == NormWidth && mode == CopyPut;
        int wrong = 0;
        for (int y = 0; y < 350; ++y)
            for (int x = 0; x < 640; ++x) {
                const int p = plain[y * 640 + x], u = under[y * 640 + x];
                // Pixels black in both pictures say nothing. Equal coloured ones go on, as they
                // still count in the totals.
                if (p == u && !p) continue;
                const bool hidden = covered(x, y);
                covered_plain += hidden && p;
                covered_under += hidden && u;
                // The one permitted difference is a pixel left black under a present box. Anything
                // else, such as an extra pixel or a missing uncovered one, is wrong.
                wrong += u != p && !(u == 0 && may_skip && hidden);
            }
        // Stops at the first bad case, so a single fault does not report thousands.
        ASSERT_EQ(wrong, 0);
    }
    // It does leave out what is covered.
    EXPECT_LT(covered_under, covered_plain * 9 / 10);
}

// A steep line down a column of boxes one pixel apart writes one pixel a gap.
TEST_F(Gfx, SteepLineUnderAColumnOfBoxesWritesOnlyTheGaps) {
    Boxes b{};
    b.pitch = 12;
    b.height = 11;
    b.count = 20;
    b.y0 = 0;
    b.columns = 1;
    b.column[0] = {100, 172, ~std::uint64_t{0}};
    line_under(120, 0, 150, 239, b, 0, 0);
    EXPECT_EQ(count(0, 0, 639, 349, 15), 20);
    for (int y = 11; y < 240; y += 12) EXPECT_EQ(count(0, y, 639, y, 15), 1) << y;
}

// Lines that leave a one-pixel column of boxes where a box ends, and one far from an origin
// beyond the coordinate limit: the step past the column is drawn though the box rows go
// on, and boxes stand where their own coordinates put them, not where the limit would.
TEST_F(Gfx, LineUnderBoxesEndsWhereTheBoxesEnd) {
    struct Case {
        int x1, y1, x2, y2, column_x;
    } cases[] = {
        {100, 0, 101, 100, 100},  // leaves to the right after step 49
        {101, 100, 100, 0, 100},  // the same, drawn upwards
        {101, 0, 100, 100, 101},  // leaves to the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " " + std::to_string(c.x2) + "," +
                     std::to_string(c.y2));
        Boxes b{};
        b.y0 = 1;  // box 4 covers rows 41 .. 50
        b.pitch = 10;
        b.height = 10;
        b.count = 5;
        b.columns = 1;
        b.column[0] = {c.column_x, c.column_x, ~std::uint64_t{0}};
        clear_device();
        line_under(c.x1, c.y1, c.x2, c.y2, b, 0, 0);
        // The pixel just beside the column, in the row where the line steps over.
        EXPECT_EQ(at(c.column_x == 100 ? 101 : 100, 50), 15);
        // Boxes 0 .. 3 touch and cover rows 1 .. 40 without a gap, so nothing may show there. Row
        // 0 lies above the first box and is left out of the count.
        EXPECT_EQ(count(0, 1, 639, 40, 15), 0);
    }

    clear_device();
    const int far = 1 << 25;
    Boxes b{};
    b.pitch = 12;
    b.height = 11;
    b.count = 20;
    b.columns = 1;
    // With the origin at 1 << 25 this column lands at 100 + (1 << 24), far to the right, while the
    // line lands at x = 120 .. 150. No box covers it, so all of its 240 rows must be drawn.
    b.column[0] = {100 - (1 << 24), 172 - (1 << 24), ~std::uint64_t{0}};  // far off the screen
    OriginGuard origin(far, 0);
    line_under(120 - far, 0, 150 - far, 239, b, 0, 0);
    EXPECT_EQ(count(0, 0, 639, 349, 15), 240);
}

TEST_F(Gfx, ViewportWithoutClippingDrawsOutsideButStaysOnScreen) {
    // The origin is (100, 50), so the bar below lands on 90 .. 99 by 40 .. 49.
    set_viewport(100, 50, 199, 149, false);
    set_fill_style(SolidFill, 3);
    bar(-10, -10, -1, -1);  // wholly left of and above the viewport
    EXPECT_EQ(count(90, 40, 99, 49, 3), 100);
    set_colour(5);
    line(-200, 0, 1000, 0);  // cut at both screen edges
    EXPECT_EQ(at(0, 50), 5);
    EXPECT_EQ(at(639, 50), 5);
    // The sides fall at columns -50 and 1000 and rows -20 and 550. The count therefore stays at
    // the 640 pixels of the line drawn before.
    rectangle(-150, -70, 900, 500);  // every side off screen: nothing drawn, nothing broken
    EXPECT_EQ(count(0, 0, 639, 349, 5), 640);
    EXPECT_EQ(get_pixel(-10, -10), 3);  // reading is relative to the origin too
}

TEST_F(Gfx, ExclusiveOrFiguresWriteEachPixelOnceAndTwiceRestore) {
    for (const Figure& f : figures()) {
        SCOPED_TRACE(f.name);
        // Drawn once on black, exclusive-or must give exactly the copy-mode picture: a
        // pixel written twice would come out black.
        clear_device();
        set_colour(9);
        set_write_mode(CopyPut);
        f.draw();
        const Picture copied = snapshot();
        clear_device();
        set_write_mode(XorPut);
        f.draw();
        // Figures with shared joints skip this comparison only; the restoring test below still
        // holds for them, since two drawings write a joint an even number of times.
        if (!f.shares_pixels) {
            EXPECT_TRUE(snapshot() == copied) << "exclusive-or differs from copy";
        }

        // Over a busy background, twice restores it exactly.
        set_write_mode(CopyPut);
        set_fill_style(XHatchFill, 6);
        bar(0, 0, 639, 349);
        set_fill_style(InterleaveFill, 13);
        bar(200, 0, 400, 349);
        const Picture before = snapshot();
        set_write_mode(XorPut);
        f.draw();
        // Makes sure the figure changed something; one that drew nothing would pass the restoring
        // check for no reason.
        EXPECT_FALSE(snapshot() == before);
        f.draw();
        EXPECT_TRUE(snapshot() == before) << "picture not restored";
        set_write_mode(CopyPut);
    }
}

// Each segment has 11 pixels and both include (20, 10), where 15 ^ 15 gives 0, so 20 pixels
// remain. The one-pixel line writes the joint a third time and brings the count to 21.
TEST_F(Gfx, ExclusiveOrPolylineClearsItsJointUntilReplotted) {
    set_write_mode(XorPut);
    move_to(10, 10);
    line_to(20, 10);
    line_to(20, 20);
    EXPECT_EQ(at(20, 10), 0);
    line(20, 10, 20, 10);
    EXPECT_EQ(at(20, 10), 15);
    EXPECT_EQ(count(0, 0, 639, 349, 15), 21);
}

// The slope of (7, 7) to (13, 10) is exactly one half, so every odd step is a rounding tie.
// Rounding relative to the start point would break such ties differently in the two directions.
TEST_F(Gfx, LinePixelsDoNotDependOnDirectionAndIncludeBothEnds) {
    struct Ends {
        int x1, y1, x2, y2;
    } cases[] = {{0, 0, 9, 4}, {3, 17, 40, 2}, {5, 5, 6, 30}, {100, 100, 80, 97}, {7, 7, 13, 10}};
    for (const Ends& e : cases) {
        SCOPED_TRACE(std::to_string(e.x1) + "," + std::to_string(e.y1) + " " +
                     std::to_string(e.x2) + "," + std::to_string(e.y2));
        clear_device();
        line(e.x1, e.y1, e.x2, e.y2);
        const Picture forward = snapshot();
        clear_device();
        line(e.x2, e.y2, e.x1, e.y1);
        EXPECT_TRUE(snapshot() == forward);
        EXPECT_EQ(at(e.x1, e.y1), 15);
        EXPECT_EQ(at(e.x2, e.y2), 15);
        // One pixel per step along the longer axis plus the starting one: (3, 17) to (40, 2) takes
        // 37 steps and 38 pixels.
        const int steps = std::max(std::abs(e.x2 - e.x1), std::abs(e.y2 - e.y1));
        EXPECT_EQ(count(0, 0, 639, 349, 15), steps + 1);
    }
}

// Every pixel of a thin line against the line worked out step by step: from the end with
// the smaller major coordinate, step k lies k along the major axis and k * dmin / dmaj,
// rounded half up, along the minor one; its pattern bit counts from the start point along
// the major axis. Lines of every slope (the very steep ones are written as runs), patterns,
// both write modes, ends far off the screen.
TEST_F(Gfx, LinePixelsAreTheRoundedStepsOfTheLine) {
    std::uint32_t seed = 4242;
    auto next = [&seed](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
    };
    const std::uint16_t patterns[] = {0xFFFF, 0xCCCC, 0xF8F8, 0x8001, 0x1234};
    for (int i = 0; i < 1500; ++i) {
        int x1 = next(-200, 840), y1 = next(-200, 550), x2 = next(-200, 840), y2 = next(-200, 550);
        if (i % 4 == 1) x2 = x1 + next(-40, 40);  // steep, many of them steeper than 1 in 8
        if (i % 4 == 2) y2 = y1 + next(-40, 40);  // shallow
        if (i % 50 == 3) x1 = next(0, 1) ? -(1 << 23) : 1 << 23;  // one end far away
        if (i % 50 == 4) y1 = next(0, 1) ? -(1 << 23) : 1 << 23;
        const std::uint16_t pattern = patterns[i % 5];
        const int mode = i % 3 == 2 ? XorPut : CopyPut;
        SCOPED_TRACE(std::to_string(x1) + "," + std::to_string(y1) + " " + std::to_string(x2) + "," +
                     std::to_string(y2) + " pattern " + std::to_string(pattern) + " mode " + std::to_string(mode));
        set_write_mode(CopyPut);
        set_fill_style(XHatchFill, 6);  // a background for exclusive-or to act on
        bar(0, 0, 639, 349);
        // Starts as the ground; the loop below plots the expected line into it, so pixels off the
        // line are checked as well.
        Picture want = snapshot();
        set_colour(11);
        set_line_style(UserBitLn, pattern, NormWidth);
        set_write_mode(mode);
        line(x1, y1, x2, y2);

        // At exactly 45 degrees x is the major axis.
        const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
        // Taken before the ends are swapped, because the pattern counts from the caller's first
        // point while the rounding counts from the smaller end.
        const long long start = steep ? y1 : x1;
        long long a_maj = steep ? y1 : x1, a_min = steep ? x1 : y1, b_maj = steep ? y2 : x2, b_min = steep ? x2 : y2;
        if (a_maj > b_maj) {
            std::swap(a_maj, b_maj);
            std::swap(a_min, b_min);
        }
        const long long dmaj = b_maj - a_maj, dmin = std::abs(b_min - a_min), sign = b_min >= a_min ? 1 : -1;
        const long long screen_maj = steep ? 349 : 639;
        // Only the loop is cut to the screen. k still counts from the true end, so a line from far
        // away keeps its exact slope where it enters.
        for (long long m = std::max(a_maj, 0LL); m <= std::min(b_maj, screen_maj); ++m) {
            const long long k = m - a_maj;
            // Adding dmaj before dividing by 2 * dmaj rounds half up: for (0, 0) to (9, 4), step 1
            // gives 17 / 18 = 0 and step 2 gives 25 / 18 = 1. dmaj is 0 only for a single point.
            // With an end 1 << 23 away the product outgrows 32 bits, hence long long.
            const long long minor = a_min + sign * (dmaj == 0 ? 0 : (2 * k * dmin + dmaj) / (2 * dmaj));
            const long long x = steep ? minor : m, y = steep ? m : minor;
            if (x < 0 || x > 639 || y < 0 || y > 349) continue;
            // The distance from the start, modulo 16, picks the bit, and distance 0 takes the top
            // one. The absolute value serves lines whose start is the larger end.
            const long long bit = std::abs(m - start) & 15;
            // A cleared bit leaves the ground as it is; lines do not paint their gaps.
            if (!((pattern >> (15 - bit)) & 1)) continue;
            std::uint8_t& p = want[y * 640 + x];
            // The expected result stays within the 16 colours, hence the mask to four bits.
            p = mode == XorPut ? static_cast<std::uint8_t>((p ^ 11) & 0x0F) : 11;
        }
        const Picture got = snapshot();
        int wrong = 0;
        for (std::size_t j = 0; j < got.size(); ++j) wrong += got[j] != want[j];
        ASSERT_EQ(wrong, 0);
    }
    set_write_mode(CopyPut);
    set_line_style(SolidLn, 0, NormWidth);
}

TEST_F(Gfx, LinePatternPhaseStartsAtEachLinesStartPoint) {
    auto row = [](int x0, int x1, int y) {
        std::string s;
        for (int x = x0; x <= x1; ++x) s += at(x, y) ? '#' : '.';
        return s;
    };
    auto column = [](int x, int y0, int y1) {
        std::string s;
        for (int y = y0; y <= y1; ++y) s += at(x, y) ? '#' : '.';
        return s;
    };
    set_line_style(DottedLn, 0, NormWidth);
    EXPECT_EQ(line_pattern(), 0xCCCC);
    line(10, 10, 19, 10);
    EXPECT_EQ(row(10, 19, 10), "##..##..##");
    line(19, 12, 10, 12);  // drawn leftwards: the phase runs from x = 19
    EXPECT_EQ(row(10, 19, 12), "##..##..##");
    line(30, 30, 30, 38);
    EXPECT_EQ(column(30, 30, 38), "##..##..#");
    line(40, 40, 49, 45);  // a slanted line counts along x
    std::string slanted;
    // A column of the line's bounding box shows '#' if any pixel in it is set, which flattens the
    // slanted line to its pattern along x.
    for (int x = 40; x <= 49; ++x) slanted += column(x, 40, 45).find('#') != std::string::npos ? '#' : '.';
    EXPECT_EQ(slanted, "##..##..##");

    // Each line_to segment starts its own phase: pattern 0x8000 marks every start point.
    clear_device();
    // Only the first of 16 pattern positions is set. The segments have 11, 13 and 6 pixels, too
    // short for the pattern to come round, so each leaves exactly one dot.
    set_line_style(UserBitLn, 0x8000, NormWidth);
    move_to(100, 100);
    line_to(110, 100);
    line_to(110, 112);
    line_rel(-5, 0);
    EXPECT_EQ(count(0, 0, 639, 349, 15), 3);
    // Three dots of colour 15 add up to 45, so the sum proves that each of them is set.
    EXPECT_EQ(at(100, 100) + at(110, 100) + at(110, 112), 45);

    // Rectangle sides: horizontal from the left end, vertical from the top end.
    clear_device();
    // Marks the second pixel of a side, not the first: a dot on a corner would be shared by two
    // sides and not tell which one put it there. The four dots here are distinct.
    set_line_style(UserBitLn, 0x4000, NormWidth);
    rectangle(200, 200, 210, 212);
    EXPECT_EQ(count(0, 0, 639, 349, 15), 4);
    EXPECT_EQ(at(201, 200) + at(201, 212) + at(200, 201) + at(210, 201), 60);
}

TEST_F(Gfx, CurrentPositionMovesWithLineToOnly) {
    move_to(10, 20);
    line(0, 0, 50, 50);
    EXPECT_EQ(get_x(), 10);
    EXPECT_EQ(get_y(), 20);
    line_to(30, 40);
    // Relative to the end of line_to(), so the position becomes (35, 35), and move_rel() then
    // takes it to (36, 36) without drawing.
    line_rel(5, -5);
    move_rel(1, 1);
    EXPECT_EQ(get_x(), 36);
    EXPECT_EQ(get_y(), 36);
    EXPECT_EQ(at(10, 20), 15);
    EXPECT_EQ(at(35, 35), 15);
}

TEST_F(Gfx, FillPatternsAreAlignedToTheScreen) {
    // Relies on the built-in fills having consecutive values that end just before UserFill.
    for (int p = EmptyFill; p < UserFill; ++p) {
        SCOPED_TRACE(p);
        set_bk_colour(2);
        clear_device();
        set_fill_style(p, 12);
        bar(3, 5, 40, 60);
        // The seam lies 38 pixels from the left edge, not a multiple of 8, so a pattern that
        // started afresh at each bar would not match the single bar below.
        bar(41, 5, 77, 60);  // adjacent to the right
        bar(3, 61, 77, 90);  // and below
        const Picture pieces = snapshot();
        clear_device();
        bar(3, 5, 77, 90);
        EXPECT_TRUE(snapshot() == pieces);
        // Pattern bits give the fill colour, the others the background colour.
        const int fg = count(3, 5, 77, 90, 12), bg = count(3, 5, 77, 90, 2);
        EXPECT_EQ(fg + bg, 75 * 86);
        // Only the empty and solid fills have a count known beforehand; -1 marks the others, which
        // must merely show both colours.
        const int expected_fg = p == EmptyFill ? 0 : p == SolidFill ? 75 * 86 : -1;
        if (expected_fg >= 0) {
            EXPECT_EQ(fg, expected_fg);
        } else {
            EXPECT_TRUE(fg > 0 && bg > 0);
        }
    }
    const std::uint8_t checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    set_fill_pattern(checker, 1);
    EXPECT_EQ(fill_pattern(), UserFill);
    bar(0, 0, 7, 7);
    // Half of each row's eight bits are set, giving 32 of 64 pixels. The two checks that follow
    // fix the order: the top bit is the leftmost pixel.
    EXPECT_EQ(count(0, 0, 7, 7, 1), 32);
    EXPECT_EQ(at(0, 0), 1);
    EXPECT_EQ(at(1, 0), 2);
}

TEST_F(Gfx, PaletteShowsEgaColourNumbers) {
    // In an EGA colour number bits 0 .. 2 add 0xAA to blue, green and red, and bits 3 .. 5 add
    // 0x55 in the same order. So 20 = 16 + 4 is red 0xAA with green 0x55, and 57 = 56 + 1 is dark
    // grey plus 0xAA of blue.
    struct Case {
        int ega;
        std::uint32_t rgb;
    } cases[] = {{0, 0x000000},  {1, 0x0000AA},  {3, 0x00AAAA},  {4, 0xAA0000}, {7, 0xAAAAAA},
                 {20, 0xAA5500}, {56, 0x555555}, {57, 0x5555FF}, {60, 0xFF5555}, {62, 0xFFFF55},
                 {63, 0xFFFFFF}};
    for (const Case& c : cases) EXPECT_EQ(ega_to_rgb(c.ega), c.rgb) << c.ega;

    set_palette(3, 60);
    EXPECT_EQ(palette_entry(3), 60);
    EXPECT_EQ(palette_rgb(3), 0xFF5555u);
    set_monochrome(true);
    EXPECT_EQ(palette_rgb(0), 0x000000u);
    // Entry 3 was given a red above, yet monochrome shows it white: the mode overrides the
    // palette.
    EXPECT_EQ(palette_rgb(3), 0xFFFFFFu);
    EXPECT_EQ(palette_rgb(9), 0xFFFFFFu);
}

TEST_F(Gfx, ClearingUsesTheBackgroundColour) {
    set_bk_colour(1);
    set_viewport(10, 10, 19, 19, false);
    move_to(5, 5);
    clear_viewport();
    // clear_viewport() fills only the 10 by 10 viewport, even though clipping is off, and moves
    // the current position back to its origin.
    EXPECT_EQ(count(0, 0, 639, 349, 1), 100);
    EXPECT_EQ(get_x(), 0);
    clear_device();
    EXPECT_EQ(count(0, 0, 639, 349, 1), 640 * 350);
    // clear_device() also puts the viewport back to the full screen, so code that wants another
    // viewport has to set it after clearing.
    const ViewPort v = viewport();
    EXPECT_EQ(v.right, 639);
    EXPECT_EQ(v.bottom, 349);
}

// The values set before the guard differ from those set in its scope, so a setting the guard
// forgot would show up as the inner value.
TEST_F(Gfx, SettingsGuardRestoresEverySetting) {
    set_viewport(5, 6, 300, 200, false);
    set_colour(3);
    set_fill_style(HatchFill, 4);
    set_line_style(UserBitLn, 0x1234, ThickWidth);
    set_write_mode(XorPut);
    set_text_style(SansSerifFont, VertDir, 3);
    set_text_justify(RightText, BottomText);
    move_to(7, 8);
    {
        // Saves the settings when constructed and restores them at the closing brace, so it must
        // come before the first change.
        SettingsGuard guard;
        set_viewport(0, 0, 10, 10, true);
        set_colour(1);
        set_fill_style(SolidFill, 1);
        set_line_style(DottedLn, 0, NormWidth);
        set_write_mode(CopyPut);
        set_text_style(DefaultFont, HorizDir, 1);
        set_text_justify(LeftText, TopText);
        move_to(0, 0);
    }
    const ViewPort v = viewport();
    EXPECT_EQ(v.left + v.top + v.right + v.bottom, 5 + 6 + 300 + 200);
    EXPECT_FALSE(v.clip);
    EXPECT_EQ(colour(), 3);
    EXPECT_EQ(fill_pattern(), HatchFill);
    EXPECT_EQ(fill_colour(), 4);
    EXPECT_EQ(line_style(), UserBitLn);
    EXPECT_EQ(line_pattern(), 0x1234);
    EXPECT_EQ(line_thickness(), ThickWidth);
    EXPECT_EQ(write_mode(), XorPut);
    const TextSettings t = text_settings();
    EXPECT_EQ(t.font, SansSerifFont);
    EXPECT_EQ(t.direction, VertDir);
    EXPECT_EQ(t.size, 3);
    EXPECT_EQ(t.horiz, RightText);
    EXPECT_EQ(t.vert, BottomText);
    // Folds both coordinates into one number: 7 * 100 + 8 = 708.
    EXPECT_EQ(get_x() * 100 + get_y(), 708);

    // Unlike the guard, this goes back to the defaults whatever was set before.
    reset_state();
    EXPECT_EQ(viewport().right, 639);
    EXPECT_EQ(colour(), 15);
    EXPECT_EQ(fill_pattern(), SolidFill);
    EXPECT_EQ(line_pattern(), 0xFFFF);
    EXPECT_EQ(write_mode(), CopyPut);
    EXPECT_EQ(text_settings().font, DefaultFont);
    EXPECT_EQ(text_settings().vert, TopText);
}

TEST_F(Gfx, HerculesScreenIsWider) {
    // Replaces the screen made by SetUp. at() and count() ask for the width on each call and so
    // follow the new row length.
    init_screen(720, 348);
    EXPECT_EQ(max_x(), 719);
    EXPECT_EQ(max_y(), 347);
    set_fill_style(SolidFill, 1);
    // The bar reaches far past both edges; it has to fill the last column and row and stop there.
    bar(0, 0, 2000, 2000);
    EXPECT_EQ(count(0, 0, 719, 347, 1), 720 * 348);
}
