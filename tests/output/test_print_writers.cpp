/*
 * Runs the printer and picture-file writers on small made-up pictures and compares their bytes
 * with streams put together by hand. A Pic hands out its pixels through a callback, stream() sends
 * it through print::write_stream into a string, and both sides are turned into hex where a
 * mismatch has to be readable. The run-length packers are also called on their own with chosen
 * runs of bytes. Last, a picture that counts its reads goes through the writers.
 */
#include "output/print_writers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using print::Mode;
using print::Rect;

// A made-up picture: one hex digit a pixel value, one string a row.
struct Pic {
    int width = 0, height = 0;
    std::vector<int> v;

    // Rows must be as long as the first one, which sets the width; the digits a to f give 10 to
    // 15.
    explicit Pic(std::vector<std::string> rows) {
        height = int(rows.size());
        width = height ? int(rows[0].size()) : 0;
        for (const auto& r : rows)
            for (char c : r) v.push_back(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    // Every pixel the same value.
    Pic(int w, int h, int value) : width(w), height(h), v(std::size_t(w) * h, value) {}

    void set(int x, int y, int value) { v[std::size_t(y) * width + x] = value; }
    // The picture holds a pointer to this Pic, which must live until the writer is done.
    print::Picture picture() const { return {pixel, this}; }
    Rect all() const { return {0, 0, width, height}; }
    static int pixel(const void* c, int x, int y) {
        const Pic* p = static_cast<const Pic*>(c);
        // There is no range check, so a writer that strays outside the rectangle reads the wrong
        // pixel or outside the vector.
        return p->v[std::size_t(y) * p->width + x];
    }
};

std::string stream(int type, const Pic& p, Mode m = {}) {
    std::string s;
    {
        print::Sink out(print::append_to_string, &s);
        print::write_stream(type, p.picture(), p.all(), m, out);
    }
    return s;
}

// Kept apart from the text, because a hex escape in a literal takes in any hex digits after it:
// with an E behind it, 1b would be read as 1bE.
std::string esc(const std::string& s) { return "\x1b" + s; }
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += char(c);
    return s;
}
std::string hex(const std::string& s) {
    std::string h;
    char t[4];
    for (unsigned char c : s) {
        std::snprintf(t, sizeof t, "%02x ", c);
        h += t;
    }
    return h;
}

// Row 0: ink at values 0, 2, 3, 5: bits 1011 0100 | 00 -> b4 00; row 1 all blank.
const Pic Small({"0123456789", "1111111111"});

struct Golden {
    const char* name;
    int type;
    bool whole_screen;
    std::string expected;
};

TEST(PrintWriters, GoldenStreamsOfASmallPicture) {
    const std::string rows_pcl = esc("*b2W") + bytes({0xb4, 0}) + esc("*rB") + esc("*b2W") +
                                 bytes({0, 0}) + esc("*rB");
    const std::string ps_head = "%! PS-Adobe-2.0\n% KadroG postscript kuvatiedosto\n";
    // A PostScript sample of 1 is white, so the bits are the ink turned round: ink 1011 0100 00
    // gives 0100 1011 11, padded with zeros to 4b c0, and the blank row gives ff c0.
    const std::string ps_tail = "10 2 1 [10 0 0 -2 0 2]\n{ <4bc0ffc0> } image\nshowpage\n";
    // The two picture rows become the two columns of a band, so the count is 2, low byte first.
    const std::string epson_band = "            " + esc("K") + bytes({2, 0});
    // A whole-screen case differs from its window case only in the commands ahead of the picture
    // data; the data itself stays the same.
    const Golden cases[] = {
        {"PostScript", print::PostScript, false,
         ps_head + "102 100 translate\n2 10 scale\n90 rotate\n" + ps_tail},
        {"PostScript whole screen", print::PostScript, true,
         ps_head + "100 500 translate\n 350 260 scale\n" + ps_tail},
        {"LaserJet", print::LaserJet, false,
         esc("&l1O") + esc("*p300x300Y") + esc("*t75R") + esc("*r0F") + esc("*r1A") + rows_pcl + "\f"},
        {"LaserJet whole screen", print::LaserJet, true,
         esc("&l0O") + esc("*p200x200Y") + esc("*t100R") + esc("*r0F") + esc("*r1A") + rows_pcl + "\f"},
        {"DeskJet black and white", print::DeskJetMono, false,
         esc("E") + esc("&l0O") + esc("&a200H") + esc("*t75R") + esc("*r0F") + esc("*r1A") + rows_pcl +
             esc("E")},
        {"DeskJet black and white, whole screen", print::DeskJetMono, true,
         esc("E") + esc("&l0O") + esc("&a200H") + esc("*t100R") + esc("*r0F") + esc("*r1A") + rows_pcl +
             esc("E")},
        {"Canon", print::CanonLbp8, false,
         esc("<") + esc(";") + esc("[11h") + esc("[1%r") + esc("[540;540f") + esc("[4;2;50.r") +
             bytes({0xb4, 0, 0, 0}) + esc("<")},
        {"Canon whole screen", print::CanonLbp8, true,
         esc("<") + esc(";") + esc("[11h") + esc("[540;540f") + esc("[4;2;80.r") +
             bytes({0xb4, 0, 0, 0}) + esc("<")},
        // Bands of seven columns, bottom row first; the second band has three columns.
        {"Epson", print::EpsonFx, false,
         "\n\n\n" + esc("1") + "\n\r" + epson_band + bytes({0, 0xb4}) + "\n\r" + epson_band +
             bytes({0, 0}) + "\n\r\f"},
        {"no printer", print::NoPrinter, false, ""},
        {"unknown type", 11, false, ""},
    };
    for (const Golden& c : cases) {
        Mode m;
        m.whole_screen = c.whole_screen;
        std::string got = stream(c.type, Small, m);
        EXPECT_EQ(hex(got), hex(c.expected)) << c.name;
    }
}

TEST(PrintWriters, InkFollowsTheOperation) {
    // Monochrome: only 1 is ink, whatever else a picture holds.
    Pic mono({"10011111", "00000000"});
    Mode m;
    m.monochrome = true;
    std::string got = stream(print::LaserJet, mono, m);
    EXPECT_NE(got.find(esc("*b1W") + bytes({0x9f}) + esc("*rB") + esc("*b1W") + bytes({0})),
              std::string::npos)
        << hex(got);
    for (int v = 0; v < 16; ++v)
        EXPECT_EQ(print::is_ink(v, false), v == 0 || v == 2 || v == 3 || v == 5) << v;
}

TEST(PrintWriters, RowBytesOfAHundredPixelWindow) {
    Pic p(100, 4, 0);
    std::string got = stream(print::LaserJet, p);
    const std::string head = esc("&l1O") + esc("*p300x300Y") + esc("*t75R") + esc("*r0F") + esc("*r1A");
    // 13 bytes a row, the last holding 4 pixels and four 0 bits.
    std::string row = esc("*b13W") + std::string(12, '\xff') + "\xf0" + esc("*rB");
    std::string expected_rows;
    for (int i = 0; i < 4; ++i) expected_rows += row;
    EXPECT_EQ(hex(got), hex(head + expected_rows + "\f"));
}

TEST(PrintWriters, ControlZDataBytesAreSentAs0x18ExceptInPostScript) {
    // Ink bits 0001 1010 = 0x1a in the printer streams.
    Pic z({"11100101"});
    // 0x1a is Control-Z, the end-of-file character of DOS. The 0x18 sent for it differs only in
    // bit 1, so one dot of the picture is lost.
    const int binary[] = {print::LaserJet, print::DeskJetMono, print::CanonLbp8};
    for (int type : binary) {
        std::string got = stream(type, z);
        EXPECT_EQ(got.find('\x1a'), std::string::npos) << type << ": " << hex(got);
        // The byte is replaced, not dropped: the counts sent ahead of the data must still hold.
        EXPECT_NE(got.find('\x18'), std::string::npos) << type;
    }
    // Blank bits 0001 1010: the PostScript sample byte 0x1a stays "1a".
    std::string got = stream(print::PostScript, Pic({"00011010"}));
    // The samples are written as hex digits, so the raw control byte does not get into the stream.
    EXPECT_NE(got.find("{ <1a> } image\n"), std::string::npos) << got;
    // Epson: a band byte with the ink of columns 3, 4 and 6 would be 0x1a.
    Pic e({"1110010"});
    e.set(3, 0, 0);
    e.set(4, 0, 0);
    e.set(6, 0, 0);
    got = stream(print::EpsonFx, e);
    EXPECT_NE(got.find(esc("K") + bytes({1, 0, 0x18}) + "\n\r"), std::string::npos) << hex(got);
}

// Epson: the count, the blanks before it and which rows a band holds.
TEST(PrintWriters, EpsonBandsAndTheCountRule) {
    // The count goes out as two bytes, and a low byte of 0x1a is avoided by leaving out a row: 26,
    // 282 = 256 + 26 and 538 = 512 + 26 each go down by one. The indent shrinks from 12 blanks to
    // 8 between 299 and 300 rows.
    struct Case {
        int height;
        int columns;
        int blanks;
    } cases[] = {{282, 281, 12}, {300, 300, 8}, {299, 299, 12}, {26, 25, 12}, {538, 537, 8}};
    for (const Case& c : cases) {
        Pic p(9, c.height, 1);
        // The bottom row all ink: it is the first column of each band unless left out.
        for (int x = 0; x < 9; ++x) p.set(x, c.height - 1, 0);
        std::string got = stream(print::EpsonFx, p);
        // Every band starts on a new line.
        std::string band_start = "\r" + std::string(std::size_t(c.blanks), ' ') + esc("K") +
                                 bytes({c.columns % 256, c.columns / 256});
        const std::size_t first = got.find(band_start);
        ASSERT_NE(first, std::string::npos) << c.height;
        const std::size_t second = got.find(band_start, first + 1);
        ASSERT_NE(second, std::string::npos) << c.height;
        std::size_t data = first + band_start.size();
        // band_start begins with the carriage return, so only the line feed stands between the
        // data and the next match.
        EXPECT_EQ(second - data, std::size_t(c.columns) + 1) << c.height;  // columns, "\n"
        // With a row left out it is the bottom one, and the first data byte comes from the blank
        // row above it: 0. Otherwise seven columns of ink fill bits 7 to 1, which is 0xfe.
        const bool dropped = c.columns < c.height;
        EXPECT_EQ(std::uint8_t(got[data]), dropped ? 0 : 0xfe) << c.height;
        // The right band has two columns: bits 7 and 6.
        if (!dropped) {
            EXPECT_EQ(std::uint8_t(got[second + band_start.size()]), 0xc0) << c.height;
        }
        EXPECT_EQ(got.back(), '\f');
    }
}

// --- run-length encoders -----------------------------------------------------------------

std::string pcl(const std::vector<int>& packed, bool odd_last = false) {
    std::vector<std::uint8_t> in(packed.begin(), packed.end());
    std::vector<std::uint8_t> out(print::run_buffer_size(int(in.size())));
    std::size_t n = print::pcl_runs(in.data(), int(in.size()), odd_last, out.data());
    return std::string(out.begin(), out.begin() + long(n));
}
std::string pcx(const std::vector<int>& packed, bool odd_last = false) {
    std::vector<std::uint8_t> in(packed.begin(), packed.end());
    std::vector<std::uint8_t> out(print::run_buffer_size(int(in.size())));
    std::size_t n = print::pcx_runs(in.data(), int(in.size()), odd_last, out.data());
    return std::string(out.begin(), out.begin() + long(n));
}
std::vector<int> run(int count, int value) { return std::vector<int>(std::size_t(count), value); }
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(PrintWriters, PclRunLengthPairs) {
    // A pair is the repeat count less one, then the value, so 300 splits into 256 and 44. A run of
    // 27 would need the count byte 26 = 0x1a and is sent as 26 and 1 instead. A value 0x1a goes
    // out as 0x1b and joins a real 0x1b after it, but a second raw 0x1a starts a new pair. An odd
    // last byte keeps its own pair even when it equals the one before.
    struct Case {
        const char* name;
        std::vector<int> packed;
        bool odd_last;
        std::string expected;
    } cases[] = {
        {"single", {0x12}, false, bytes({0, 0x12})},
        {"run of 26", run(26, 7), false, bytes({25, 7})},
        {"run of 27", run(27, 7), false, bytes({25, 7, 0, 7})},
        {"run of 27 then another", run(27, 7) + run(1, 9), false, bytes({25, 7, 0, 7, 0, 9})},
        {"run of 300", run(300, 0x44), false, bytes({255, 0x44, 43, 0x44})},
        {"two 0x1a", run(2, 0x1a), false, bytes({0, 0x1b, 0, 0x1b})},
        {"0x1a then 0x1b joins", {0x1a, 0x1b}, false, bytes({1, 0x1b})},
        {"odd last stays apart", {0x30, 0x30, 0x30}, true, bytes({1, 0x30, 0, 0x30})},
        {"odd last after 27", run(27, 5) + run(1, 0x50), true, bytes({25, 5, 0, 5, 0, 0x50})},
        {"empty", {}, false, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(hex(pcl(c.packed, c.odd_last)), hex(c.expected)) << c.name;
}

TEST(PrintWriters, PcxPairs) {
    // The count sits in the low six bits under 0xc0, 63 at most: 100 is 63 and 37, giving 0xff and
    // 0xe5. Low values could stand alone in a PCX file but still get a pair here, and 0x1a is left
    // as it is.
    struct Case {
        const char* name;
        std::vector<int> packed;
        bool odd_last;
        std::string expected;
    } cases[] = {
        {"low byte still a pair", {0x12}, false, bytes({0xc1, 0x12})},
        {"100 equal", run(100, 0xab), false, bytes({0xff, 0xab, 0xe5, 0xab})},
        {"two 0x1a unchanged", run(2, 0x1a), false, bytes({0xc2, 0x1a})},
        {"odd last apart", {0x20, 0x20}, true, bytes({0xc1, 0x20, 0xc1, 0x20})},
        {"changes", {1, 1, 2, 1}, false, bytes({0xc2, 1, 0xc1, 2, 0xc1, 1})},
    };
    for (const auto& c : cases) EXPECT_EQ(hex(pcx(c.packed, c.odd_last)), hex(c.expected)) << c.name;
}

// --- colour streams --------------------------------------------------------------------------

// Printed rows are screen columns read bottom up: column 0 of {"12", "34", "50"} gives
// the values 5, 3, 1 -> packed 53 10.
const Pic Tall({"12", "34", "50"});

TEST(PrintWriters, PaintJetStreams) {
    const std::string configure =
        esc("*v18W") + bytes({0, 1, 4, 1, 1, 1, 0, 0x63, 0, 0x63, 0, 0x63, 0, 0, 0, 0, 0, 0});
    // Three values fill a byte and a half, the spare half being 0; as pairs that is 00 53 00 10,
    // four bytes. Column 1 read upwards is 0, 4, 2, hence 04 20.
    const std::string rows = esc("*t3J") + esc("*b1M") + esc("*r3A") + esc("*b4W") +
                             bytes({0, 0x53, 0, 0x10}) + esc("*b4W") + bytes({0, 0x04, 0, 0x20}) +
                             esc("*rB") + esc("E");
    std::string paper_palette, transparency_palette;
    const int paper[16][3] = {{99, 99, 99}, {75, 75, 99}, {0, 0, 0},    {99, 10, 10},
                              {0, 0, 0},    {99, 10, 99}, {0, 0, 0},    {60, 90, 99},
                              {99, 99, 99}, {99, 0, 0},   {0, 0, 99},   {0, 99, 0},
                              {99, 99, 50}, {0, 0, 0},    {99, 0, 99},  {0, 99, 99}};
    const int transparency[16][3] = {{0, 0, 0},    {75, 75, 99}, {0, 0, 0},    {99, 0, 0},
                                     {0, 0, 0},    {99, 0, 99},  {0, 0, 0},    {60, 90, 99},
                                     {99, 99, 99}, {99, 0, 0},   {0, 99, 0},   {99, 99, 50},
                                     {99, 99, 99}, {99, 0, 99},  {80, 80, 99}, {99, 99, 99}};
    char t[64];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(t, sizeof t, "*v%da%db%dc%dI", paper[i][0], paper[i][1], paper[i][2], i);
        paper_palette += esc(t);
        std::snprintf(t, sizeof t, "*v%da%db%dc%dI", transparency[i][0], transparency[i][1],
                      transparency[i][2], i);
        transparency_palette += esc(t);
    }
    const std::string head = esc("E") + esc("&a480h720V");
    const std::string size = esc("*t180R") + esc("*r3s2T") + esc("*t4420h6226V") + configure;
    // Paper and transparency differ in one command after the head and in the palette; the rows
    // carry the same pixel values.
    EXPECT_EQ(hex(stream(print::PaintJetPaper, Tall)), hex(head + esc("*o1Q") + size + paper_palette + rows));
    EXPECT_EQ(hex(stream(print::PaintJetTransparency, Tall)),
              hex(head + esc("&k3W") + size + transparency_palette + rows));

    // Monochrome: one two-entry palette sequence, pixels through the mapping (only 0, 1).
    Mode m;
    m.monochrome = true;
    Pic mono({"10", "01", "11"});
    for (int type : {print::PaintJetPaper, print::PaintJetTransparency}) {
        std::string got = stream(type, mono, m);
        EXPECT_NE(got.find(configure + esc("*v255a255b255c0i0a0b0c1I") + esc("*t3J")), std::string::npos)
            << type << ": " << hex(got);
        // Entry 1 of both full palettes starts with 75, so finding none shows that neither was
        // sent as well.
        EXPECT_EQ(got.find("*v75a"), std::string::npos);
        // Column 0 read upwards is 1, 0, 1, giving 0x10 0x10, and column 1 is 1, 1, 0, giving 0x11
        // 0x00.
        EXPECT_NE(got.find(esc("*b4W") + bytes({0, 0x10, 0, 0x10}) + esc("*b4W") + bytes({0, 0x11, 0, 0})),
                  std::string::npos)
            << hex(got);
    }
}

TEST(PrintWriters, DeskJetColourStream) {
    // One column of indices 1, 12, 2 (bottom up) printed twice, on an even and an odd row.
    Pic p({"22", "cc", "11"});
    std::string got = stream(print::DeskJetColour, p);
    const std::string head = esc("E") + esc("&l0o0L") + esc("*rbC") + esc("&a480h720V") + esc("*r-3U") +
                             esc("*t300R") + esc("*r12S") + esc("*p4N") + esc("*r0Q") + esc("*r1A") +
                             esc("*b1M");
    const std::string end_row = esc("*b3m0w0w1M");
    // Patterns (cyan, magenta, yellow): 1 -> 8 8 0, 12 -> 0 0 10, 2 -> 15 15 15; on odd
    // rows 8 -> 4 and 10 -> 5.
    const std::string even = esc("*b4V") + bytes({0, 0x80, 0, 0xf0}) + esc("*b4V") + bytes({0, 0x80, 0, 0xf0}) +
                             esc("*b4W") + bytes({0, 0x0a, 0, 0xf0}) + end_row;
    const std::string odd = esc("*b4V") + bytes({0, 0x40, 0, 0xf0}) + esc("*b4V") + bytes({0, 0x40, 0, 0xf0}) +
                            esc("*b4W") + bytes({0, 0x05, 0, 0xf0}) + end_row;
    EXPECT_EQ(hex(got), hex(head + even + odd + esc("*rB") + esc("E")));

    // Monochrome: lit pixels print black on all three planes.
    Mode m;
    m.monochrome = true;
    // Read upwards the column is 0, 1: four blank dots, then four black ones, 0x0f in each plane.
    Pic mono({"1", "0"});
    got = stream(print::DeskJetColour, mono, m);
    const std::string planes = esc("*b2V") + bytes({0, 0x0f}) + esc("*b2V") + bytes({0, 0x0f}) +
                               esc("*b2W") + bytes({0, 0x0f});
    EXPECT_NE(got.find(planes + end_row), std::string::npos) << hex(got);
}

// --- PCX ---------------------------------------------------------------------------------------

int u16(const std::string& s, std::size_t at) {
    return std::uint8_t(s[at]) | std::uint8_t(s[at + 1]) << 8;
}

TEST(PrintWriters, PcxOfTheDefaultHierarchyView) {
    // 571 x 273 with the last pixel of each row index 9.
    Pic p(571, 273, 1);
    for (int y = 0; y < 273; ++y) p.set(570, y, 9);
    std::string got = stream(print::PcxColour, p);
    ASSERT_GT(got.size(), 128u);
    EXPECT_EQ(hex(got.substr(0, 4)), hex(bytes({10, 5, 1, 4})));
    EXPECT_EQ(u16(got, 4), 0);
    EXPECT_EQ(u16(got, 6), 0);
    // The header holds the last column and row, not the size: 571 - 1 and 273 - 1.
    EXPECT_EQ(u16(got, 8), 570);
    EXPECT_EQ(u16(got, 10), 272);
    EXPECT_EQ(u16(got, 12), 570);
    EXPECT_EQ(u16(got, 14), 272);
    EXPECT_EQ(hex(got.substr(16, 48)),
              hex(bytes({255, 255, 255, 173, 173, 255, 0, 0, 0,   255, 0, 0,   0, 0, 0,   255, 0, 255,
                         0,   0,   0,   128, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0,
                         255, 255, 128, 0,   0,   0,   255, 0,   255, 0,   255, 255})));
    EXPECT_EQ(got[64], 0);
    EXPECT_EQ(got[65], 1);
    // 571 pixels at two a byte are 285.5, rounded up.
    EXPECT_EQ(u16(got, 66), 286);
    EXPECT_EQ(u16(got, 68), 1);
    EXPECT_EQ(got.substr(70, 58), std::string(58, '\0'));
    // 285 bytes 0x11 -> (0xff)(0xff)(0xff)(0xff)(0xc0 + 33); then the odd half (0xc1, 0x90).
    const std::string row = bytes({0xff, 0x11, 0xff, 0x11, 0xff, 0x11, 0xff, 0x11, 0xe1, 0x11, 0xc1, 0x90});
    std::string rows;
    for (int y = 0; y < 273; ++y) rows += row;
    EXPECT_EQ(got.size(), 128 + rows.size());
    EXPECT_TRUE(got.compare(128, std::string::npos, rows) == 0);
}

TEST(PrintWriters, PcxUsesPixelValuesUnchangedAndPacksHalves) {
    Pic p({"0f3", "000"});
    std::string got = stream(print::PcxColour, p);
    EXPECT_EQ(u16(got, 66), 2);
    // Row two is 00 00, yet it makes two pairs: three pixels leave the last byte half used, and
    // such a byte is kept apart. With whole bytes, as in TwoColourPcx, the zeros join.
    EXPECT_EQ(hex(got.substr(128)), hex(bytes({0xc1, 0x0f, 0xc1, 0x30, 0xc1, 0x00, 0xc1, 0x00})));
}

TEST(PrintWriters, TwoColourPcx) {
    // Ink 1 (palette entry 1 black, entry 0 white), rows padded with white to an even
    // number of bytes.
    Pic p({"0123456789", "1111111111"});
    std::string got = stream(print::PcxMono, p);
    ASSERT_EQ(got.size(), 128u + 6u);
    EXPECT_EQ(hex(got.substr(0, 4)), hex(bytes({10, 5, 1, 1})));
    EXPECT_EQ(u16(got, 8), 9);
    EXPECT_EQ(u16(got, 10), 1);
    EXPECT_EQ(hex(got.substr(16, 6)), hex(bytes({255, 255, 255, 0, 0, 0})));
    EXPECT_EQ(got[65], 1);
    EXPECT_EQ(u16(got, 66), 2);
    // Row 0: ink 1011 0100 00 -> b4 00; row 1: 00 00.
    EXPECT_EQ(hex(got.substr(128)), hex(bytes({0xc1, 0xb4, 0xc1, 0x00, 0xc2, 0x00})));
}

TEST(PrintWriters, TextSinkWritesCrLf) {
    std::string s;
    {
        // The third argument turns each line feed into CR LF, in formatted text too. stream()
        // leaves it out, which is why the PostScript streams above have bare line feeds.
        print::Sink out(print::append_to_string, &s, true);
        out.put("a\nb\n");
        out.format("%d\n", 12);
    }
    EXPECT_EQ(s, "a\r\nb\r\n12\r\n");
    EXPECT_TRUE(print::text_stream(print::PostScript));
    EXPECT_FALSE(print::text_stream(print::PcxColour));
}

TEST(PrintWriters, EmptyRectangleWritesOnlyTheFraming) {
    // The vector is empty, so even one pixel read would go outside it; the commands around the
    // picture must still come out.
    Pic p(0, 0, 0);
    for (int type = 1; type < print::PrinterTypeCount; ++type) {
        std::string got = stream(type, p);  // no crash, no pixel read
        EXPECT_FALSE(got.empty()) << type;
    }
}

}  // namespace

namespace {

// The screen is read once per pixel: a writer that reads a pixel twice (or skips one)
// would print a picture other than the one the user saw if anything moved meanwhile.
struct CountingPic {
    Pic pic;
    // Mutable, because the callback gets the picture as a const pointer and still has to count.
    mutable std::vector<int> reads;
    explicit CountingPic(int w, int h) : pic(w, h, 0), reads(std::size_t(w) * h, 0) {}
    static int pixel(const void* c, int x, int y) {
        const CountingPic* p = static_cast<const CountingPic*>(c);
        ++p->reads[std::size_t(y) * p->pic.width + x];
        return p->pic.v[std::size_t(y) * p->pic.width + x];
    }
};

TEST(PrintWriters, EveryPixelIsReadOnce) {
    for (int type = 1; type < print::PrinterTypeCount; ++type) {
        // Neither 23 nor 11 divides by 2, 7 or 8, so the last band and the last byte of a row are
        // only partly filled, whichever way the picture is read.
        CountingPic p(23, 11);
        std::string s;
        {
            print::Sink out(print::append_to_string, &s);
            // A writer that sends a row as several planes has to keep what it read, as it may not
            // go back to the picture.
            print::write_stream(type, {CountingPic::pixel, &p}, p.pic.all(), {}, out);
        }
        for (std::size_t i = 0; i < p.reads.size(); ++i)
            ASSERT_EQ(p.reads[i], 1) << "type " << type << " pixel " << i % 23 << "," << i / 23;
    }
}

}  // namespace
