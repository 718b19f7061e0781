// The view's cut of a connection to its rectangle, inline: it runs for every line the view
// draws, and the tests hold it against the plain floating-point cut.
#pragma once

namespace editor::detail {

struct ClipRect {
    int x1, y1, x2, y2;
};

// Cohen-Sutherland against the view rectangle; intersections in floating point, cut
// to whole pixels.
constexpr int Left = 1, Right = 2, Above = 4, Below = 8;

inline int outcode(int x, int y, const ClipRect& r) {
    int code = 0;
    if (x < r.x1)
        code |= Left;
    else if (x > r.x2)
        code |= Right;
    if (y < r.y1)
        code |= Above;
    else if (y > r.y2)
        code |= Below;
    return code;
}

// The float cut of clip_segment in whole numbers: x1 + dx (y - y1) / dy truncated towards
// zero. The same result while coordinates stay within +-2047 and dx, dy within +-1024: the
// float product is exact, the float quotient and sum are within 2^-12 of the true value,
// and a true value that is not whole lies at least 1/|dy| >= 2^-10 from every integer.
// Within those limits the numerator fits in 32 bits, and the quotient truncates towards
// zero whatever the signs.
inline int cut(int x1, int dx, int along, int dy) { return (x1 * dy + dx * along) / dy; }

// A line cut to a rectangle (inclusive), end points moved to where it crosses the edges;
// false when nothing of it is inside. Inlined where it is called: a call of its own for
// every line costs the view's drawing a twentieth of its time.
[[gnu::always_inline]] inline bool clip_segment(int& x1, int& y1, int& x2, int& y2, const ClipRect& r) {
    int c1 = outcode(x1, y1, r), c2 = outcode(x2, y2, r);
    if (!(c1 | c2)) return true;
    if (c1 & c2) return false;
    const auto small = [](int v, int limit) { return v >= -limit && v <= limit; };
    const bool whole = small(x1, 2047) && small(y1, 2047) && small(x2, 2047) && small(y2, 2047) &&
                       small(r.x1, 2047) && small(r.y1, 2047) && small(r.x2, 2047) && small(r.y2, 2047) &&
                       small(x2 - x1, 1024) && small(y2 - y1, 1024);
    for (;;) {
        if (!(c1 | c2)) return true;
        if (c1 & c2) return false;
        const int c = c1 ? c1 : c2;
        int xi, yi;
        if (whole) {
            const int dx = x2 - x1, dy = y2 - y1;
            if (c & (Below | Above)) {
                yi = c & Below ? r.y2 : r.y1;
                xi = cut(x1, dx, yi - y1, dy);
            } else {
                xi = c & Right ? r.x2 : r.x1;
                yi = cut(y1, dy, xi - x1, dx);
            }
        } else {
            const float dx = float(x2 - x1), dy = float(y2 - y1);
            float x, y;
            if (c & Below) {
                y = float(r.y2);
                x = float(x1) + dx * (y - float(y1)) / dy;
            } else if (c & Above) {
                y = float(r.y1);
                x = float(x1) + dx * (y - float(y1)) / dy;
            } else if (c & Right) {
                x = float(r.x2);
                y = float(y1) + dy * (x - float(x1)) / dx;
            } else {
                x = float(r.x1);
                y = float(y1) + dy * (x - float(x1)) / dx;
            }
            xi = int(x);
            yi = int(y);
        }
        if (c == c1) {
            x1 = xi;
            y1 = yi;
            c1 = outcode(x1, y1, r);
        } else {
            x2 = xi;
            y2 = yi;
            c2 = outcode(x2, y2, r);
        }
    }
}

}  // namespace editor::detail
