// The sixteen-colour printer streams: HP PaintJet XL (paper or transparency) and the HP
// DeskJet in colour. Both get the picture turned a quarter turn clockwise: printed row r
// is screen column x1 + r, read from the bottom of the rectangle up.
#include <vector>

#include "output/print_writers.h"

namespace print {

namespace {

constexpr std::uint8_t Esc = 0x1B;

void esc(Sink& out, const char* text) {
    out.put(Esc);
    out.put(text);
}

// A monochrome screen holds only 0 and 1; the other values follow the roles' mapping.
int colour_index(int value, bool monochrome) {
    if (!monochrome) return value & 15;
    static const int map[16] = {0, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    return map[value & 15];
}

struct Rgb {
    int r, g, b;
};

const Rgb PaperPalette[16] = {
    {99, 99, 99}, {75, 75, 99}, {0, 0, 0},   {99, 10, 10}, {0, 0, 0},   {99, 10, 99},
    {0, 0, 0},    {60, 90, 99}, {99, 99, 99}, {99, 0, 0},  {0, 0, 99},  {0, 99, 0},
    {99, 99, 50}, {0, 0, 0},    {99, 0, 99},  {0, 99, 99},
};
const Rgb TransparencyPalette[16] = {
    {0, 0, 0},    {75, 75, 99}, {0, 0, 0},   {99, 0, 0},  {0, 0, 0},   {99, 0, 99},
    {0, 0, 0},    {60, 90, 99}, {99, 99, 99}, {99, 0, 0}, {0, 99, 0},  {99, 99, 50},
    {99, 99, 99}, {99, 0, 99},  {80, 80, 99}, {99, 99, 99},
};

// Four-bit dot patterns by plane (cyan, magenta, yellow) and palette index.
const std::uint8_t DotPattern[3][16] = {
    {0, 8, 15, 0, 15, 0, 15, 10, 0, 0, 15, 15, 0, 15, 0, 15},
    {0, 8, 15, 15, 15, 15, 15, 0, 0, 15, 15, 0, 0, 15, 15, 0},
    {0, 0, 15, 15, 15, 0, 15, 0, 0, 15, 0, 15, 10, 15, 0, 0},
};

// Two values a byte, the first in the high half; returns the byte count.
int pack(const std::uint8_t* values, int count, std::uint8_t* out) {
    int n = 0;
    for (int i = 0; i < count; i += 2) {
        std::uint8_t hi = values[i] & 15;
        std::uint8_t lo = i + 1 < count ? values[i + 1] & 15 : 0;
        out[n++] = std::uint8_t(hi << 4 | lo);
    }
    return n;
}

// One printed row: the encoded pairs in a transfer sequence ("*b%dW" or "*b%dV").
struct RowEncoder {
    std::vector<std::uint8_t> packed, encoded;
    explicit RowEncoder(int values)
        : packed(std::size_t(values / 2 + 1)), encoded(run_buffer_size(values / 2 + 1)) {}

    void send(const std::uint8_t* values, int count, char transfer, Sink& out) {
        int bytes = pack(values, count, packed.data());
        std::size_t n = pcl_runs(packed.data(), bytes, count % 2 == 1, encoded.data());
        out.put(Esc);
        out.format("*b%d%c", int(n), transfer);
        out.put(encoded.data(), n);
    }
};

// Palette indices of screen column x, bottom row first.
void read_column(const Picture& p, Rect r, int x, bool monochrome, std::uint8_t* line) {
    int i = 0;
    for (int y = r.y2 - 1; y >= r.y1; --y) line[i++] = std::uint8_t(colour_index(p.at(x, y), monochrome));
}

}  // namespace

std::size_t pcl_runs(const std::uint8_t* packed, int bytes, bool odd_last, std::uint8_t* out) {
    const int whole = odd_last && bytes > 0 ? bytes - 1 : bytes;
    std::size_t n = 0;  // bytes in out; the last pair is out[n - 2], out[n - 1]
    // A count of 26 would be read as end of file: split into 25 and one more pair.
    auto no_count_26 = [&] {
        if (n > 0 && out[n - 2] == 26) {
            out[n - 2] = 25;
            out[n] = 0;
            out[n + 1] = out[n - 1];
            n += 2;
        }
    };
    for (int i = 0; i < whole; ++i) {
        const std::uint8_t b = packed[i];
        // Compared with the value as written: a 0x1B pair takes a following 0x1B.
        if (n > 0 && out[n - 1] == b && out[n - 2] < 255) {
            ++out[n - 2];
            continue;
        }
        no_count_26();
        out[n] = 0;
        out[n + 1] = b == 0x1A ? 0x1B : b;
        n += 2;
    }
    no_count_26();
    if (whole < bytes) {
        out[n] = 0;
        out[n + 1] = packed[whole];
        n += 2;
    }
    return n;
}

void write_paintjet(const Picture& p, Rect r, const Mode& m, bool transparency, Sink& out) {
    const int w = r.width() > 0 ? r.width() : 0, h = r.height() > 0 ? r.height() : 0;
    esc(out, "E");
    esc(out, "&a480h720V");
    esc(out, transparency ? "&k3W" : "*o1Q");
    esc(out, "*t180R");
    out.put(Esc);
    out.format("*r%ds%dT", h, w);
    out.put(Esc);
    out.format("*t%dh%dV", 4420, 6226);
    // Configure image data: colour space 0, encoding 1, 4 bits an index, 1 bit each
    // primary, white reference 99, 99, 99 and black 0, 0, 0 (16 bits, big-endian).
    static const std::uint8_t configure[18] = {0x00, 0x01, 0x04, 0x01, 0x01, 0x01,
                                               0x00, 0x63, 0x00, 0x63, 0x00, 0x63,
                                               0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    esc(out, "*v18W");
    out.put(configure, sizeof configure);
    if (m.monochrome) {
        esc(out, "*v255a255b255c0i0a0b0c1I");
    } else {
        const Rgb* palette = transparency ? TransparencyPalette : PaperPalette;
        for (int i = 0; i < 16; ++i) {
            out.put(Esc);
            out.format("*v%da%db%dc%dI", palette[i].r, palette[i].g, palette[i].b, i);
        }
    }
    esc(out, "*t3J");
    esc(out, "*b1M");
    esc(out, "*r3A");
    std::vector<std::uint8_t> line(std::size_t(h) + 1);
    RowEncoder row(h);
    for (int x = r.x1; x < r.x2; ++x) {
        read_column(p, r, x, m.monochrome, line.data());
        row.send(line.data(), h, 'W', out);
    }
    esc(out, "*rB");
    esc(out, "E");
}

void write_deskjet_colour(const Picture& p, Rect r, const Mode& m, Sink& out) {
    const int h = r.height() > 0 ? r.height() : 0;
    esc(out, "E");
    esc(out, "&l0o0L");
    esc(out, "*rbC");
    esc(out, "&a480h720V");
    esc(out, "*r-3U");
    esc(out, "*t300R");
    out.put(Esc);
    out.format("*r%dS", 4 * h);
    esc(out, "*p4N");
    esc(out, "*r0Q");
    esc(out, "*r1A");
    esc(out, "*b1M");
    std::vector<std::uint8_t> line(std::size_t(h) + 1), dots(std::size_t(h) + 1);
    RowEncoder row(h);
    int parity = 0;
    for (int x = r.x1; x < r.x2; ++x, parity ^= 1) {
        read_column(p, r, x, m.monochrome, line.data());
        // Lit pixels of a monochrome screen print black (all planes), not light blue.
        if (m.monochrome)
            for (int i = 0; i < h; ++i) line[i] = line[i] == 1 ? 2 : 0;
        for (int plane = 0; plane < 3; ++plane) {
            for (int i = 0; i < h; ++i) {
                std::uint8_t d = DotPattern[plane][line[i]];
                // Every other row the dots move one place along it.
                if (parity == 1) d = d == 8 ? 4 : d == 10 ? 5 : d;
                dots[i] = d;
            }
            row.send(dots.data(), h, plane < 2 ? 'V' : 'W', out);
        }
        esc(out, "*b3m0w0w1M");
    }
    esc(out, "*rB");
    esc(out, "E");
}

}  // namespace print
