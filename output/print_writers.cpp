// The sink, the dispatch by printer type and the two-colour streams: PostScript, LaserJet,
// DeskJet in black and white, Canon LBP-8 and Epson FX.
#include "output/print_writers.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace print {

void Sink::format(const char* format, ...) {
    char text[128];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n > 0) put(text);
}

void Sink::flush() {
    if (used_ > 0 && drain_) drain_(context_, buffer_, used_);
    used_ = 0;
}

void append_to_string(void* string, const std::uint8_t* data, std::size_t size) {
    static_cast<std::string*>(string)->append(reinterpret_cast<const char*>(data), size);
}

// Colour operation: the palette indices of the roles a monochrome screen shows lit
// (0, 2, 3, 5), so frames, texts and lines come out black in both operations.
bool is_ink(int value, bool monochrome) {
    if (monochrome) return value == 1;
    return value == 0 || value == 2 || value == 3 || value == 5;
}

namespace {

constexpr std::uint8_t Esc = 0x1B;
constexpr std::uint8_t FormFeed = 0x0C;

// The printers' drivers took 0x1A for end of file; the pixel in bit 1 goes blank.
std::uint8_t no_ctrl_z(std::uint8_t b) { return b == 0x1A ? 0x18 : b; }

void esc(Sink& out, const char* text) {
    out.put(Esc);
    out.put(text);
}

int row_bytes(Rect r) { return r.width() > 0 ? (r.width() + 7) / 8 : 0; }

// One row of eight pixels a byte, the first in bit 7, the last byte completed with 0
// bits; `inverted` gives blank as 1 (PostScript samples: 0 black).
template <typename Put>
void bit_row(const Picture& p, Rect r, int y, bool monochrome, bool inverted, Put put) {
    std::uint8_t byte = 0;
    int bits = 0;
    for (int x = r.x1; x < r.x2; ++x) {
        bool on = is_ink(p.at(x, y), monochrome) != inverted;
        byte = std::uint8_t(byte | (on ? 0x80 >> bits : 0));
        if (++bits == 8) {
            put(byte);
            byte = 0;
            bits = 0;
        }
    }
    if (bits > 0) put(byte);
}

void hex_byte(Sink& out, std::uint8_t b) {
    static const char digits[] = "0123456789abcdef";
    out.put(std::uint8_t(digits[b >> 4]));
    out.put(std::uint8_t(digits[b & 15]));
}

// Rows as the LaserJet and the DeskJet take them: each its own transfer.
void pcl_bit_rows(const Picture& p, Rect r, const Mode& m, Sink& out) {
    const int d = row_bytes(r);
    for (int y = r.y1; y < r.y2; ++y) {
        out.put(Esc);
        out.format("*b%dW", d);
        bit_row(p, r, y, m.monochrome, false, [&](std::uint8_t b) { out.put(no_ctrl_z(b)); });
        esc(out, "*rB");
    }
}

}  // namespace

void write_postscript(const Picture& p, Rect r, const Mode& m, Sink& out) {
    const int w = r.width(), h = r.height();
    out.put("%! PS-Adobe-2.0\n");
    out.put("% KadroG postscript kuvatiedosto\n");
    if (m.whole_screen) {
        out.put("100 500 translate\n");
        out.put(" 350 260 scale\n");
    } else {
        // One point a pixel, turned a quarter turn so that a wide picture fits the page.
        out.format("%d %d translate\n", h + 100, 100);
        out.format("%d %d scale\n", h, w);
        out.put("90 rotate\n");
    }
    out.format("%d %d %d [%d 0 0 -%d 0 %d]\n", w, h, 1, w, h, h);
    out.put("{ <");
    for (int y = r.y1; y < r.y2; ++y)
        bit_row(p, r, y, m.monochrome, true, [&](std::uint8_t b) { hex_byte(out, b); });
    out.put("> } image\n");
    out.put("showpage\n");
}

void write_laserjet(const Picture& p, Rect r, const Mode& m, Sink& out) {
    if (m.whole_screen) {
        esc(out, "&l0O");
        esc(out, "*p200x200Y");
        esc(out, "*t100R");
    } else {
        esc(out, "&l1O");
        esc(out, "*p300x300Y");
        esc(out, "*t75R");
    }
    esc(out, "*r0F");
    esc(out, "*r1A");
    pcl_bit_rows(p, r, m, out);
    out.put(FormFeed);
}

void write_deskjet_mono(const Picture& p, Rect r, const Mode& m, Sink& out) {
    esc(out, "E");
    esc(out, "&l0O");
    esc(out, "&a200H");
    esc(out, m.whole_screen ? "*t100R" : "*t75R");
    esc(out, "*r0F");
    esc(out, "*r1A");
    pcl_bit_rows(p, r, m, out);
    esc(out, "E");
}

void write_canon(const Picture& p, Rect r, const Mode& m, Sink& out) {
    const int d = row_bytes(r);
    const long n = long(d) * (r.height() > 0 ? r.height() : 0);
    const int g = m.whole_screen ? 80 : 50;
    esc(out, "<");
    esc(out, ";");
    esc(out, "[11h");
    if (g == 50) esc(out, "[1%r");
    esc(out, "[540;540f");
    out.put(Esc);
    out.format("[%ld;%ld;%d.r", n, long(d), g);
    for (int y = r.y1; y < r.y2; ++y)
        bit_row(p, r, y, m.monochrome, false, [&](std::uint8_t b) { out.put(no_ctrl_z(b)); });
    esc(out, "<");
}

void write_epson(const Picture& p, Rect r, const Mode& m, Sink& out) {
    int n = r.height() > 0 ? r.height() : 0;
    // The low count byte must not be 0x1A: the bottom row is left out instead.
    if (n % 256 == 26) {
        --n;
        --r.y2;
    }
    out.put("\n\n\n");
    esc(out, "1");
    out.put('\n');
    out.put('\r');
    for (int x = r.x1; x < r.x2; x += 7) {
        out.put(n < 300 ? "            " : "        ");
        esc(out, "K");
        out.put(std::uint8_t(n % 256));
        out.put(std::uint8_t(n / 256));
        // Seven columns a pass, bit 7 the leftmost; the bottom row first.
        for (int y = r.y2 - 1; y >= r.y1; --y) {
            std::uint8_t b = 0;
            for (int k = 0; k < 7 && x + k < r.x2; ++k)
                if (is_ink(p.at(x + k, y), m.monochrome)) b = std::uint8_t(b | 0x80 >> k);
            out.put(no_ctrl_z(b));
        }
        out.put('\n');
        out.put('\r');
    }
    out.put(FormFeed);
}

void write_stream(int type, const Picture& p, Rect r, const Mode& m, Sink& out) {
    switch (type) {
    case PostScript: write_postscript(p, r, m, out); break;
    case LaserJet: write_laserjet(p, r, m, out); break;
    case CanonLbp8: write_canon(p, r, m, out); break;
    case EpsonFx: write_epson(p, r, m, out); break;
    case PaintJetPaper: write_paintjet(p, r, m, false, out); break;
    case PaintJetTransparency: write_paintjet(p, r, m, true, out); break;
    case DeskJetMono: write_deskjet_mono(p, r, m, out); break;
    case DeskJetColour: write_deskjet_colour(p, r, m, out); break;
    case PcxMono: write_pcx_mono(p, r, m, out); break;
    case PcxColour: write_pcx(p, r, out); break;
    default: break;
    }
}

bool text_stream(int type) { return type == PostScript; }

}  // namespace print
