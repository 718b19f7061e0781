// Framebuffer state, palette, viewport and the shape primitives.
//
// Every primitive translates to absolute coordinates and clips once against the clip
// rectangle (the viewport when clipping is on, else the screen); the runs left inside are
// written through paint() (gfx_state.h) without further bounds checks.
#include "platform/gfx.h"
#include "platform/gfx_state.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace gfx {

GfxState state;

namespace {

constexpr int DefaultPalette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// Our own 8x8 fill bitmaps, bit 7 = leftmost pixel, indexed by absolute (x & 7, y & 7) so
// that adjacent fills of the same pattern join without a seam.
constexpr std::uint8_t FillBitmaps[UserFill][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},                                  // EmptyFill
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},          // SolidFill
    {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},          // LineFill: horizontal bands
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},          // LtSlashFill: thin /
    {0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1, 0x83},          // SlashFill: wide /
    {0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83, 0xC1},          // BkSlashFill: wide back-slash
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},          // LtBkSlashFill: thin back-slash
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},          // HatchFill: square grid
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},          // XHatchFill: diagonal grid
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},          // InterleaveFill
    {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00},          // WideDotFill
    {0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00},          // CloseDotFill
};

constexpr std::uint16_t StylePatterns[UserBitLn] = {
    0xFFFF,  // SolidLn
    0xCCCC,  // DottedLn
    0xFF18,  // CenterLn: long dash, short dash
    0xF8F8,  // DashedLn
};

// Absolute coordinate of a viewport-relative one. Coordinates are limited to a range far
// beyond any screen so that garbage (say, a NaN turned into an integer) cannot overflow
// the arithmetic of the primitives.
constexpr long long CoordLimit = 1 << 24;
inline int abs_x(int x) { return static_cast<int>(std::clamp(static_cast<long long>(x) + state.vp.left + state.origin_x, -CoordLimit, CoordLimit)); }
inline int abs_y(int y) { return static_cast<int>(std::clamp(static_cast<long long>(y) + state.vp.top + state.origin_y, -CoordLimit, CoordLimit)); }

Pen line_pen() { return Pen{static_cast<std::uint8_t>(state.colour), -1, state.pattern, state.write_mode == XorPut}; }

// Horizontal run of a line or rectangle side, absolute; the pattern counts outwards from
// x = kx, the side's start point, in both directions.
void hrun(int x0, int x1, int y, int kx, Pen pen) {
    if (x0 > x1) std::swap(x0, x1);
    int y1 = y;
    if (!clip_area(x0, y, x1, y1)) return;
    if (x0 < kx) {
        const int last = std::min(x1, kx - 1);
        paint(pixel_at(last, y), last - x0 + 1, -1, pen, kx - last);
        x0 = last + 1;
    }
    if (x0 <= x1) paint(pixel_at(x0, y), x1 - x0 + 1, 1, pen, x0 - kx);
}

void vrun(int x, int y0, int y1, int ky, Pen pen) {
    if (y0 > y1) std::swap(y0, y1);
    int x1 = x;
    if (!clip_area(x, y0, x1, y1)) return;
    const int w = state.width;
    if (y0 < ky) {
        const int last = std::min(y1, ky - 1);
        paint(pixel_at(x, last), last - y0 + 1, -w, pen, ky - last);
        y0 = last + 1;
    }
    if (y0 <= y1) paint(pixel_at(x, y0), y1 - y0 + 1, w, pen, y0 - ky);
}

// Minor-axis offset of step k on a line of dmaj major and dmin minor steps. The pixel set
// depends only on the two end points, never on the drawing direction.
// Quotient and remainder of non-negative numbers, in 32 bits when they fit (they do for
// every line on a screen; a wider division costs several times as much).
struct QuotRem {
    long long quot, rem;
};
inline QuotRem divide(long long a, long long b) {
    if ((a | b) >> 31 == 0) {
        const auto ua = static_cast<std::uint32_t>(a), ub = static_cast<std::uint32_t>(b);
        return {ua / ub, ua % ub};
    }
    return {a / b, a % b};
}

inline long long minor_offset(long long k, long long dmaj, long long dmin) {
    return dmaj == 0 ? 0 : (2 * k * dmin + dmaj) / (2 * dmaj);
}

// A sloped line in terms of its major axis (the longer one) and its minor axis, walked
// from the end with the smaller major coordinate: step k is at major maj0 + k and minor
// min0 + smin * minor_offset(k).
struct Slope {
    bool steep, reversed;
    int maj0, min0, smin;
    long long dmaj, dmin;
};

Slope slope_of(int sx, int sy, int ex, int ey) {
    Slope s;
    s.steep = std::abs(ey - sy) > std::abs(ex - sx);
    int ax = sx, ay = sy, bx = ex, by = ey;
    s.reversed = s.steep ? ay > by : ax > bx;
    if (s.reversed) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    s.maj0 = s.steep ? ay : ax;
    s.min0 = s.steep ? ax : ay;
    s.dmaj = s.steep ? by - ay : bx - ax;
    const int min_end = s.steep ? bx : by;
    s.smin = min_end >= s.min0 ? 1 : -1;
    s.dmin = std::abs(min_end - s.min0);
    return s;
}

// The steps [k0, k1] whose pixels lie inside the clip, found once so the walk tests none;
// false when no pixel does.
bool steps_inside(const Slope& s, long long& k0, long long& k1) {
    const Clip& c = state.clip;
    const int cmaj0 = s.steep ? c.y0 : c.x0, cmaj1 = s.steep ? c.y1 : c.x1;
    const int cmin0 = s.steep ? c.x0 : c.y0, cmin1 = s.steep ? c.x1 : c.y1;
    k0 = std::max(0LL, static_cast<long long>(cmaj0) - s.maj0);
    k1 = std::min(s.dmaj, static_cast<long long>(cmaj1) - s.maj0);
    if (k0 > k1) return false;
    // Offsets allowed by the minor clip range; the offset never decreases with k.
    long long lo = s.smin > 0 ? cmin0 - s.min0 : s.min0 - cmin1;
    long long hi = s.smin > 0 ? cmin1 - s.min0 : s.min0 - cmin0;
    if (lo > hi) return false;
    auto first_at_least = [&](long long v) {  // smallest k in [k0, k1 + 1] with offset >= v
        long long a = k0, b = k1 + 1;
        while (a < b) {
            long long m = (a + b) / 2;
            if (minor_offset(m, s.dmaj, s.dmin) >= v) b = m; else a = m + 1;
        }
        return a;
    };
    // Most lines lie wholly inside: no search then.
    if (lo > 0) k0 = first_at_least(lo);
    if (hi < s.dmin) k1 = std::min(k1, first_at_least(hi + 1) - 1);
    return k0 <= k1;
}

// The busy hierarchy view is mostly solid steep lines. Such a line is a column of runs,
// each q or q + 1 pixels long after the first: q pixels are written without a test, the
// one more (or not) without a branch, since which runs are longer follows no pattern a
// predictor could learn. `left` pixels from `at`, the error term at `rem`.
void steep_solid_runs(std::uint8_t* at, long long rem, long long left, long long two_dmaj, long long two_dmin,
                      int major_step, int minor_step, const Pen ink) {
    const QuotRem runs = divide(two_dmaj, two_dmin);
    const long long q = runs.quot, longer_below = runs.rem;
    long long run = divide(two_dmaj - rem + two_dmin - 1, two_dmin).quot;  // the first, from k0
    if (run >= left) return paint(at, static_cast<int>(left), major_step, ink);
    paint(at, static_cast<int>(run), major_step, ink);
    at += run * major_step + minor_step;
    left -= run;
    rem += run * two_dmin - two_dmaj;
    std::uint8_t spare;
    for (;;) {
        const bool longer = rem < longer_below;
        if (q + longer >= left) return paint(at, static_cast<int>(left), major_step, ink);
        paint(at, static_cast<int>(q), major_step, ink);
        at += q * major_step;
        paint(longer ? at : &spare, 1, 1, ink);
        at += (longer ? major_step : 0) + minor_step;
        left -= q + longer;
        rem += (q + longer) * two_dmin - two_dmaj;
    }
}

// A solid line being walked: the next pixel, and the error term kept less 2 dmaj so that
// its sign is the test.
struct Walker {
    std::uint8_t* at;
    long long r;
    long long two_dmaj, two_dmin;
    int major_step, minor_step;
    std::uint8_t ink;
};

// The next n pixels of any other solid line, eight a turn: the loop's own count and test
// are a good part of a pixel's cost.
[[gnu::always_inline]] inline void solid_steps(Walker& w, long long n) {
    std::uint8_t* at = w.at;
    long long r = w.r;
    const long long two_dmaj = w.two_dmaj, two_dmin = w.two_dmin;
    const int major_step = w.major_step, minor_step = w.minor_step;
    const std::uint8_t ink = w.ink;
    const auto step = [&]() __attribute__((always_inline)) {
        *at = ink;
        at += major_step;
        r += two_dmin;
        if (r >= 0) {
            r -= two_dmaj;
            at += minor_step;
        }
    };
    for (; n >= 8; n -= 8) {
        step();
        step();
        step();
        step();
        step();
        step();
        step();
        step();
    }
    for (; n > 0; --n) step();
    w.at = at;
    w.r = r;
}

// Past n steps unwritten; `per` is n * 2 dmin divided by 2 dmaj. No branch on the error
// term: where the skip takes its minor step follows no pattern a predictor could learn.
[[gnu::always_inline]] inline void skip_steps(std::uint8_t*& at, long long& r, long long jump, const QuotRem& per,
                                               long long two_dmaj, long long minor) {
    at += jump;
    r += per.rem;
    const long long carry = ~(r >> 63);
    r -= carry & two_dmaj;
    at += carry & minor;
}

// A steep line standing at step k, across a column of boxes whose tops are at rows
// y0 + i * pitch over its steps [ka, kb] (rows go down with the steps, step ka on row
// `row`): drawn up to each run of boxes that are there, whose rows it passes. Returns the
// step it stands at after the last box passed, the rest left to draw.
long long pass_boxes(Walker& w, long long k, long long ka, long long kb, long long row, const Boxes& b, long long y0,
                     std::uint64_t present, const QuotRem& per_box, const QuotRem& per_pitch) {
    const long long h = b.height, pitch = b.pitch, gap = pitch - h;
    // The first box top at or below row ka; a box entered part way is drawn under. (No
    // branch: which way it goes changes from line to line.)
    const QuotRem past = divide(std::max(row - y0, 0LL), pitch);
    const long long next_partial = past.rem != 0;
    long long next = past.quot + next_partial;
    long long top = std::max(ka, ka + y0 - row) + (pitch - past.rem) * next_partial;
    const long long major = w.major_step, minor = w.minor_step, two_dmaj = w.two_dmaj;
    const long long box_jump = h * major + per_box.quot * minor, pitch_jump = pitch * major + per_pitch.quot * minor;
    while (next < b.count && top + h - 1 <= kb) {
        const long long fit = (kb - top - h + 1) / pitch + 1;
        const long long run = std::min<long long>({std::countr_one(present >> next), fit, b.count - next});
        if (run == 0) {
            ++next;
            top += pitch;
            continue;
        }
        solid_steps(w, top - k);
        std::uint8_t* at = w.at;
        long long r = w.r;
        skip_steps(at, r, box_jump, per_box, two_dmaj, minor);
        if (gap == 1) {
            for (long long i = 1; i < run; ++i) {
                *at = w.ink;
                skip_steps(at, r, pitch_jump, per_pitch, two_dmaj, minor);
            }
            w.at = at;
            w.r = r;
        } else {
            w.at = at;
            w.r = r;
            for (long long i = 1; i < run; ++i) {
                solid_steps(w, gap);
                at = w.at;
                r = w.r;
                skip_steps(at, r, box_jump, per_box, two_dmaj, minor);
                w.at = at;
                w.r = r;
            }
        }
        k = top + (run - 1) * pitch + h;
        next += run;
        top += run * pitch;
    }
    return k;
}

// The walk of a line from step k0 on.
Walker walker_at(const Slope& s, long long k0, std::uint8_t ink) {
    const long long two_dmaj = 2 * s.dmaj;
    // A line seldom starts outside the clip: no division then.
    const QuotRem start = k0 == 0 ? QuotRem{0, s.dmaj} : divide(2 * k0 * s.dmin + s.dmaj, two_dmaj);
    const int minor = s.min0 + s.smin * static_cast<int>(start.quot), major = s.maj0 + static_cast<int>(k0);
    return Walker{s.steep ? pixel_at(minor, major) : pixel_at(major, minor),
                  start.rem - two_dmaj,
                  two_dmaj,
                  2 * s.dmin,
                  s.steep ? state.width : 1,
                  s.steep ? s.smin : s.smin * state.width,
                  ink};
}

// One-pixel-wide line, absolute coordinates, pattern phase starting at (sx, sy). The clip
// is met once: the range of steps whose pixels lie inside it is found first.
void stroke(int sx, int sy, int ex, int ey, Pen pen) {
    if (sy == ey) return hrun(sx, ex, sy, sx, pen);
    if (sx == ex) return vrun(sx, sy, ey, sy, pen);
    const Slope s = slope_of(sx, sy, ex, ey);
    long long k0, k1;
    if (!steps_inside(s, k0, k1)) return;
    Walker w = walker_at(s, k0, pen.ink);
    const bool solid = pen.pattern == 0xFFFF && !pen.xor_mode;
    if (solid && s.steep && s.dmin > 0 && w.two_dmaj >= 8 * w.two_dmin)
        return steep_solid_runs(w.at, w.r + w.two_dmaj, k1 - k0 + 1, w.two_dmaj, w.two_dmin, w.major_step,
                                w.minor_step, solid_pen(pen.ink));
    if (solid) return solid_steps(w, k1 - k0 + 1);
    // Pixel k takes pattern bit k, counted from the start point.
    for (long long k = k0; k <= k1; ++k) {
        paint(w.at, 1, 1, pen, static_cast<int>((s.reversed ? s.dmaj - k : k) & 15));
        w.at += w.major_step;
        w.r += w.two_dmin;
        if (w.r >= 0) {
            w.r -= w.two_dmaj;
            w.at += w.minor_step;
        }
    }
}

// stroke() of a line under boxes (absolute coordinates, the boxes' offset by ox, oy): a
// thin solid steep line leaves out the rows of a box that is there where it crosses the
// box's column. (A shallow line spends few steps in a box for the work of finding them.)
void stroke_under(int sx, int sy, int ex, int ey, Pen pen, const Boxes& b, int first, int last, long long ox,
                  long long oy) {
    const bool solid = pen.pattern == 0xFFFF && !pen.xor_mode;
    const bool regular = b.pitch > 0 && b.height > 0 && b.height <= b.pitch && b.count > 0 && b.count <= 64;
    const long long dx = std::abs(ex - sx), dy = std::abs(ey - sy);
    first = std::max(first, 0);
    last = std::min({last, b.columns - 1, MaxBoxColumns - 1});
    // A column of boxes is worth walking when the line spends a few boxes in it.
    if (!solid || !regular || first > last || dy <= dx || dx == 0 || dy < 2LL * b.pitch)
        return stroke(sx, sy, ex, ey, pen);

    const Slope s = slope_of(sx, sy, ex, ey);
    long long k0, k1;
    if (!steps_inside(s, k0, k1)) return;
    Walker w = walker_at(s, k0, pen.ink);
    const QuotRem per_box = divide(b.height * w.two_dmin, w.two_dmaj);
    // From a gap pixel to the next, where the gap is one row (as in the view): a box and one
    // step more.
    QuotRem per_pitch = per_box;
    per_pitch.rem += w.two_dmin;
    const bool carry = per_pitch.rem >= w.two_dmaj;
    per_pitch.rem -= carry ? w.two_dmaj : 0;
    per_pitch.quot += carry;
    // Steps where the minor offset reaches a value, near enough: a step or so inside the
    // column is drawn as if outside it, which changes nothing on the screen.
    const double steps_per_offset = static_cast<double>(s.dmaj) / static_cast<double>(s.dmin);
    const auto inner_steps = [&](long long lo, long long hi, long long& ka, long long& kb) {
        ka = lo <= 0 ? 0 : static_cast<long long>((static_cast<double>(lo) - 0.5) * steps_per_offset) + 1;
        kb = static_cast<long long>((static_cast<double>(hi) + 0.5) * steps_per_offset) - 1;
    };
    long long k = k0;
    // The steps go right to left on a line that leans left.
    const int dir = s.smin < 0 ? -1 : 1;
    for (int j = dir > 0 ? first : last; j >= first && j <= last; j += dir) {
        const long long x0 = b.column[j].x0 + ox, x1 = b.column[j].x1 + ox;
        long long ka, kb;
        if (s.smin > 0) inner_steps(x0 - s.min0, x1 - s.min0, ka, kb);
        else inner_steps(s.min0 - x1, s.min0 - x0, ka, kb);
        ka = std::max(ka, k);
        kb = std::min(kb, k1);
        if (kb - ka < 2LL * b.pitch) continue;
        k = pass_boxes(w, k, ka, kb, s.maj0 + ka, b, b.y0 + oy, b.column[j].present, per_box, per_pitch);
    }
    solid_steps(w, k1 - k + 1);
}

// A line of the current thickness: thick lines are three strokes side by side across the
// major axis, so no pixel is written twice.
void draw_line_abs(int x1, int y1, int x2, int y2) {
    const Pen pen = line_pen();
    if (state.thickness != ThickWidth) return stroke(x1, y1, x2, y2, pen);
    const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
    for (int d = -1; d <= 1; ++d) {
        if (steep) stroke(x1 + d, y1, x2 + d, y2, pen);
        else stroke(x1, y1 + d, x2, y2 + d, pen);
    }
}

void update_clip() {
    const ViewPort& v = state.vp;
    Clip c{0, 0, state.width - 1, state.height - 1};
    if (v.clip) {
        c.x0 = std::max(c.x0, v.left);
        c.y0 = std::max(c.y0, v.top);
        c.x1 = std::min(c.x1, v.right);
        c.y1 = std::min(c.y1, v.bottom);
    }
    state.clip = c;
}

// Fill [x0, x1] x [y0, y1] (absolute) with the fill style: the 8x8 pattern, indexed by
// absolute (x & 7, y & 7) so that neighbouring fills join without a seam, in the fill
// colour on the background colour.
void fill_area(int x0, int y0, int x1, int y1) {
    if (!clip_area(x0, y0, x1, y1)) return;
    const std::uint8_t* bits =
        state.fill == UserFill ? state.user_fill : FillBitmaps[state.fill];
    const int n = x1 - x0 + 1;
    for (int y = y0; y <= y1; ++y) {
        const std::uint8_t b = bits[y & 7];
        const Pen pen = b == 0 ? solid_pen(state.bk)
                               : Pen{static_cast<std::uint8_t>(state.fill_colour), state.bk,
                                     static_cast<std::uint16_t>(b << 8 | b), false};
        paint(pixel_at(x0, y), n, 1, pen, x0);
    }
}

}  // namespace

void GfxState::reset_drawing() {
    vp = ViewPort{0, 0, width - 1, height - 1, true};
    origin_x = origin_y = 0;
    colour = 15;
    fill = SolidFill;
    fill_colour = 15;
    std::memset(user_fill, 0xFF, sizeof user_fill);
    line_style = SolidLn;
    pattern = 0xFFFF;
    thickness = NormWidth;
    write_mode = CopyPut;
    cx = cy = 0;
    text = TextSettings{DefaultFont, HorizDir, 1, LeftText, TopText, 1, 1, 1, 1};
    update_clip();
}

void plot_text_pixel_block(int x, int y, int w, int h, int colour) {
    int x1 = x + w - 1, y1 = y + h - 1;
    if (!clip_area(x, y, x1, y1)) return;
    const Pen pen = solid_pen(colour);
    for (int r = y; r <= y1; ++r) paint(pixel_at(x, r), x1 - x + 1, 1, pen);
}

// Stroked text draws solid thin lines in copy mode whatever the line settings are.
void stroke_text_line(int x1, int y1, int x2, int y2) {
    stroke(x1, y1, x2, y2, solid_pen(state.colour));
}

// --- screen ------------------------------------------------------------------

void init_screen(int width, int height) {
    state.width = std::clamp(width, 1, MaxScreenWidth);
    state.height = std::clamp(height, 1, MaxScreenHeight);
    std::memset(state.fb, 0, sizeof state.fb);
    std::memcpy(state.palette, DefaultPalette, sizeof state.palette);
    state.bk = 0;
    state.mono = false;
    state.reset_drawing();
}

int screen_width() { return state.width; }
int screen_height() { return state.height; }
int max_x() { return state.width - 1; }
int max_y() { return state.height - 1; }
const std::uint8_t* pixels() { return state.fb; }

// --- palette -------------------------------------------------------------------

void set_palette(int index, int ega_colour) {
    if (index < 0 || index > 15) return;
    state.palette[index] = ega_colour & 63;
}
int palette_entry(int index) { return index >= 0 && index <= 15 ? state.palette[index] : 0; }
void set_bk_colour(int index) { state.bk = index & 15; }
int bk_colour() { return state.bk; }
void set_monochrome(bool on) { state.mono = on; }
bool monochrome() { return state.mono; }

std::uint32_t ega_to_rgb(int ega) {
    // Bits 0-2 are the 2/3-intensity blue, green, red; bits 3-5 add 1/3 of each.
    auto channel = [ega](int hi_bit, int lo_bit) {
        return static_cast<std::uint32_t>(((ega >> hi_bit) & 1) * 0xAA + ((ega >> lo_bit) & 1) * 0x55);
    };
    return channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

std::uint32_t palette_rgb(int index) {
    index &= 15;
    if (state.mono) return index == 0 ? 0x000000 : 0xFFFFFF;
    return ega_to_rgb(state.palette[index]);
}

// --- viewport --------------------------------------------------------------------

void set_viewport(int left, int top, int right, int bottom, bool clip) {
    if (left > right || top > bottom) return;  // refused, as an invalid viewport always was
    state.vp = ViewPort{left, top, right, bottom, clip};
    update_clip();
}

ViewPort viewport() { return state.vp; }

void clear_viewport() {
    const ViewPort v = state.vp;
    const Clip c = state.clip;
    // Clears exactly the viewport (clipped to the screen) whatever its clip flag.
    state.clip = Clip{0, 0, state.width - 1, state.height - 1};
    int x0 = v.left, y0 = v.top, x1 = v.right, y1 = v.bottom;
    if (clip_area(x0, y0, x1, y1))
        for (int y = y0; y <= y1; ++y) paint(pixel_at(x0, y), x1 - x0 + 1, 1, solid_pen(state.bk));
    state.clip = c;
    state.cx = state.cy = 0;
}

void clear_device() {
    paint(state.fb, state.width * state.height, 1, solid_pen(state.bk));
    state.vp = ViewPort{0, 0, state.width - 1, state.height - 1, true};
    update_clip();
    state.cx = state.cy = 0;
}

// --- drawing state -------------------------------------------------------------

void set_colour(int index) { state.colour = index & 15; }
int colour() { return state.colour; }

void set_fill_style(int pattern, int colour) {
    if (pattern < EmptyFill || pattern >= UserFill) pattern = SolidFill;
    state.fill = pattern;
    state.fill_colour = colour & 15;
}

void set_fill_pattern(const std::uint8_t rows[8], int colour) {
    std::memcpy(state.user_fill, rows, 8);
    state.fill = UserFill;
    state.fill_colour = colour & 15;
}

int fill_pattern() { return state.fill; }
int fill_colour() { return state.fill_colour; }

void set_line_style(int style, std::uint16_t user_pattern, int thickness) {
    if (style < SolidLn || style > UserBitLn) style = SolidLn;
    state.line_style = style;
    state.pattern = style == UserBitLn ? user_pattern : StylePatterns[style];
    state.thickness = thickness == ThickWidth ? ThickWidth : NormWidth;
}

int line_style() { return state.line_style; }
std::uint16_t line_pattern() { return state.pattern; }
int line_thickness() { return state.thickness; }

void set_write_mode(int mode) { state.write_mode = mode == XorPut ? XorPut : CopyPut; }
int write_mode() { return state.write_mode; }

// --- current position and shapes -------------------------------------------------

void move_to(int x, int y) {
    state.cx = x;
    state.cy = y;
}
void move_rel(int dx, int dy) { move_to(state.cx + dx, state.cy + dy); }
int get_x() { return state.cx; }
int get_y() { return state.cy; }

void line(int x1, int y1, int x2, int y2) { draw_line_abs(abs_x(x1), abs_y(y1), abs_x(x2), abs_y(y2)); }

void line_under(int x1, int y1, int x2, int y2, const Boxes& boxes, int first, int last) {
    if (state.thickness == ThickWidth) return line(x1, y1, x2, y2);
    // The boxes' offset as it is: a clamped one could put them over pixels they do not cover.
    stroke_under(abs_x(x1), abs_y(y1), abs_x(x2), abs_y(y2), line_pen(), boxes, first, last,
                 static_cast<long long>(state.vp.left) + state.origin_x, static_cast<long long>(state.vp.top) + state.origin_y);
}

void line_to(int x, int y) {
    line(state.cx, state.cy, x, y);
    move_to(x, y);
}

void line_rel(int dx, int dy) { line_to(state.cx + dx, state.cy + dy); }

void rectangle(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const int l = abs_x(left), t = abs_y(top), r = abs_x(right), b = abs_y(bottom);
    // The outline is a ring of width 1 or 3 centred on the edges; each of its pixels is
    // written once (exclusive-or drawing twice then restores the picture). The pattern of
    // a horizontal side runs from its left end, of a vertical side from its top end.
    const Pen pen = line_pen();
    const int h = state.thickness == ThickWidth ? 1 : 0;
    const int top_last = std::min(t + h, b + h);
    for (int y = t - h; y <= top_last; ++y) hrun(l - h, r + h, y, l, pen);
    for (int y = std::max(b - h, top_last + 1); y <= b + h; ++y) hrun(l - h, r + h, y, l, pen);
    const int y0 = t + h + 1, y1 = b - h - 1;
    if (y0 > y1) return;
    const int left_last = std::min(l + h, r + h);
    for (int x = l - h; x <= left_last; ++x) vrun(x, y0, y1, t, pen);
    for (int x = std::max(r - h, left_last + 1); x <= r + h; ++x) vrun(x, y0, y1, t, pen);
}

void bar(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    fill_area(abs_x(left), abs_y(top), abs_x(right), abs_y(bottom));
}

void put_pixel(int x, int y, int colour) {
    int x0 = abs_x(x), y0 = abs_y(y), x1 = x0, y1 = y0;
    if (clip_area(x0, y0, x1, y1)) paint(pixel_at(x0, y0), 1, 1, solid_pen(colour & 15));
}

void get_image(int x, int y, int width, int height, std::uint8_t* out) {
    if (width <= 0 || height <= 0) return;
    const int ax = abs_x(x), ay = abs_y(y);
    std::memset(out, 0, static_cast<std::size_t>(width) * height);
    const int x0 = std::max(ax, 0), x1 = std::min(ax + width - 1, state.width - 1);
    const int y0 = std::max(ay, 0), y1 = std::min(ay + height - 1, state.height - 1);
    if (x0 > x1) return;
    for (int py = y0; py <= y1; ++py)
        std::memcpy(out + (py - ay) * width + (x0 - ax), pixel_at(x0, py), x1 - x0 + 1);
}

// A copy of stored pixels, not a drawing: no pen applies.
void put_image(int x, int y, int width, int height, const std::uint8_t* in) {
    const int ax = abs_x(x), ay = abs_y(y);
    int x0 = ax, y0 = ay, x1 = ax + width - 1, y1 = ay + height - 1;
    if (!clip_area(x0, y0, x1, y1)) return;
    for (int py = y0; py <= y1; ++py) std::memcpy(pixel_at(x0, py), in + (py - ay) * width + (x0 - ax), x1 - x0 + 1);
}

int get_pixel(int x, int y) {
    x = abs_x(x);
    y = abs_y(y);
    if (x < 0 || y < 0 || x >= state.width || y >= state.height) return 0;
    return *pixel_at(x, y);
}

// --- settings --------------------------------------------------------------------

SettingsGuard::SettingsGuard()
    : vp_(state.vp), colour_(state.colour), fill_(state.fill), fill_colour_(state.fill_colour),
      line_style_(state.line_style), thickness_(state.thickness), write_mode_(state.write_mode),
      cx_(state.cx), cy_(state.cy), pattern_(state.pattern), text_(state.text) {
    std::memcpy(user_fill_, state.user_fill, sizeof user_fill_);
}

SettingsGuard::~SettingsGuard() {
    state.vp = vp_;
    update_clip();
    state.colour = colour_;
    state.fill = fill_;
    state.fill_colour = fill_colour_;
    std::memcpy(state.user_fill, user_fill_, sizeof user_fill_);
    state.line_style = line_style_;
    state.pattern = pattern_;
    state.thickness = thickness_;
    state.write_mode = write_mode_;
    state.cx = cx_;
    state.cy = cy_;
    state.text = text_;
}

OriginGuard::OriginGuard(int dx, int dy) : x_(state.origin_x), y_(state.origin_y) {
    state.origin_x += dx;
    state.origin_y += dy;
}

OriginGuard::~OriginGuard() {
    state.origin_x = x_;
    state.origin_y = y_;
}

int origin_x() { return state.origin_x; }
int origin_y() { return state.origin_y; }

void reset_state() { state.reset_drawing(); }

}  // namespace gfx
