// Text output in the 8x8 bitmap font and the stroked font, horizontal or vertical.
//
// Placement: the text occupies a box, text_width() long and text_height() thick. For
// horizontal text the box is placed by the justification: left/centre/right put its left
// edge at x, its middle at x or its right end just before x (the box spans x - width to
// x - 1), and top/centre/bottom likewise on y. Vertical text is the horizontal text turned
// a quarter turn anticlockwise (it reads upwards, the first character at the bottom, the
// tops of the letters facing left), and its turned box is placed by the same rule on the
// screen axes: left/top puts the box's top-left corner at (x, y), so the text hangs down
// from y and lies right of x.
#include "platform/font8x8.h"
#include "platform/font_stroke.h"
#include "platform/gfx.h"
#include "platform/gfx_state.h"

#include <algorithm>
#include <cstring>

namespace gfx {

namespace {

bool stroked() { return state.text.font != DefaultFont; }

// Scale of the stroked font, grid units to pixels, as a ratio per axis. Size 4 (and the
// user size 1:1) shows the grid doubled.
struct Scale {
    int num_x, den_x, num_y, den_y;
};

Scale stroke_scale() {
    const TextSettings& t = state.text;
    if (t.size == UserCharSize) return Scale{2 * t.mult_x, t.div_x, 2 * t.mult_y, t.div_y};
    return Scale{t.size, 2, t.size, 2};
}

// Rounded num * v / den, rounding halves upwards also for negative v.
int scaled(int v, int num, int den) {
    const long long n = 2LL * v * num + den, d = 2LL * den;
    long long q = n / d;
    if (n % d != 0 && (n < 0) != (d < 0)) --q;
    return static_cast<int>(q);
}

int stroke_units(const char* text) {
    int units = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        units += font_stroke::advance(*p);
    return units;
}

// Places the box of a text of the given length (along the text) and thickness; gives the
// top-left corner on the screen, absolute.
void place_box(int x, int y, int length, int thickness, int& left, int& top) {
    const bool vertical = state.text.direction == VertDir;
    const int w = vertical ? thickness : length, h = vertical ? length : thickness;
    const int hx[3] = {0, w / 2, w}, vy[3] = {h, h / 2, 0};  // indexed by the justify codes
    constexpr long long Limit = 1 << 24;  // far off screen; keeps the arithmetic in range
    left = static_cast<int>(std::clamp(static_cast<long long>(x) + state.vp.left + state.origin_x - hx[state.text.horiz], -Limit, Limit));
    top = static_cast<int>(std::clamp(static_cast<long long>(y) + state.vp.top + state.origin_y - vy[state.text.vert], -Limit, Limit));
}

struct StrokeFrame {
    int left, top, length;  // absolute box corner and its length along the text
    int pen;                // grid units along the text before the current glyph
    Scale s;
    bool vertical;
};

void stroke_segment(void* ctx, int x1, int y1, int x2, int y2) {
    const StrokeFrame& f = *static_cast<StrokeFrame*>(ctx);
    const int u1 = scaled(f.pen + x1, f.s.num_x, f.s.den_x);
    const int u2 = scaled(f.pen + x2, f.s.num_x, f.s.den_x);
    const int v1 = scaled(font_stroke::Ascent - y1, f.s.num_y, f.s.den_y);
    const int v2 = scaled(font_stroke::Ascent - y2, f.s.num_y, f.s.den_y);
    if (f.vertical) {
        const int bottom = f.top + f.length - 1;
        stroke_text_line(f.left + v1, bottom - u1, f.left + v2, bottom - u2);
    } else {
        stroke_text_line(f.left + u1, f.top + v1, f.left + u2, f.top + v2);
    }
}

void draw_text(int x, int y, const char* text) {
    const int length = text_width(text), thickness = text_height(text);
    int left, top;
    place_box(x, y, length, thickness, left, top);
    const bool vertical = state.text.direction == VertDir;
    const auto* p = reinterpret_cast<const unsigned char*>(text);

    if (stroked()) {
        StrokeFrame f{left, top, length, 0, stroke_scale(), vertical};
        for (; *p; ++p) {
            font_stroke::for_each_segment(*p, stroke_segment, &f);
            f.pen += font_stroke::advance(*p);
        }
        return;
    }

    const int s = state.text.size;
    const int cell = font8x8::CellSize * s;
    const int bottom = top + length - 1;
    for (int i = 0; *p; ++p, ++i) {
        const std::uint8_t* g = font8x8::glyph(*p);
        const int cx = left + i * cell;
        if (!vertical && s == 1) {
            // Each glyph row is a pattern of eight pixels, the clear ones left as they are.
            int x0 = cx, y0 = top, x1 = cx + 7, y1 = top + 7;
            if (!clip_area(x0, y0, x1, y1)) continue;
            for (int y = y0; y <= y1; ++y) {
                const std::uint8_t b = g[y - top];
                if (!b) continue;
                const Pen pen{static_cast<std::uint8_t>(state.colour), -1,
                              static_cast<std::uint16_t>(b << 8), false};
                paint(pixel_at(x0, y), x1 - x0 + 1, 1, pen, x0 - cx);
            }
            continue;
        }
        for (int gy = 0; gy < 8; ++gy) {
            if (!g[gy]) continue;
            for (int gx = 0; gx < 8; ++gx) {
                if (!((g[gy] >> (7 - gx)) & 1)) continue;
                const int u = i * cell + gx * s, v = gy * s;
                if (vertical)
                    plot_text_pixel_block(left + v, bottom - u - (s - 1), s, s, state.colour);
                else
                    plot_text_pixel_block(left + u, top + v, s, s, state.colour);
            }
        }
    }
}

}  // namespace

void set_text_style(int font, int direction, int size) {
    if (font < DefaultFont || font > GothicFont) font = DefaultFont;
    if (size < 0) size = 1;
    if (size > 10) size = 10;
    // The user size belongs to the stroked font; the bitmap font is at least size 1.
    if (font == DefaultFont && size == UserCharSize) size = 1;
    state.text.font = font;
    state.text.direction = direction == VertDir ? VertDir : HorizDir;
    state.text.size = size;
}

void set_user_char_size(int mult_x, int div_x, int mult_y, int div_y) {
    if (mult_x <= 0 || div_x <= 0 || mult_y <= 0 || div_y <= 0) return;
    TextSettings& t = state.text;
    t.mult_x = mult_x;
    t.div_x = div_x;
    t.mult_y = mult_y;
    t.div_y = div_y;
    if (t.font != DefaultFont) t.size = UserCharSize;
}

void set_text_justify(int horiz, int vert) {
    if (horiz < LeftText || horiz > RightText || vert < BottomText || vert > TopText) return;
    state.text.horiz = horiz;
    state.text.vert = vert;
}

TextSettings text_settings() { return state.text; }

int text_width(const char* text) {
    if (!text) return 0;
    if (stroked()) {
        const Scale s = stroke_scale();
        return scaled(stroke_units(text), s.num_x, s.den_x);
    }
    return static_cast<int>(std::strlen(text)) * font8x8::CellSize * state.text.size;
}

int text_height(const char* text) {
    (void)text;  // every character of a font has the same height
    if (stroked()) {
        const Scale s = stroke_scale();
        // Strokes reach both the ascent and the descent line: both rows are inside.
        return scaled(font_stroke::Ascent + font_stroke::Descent, s.num_y, s.den_y) + 1;
    }
    return font8x8::CellSize * state.text.size;
}

void out_text(const char* text) {
    if (!text) return;
    draw_text(state.cx, state.cy, text);
    if (state.text.direction == HorizDir && state.text.horiz == LeftText)
        state.cx += text_width(text);
}

void out_text_xy(int x, int y, const char* text) {
    if (!text) return;
    draw_text(x, y, text);
}

}  // namespace gfx
