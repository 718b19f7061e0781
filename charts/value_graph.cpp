/*
 * Draws a value function inside a frame with labelled axes and turns left presses and drags on its
 * guide lines into new point values. geometry() places the plot, figure() turns the function's
 * parameters into pixel offsets, and the two xor_ routines put those offsets on screen. The
 * offsets drawn last stay in one shared state, because drawing them again in exclusive-or is what
 * removes them. A full draw must therefore come before a partial redraw, and the stored figure
 * must not be replaced until it has been erased.
 */
#include "charts/value_graph.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/colours.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/registry.h"
#include "model/history.h"
#include "model/model.h"
#include "platform/gfx.h"
#include "ui/scroll.h"

namespace charts {
namespace {

// Distance from a handle's corner to its centre: a 7-pixel square has 3 pixels on either side of
// the middle one.
constexpr float HalfHandle = 3.0f;
constexpr float TickIntervals = 4.0f;
constexpr float CurveSegments = 20.0f;

// Only one value-function graph is ever on screen, so one stored figure serves them all.
struct ValueGraphState {
    // Kept as offsets, so erasing adds the same plot origin that drawing did; an empty figure has
    // no points or handles, and drawing it changes no pixel.
    DrawnCurve drawn;
    void reset() { drawn = DrawnCurve{}; }
};
ValueGraphState state;

// Screen rows grow downwards, so a height above the axis is subtracted from Y.
struct Geometry {
    int X, Y, PW, PH;  // plot origin (bottom left) and size
};

// Leaves six character widths on the left for value labels and two text lines below for attribute
// labels, with a 5-pixel margin. At a character width of 8, a graph 200 wide gets a plot of 200 -
// 10 - 48 = 142. The result is also copied into the widget's plot_ fields.
Geometry geometry(ValueFunctionGraph* g) {
    Geometry p;
    p.PW = g->width - 10 - 6 * ui::CharWidth;
    p.PH = g->height - 10 - 2 * ui::LineHeight;
    p.X = g->x + 6 * ui::CharWidth + 5;
    p.Y = g->y + p.PH + 5;
    g->plot_left = p.X;
    g->plot_bottom = p.Y;
    g->plot_width = p.PW;
    g->plot_height = p.PH;
    return p;
}

// For these curves the points are attribute positions sought at fixed value levels, so guides run
// across; for the others they are values at fixed attribute positions, and guides stand upright.
bool bisection(const model::Element& f) {
    return f.vf_curve == model::CurveSmoothX || f.vf_curve == model::CurveLinearX;
}
bool three_points(const model::Element& f) { return f.vf_points == model::ThreePoints; }
bool decreasing(const model::Element& f) { return f.vf_shape == model::ShapeDecreasing; }

// A block read from a damaged file may give values that are not numbers or far outside the
// plot; they are kept to a few plot heights, so that pixel positions stay integers.
float bounded(float value) {
    // Only a NaN differs from itself; it has to be caught first, since both comparisons below
    // would let it through.
    if (!(value == value)) return 0.0f;
    return value < -4.0f ? -4.0f : value > 4.0f ? 4.0f : value;
}

// x is a fraction of the attribute range, 0 at its left end and 1 at its right.
float v(const model::Element& f, float x) { return bounded(model::vf_curve_value(f, x)); }

// The curve and handles of the present points, as offsets from the plot origin.
DrawnCurve figure(const model::Element& f, const Geometry& p) {
    DrawnCurve d{};
    const float PW = float(p.PW), PH = float(p.PH);
    d.dx[0] = 0;
    // Truncating before the origin is taken off rounds upwards on screen: with Y 100 and a height
    // of 10.5, int(89.5) - 100 gives -11, where int(-10.5) would give -10.
    d.dy[0] = int(float(p.Y) - v(f, 0.0f) * PH) - p.Y;
    if (three_points(f) && f.vf_curve == model::CurveLinearY) {
        for (int i = 1; i <= 4; ++i) {
            d.dx[i] = (p.PW * i) / 4;
            d.dy[i] = int(-(v(f, float(i) * 0.25f) * PH));
        }
        d.point_count = 5;
    } else if (three_points(f) && f.vf_curve == model::CurveLinearX) {
        // Here the bends lie at the points themselves. P1 belongs to the 1/4 level, which a
        // decreasing function reaches last, so P1 and P3 change places to keep the bends running
        // from left to right.
        const float* q = f.vf_param;
        const float x1 = decreasing(f) ? q[model::VfP3] : q[model::VfP1];
        const float x3 = decreasing(f) ? q[model::VfP1] : q[model::VfP3];
        const float xs[4] = {bounded(x1), bounded(q[model::VfP2]), bounded(x3), 1.0f};
        for (int i = 1; i <= 4; ++i) {
            d.dx[i] = i == 4 ? p.PW : int(PW * xs[i - 1]);
            d.dy[i] = int(-(v(f, xs[i - 1]) * PH));
        }
        d.point_count = 5;
    } else {
        // Twenty short segments stand in for the remaining curves, one-point ones included. The -1
        // ends the last segment at PW - 1, just inside the frame.
        for (int i = 1; i <= 20; ++i) {
            d.dx[i] = (p.PW * i) / 20 - 1;
            d.dy[i] = int(float(p.Y) - v(f, float(i) / CurveSegments) * PH) - p.Y;
        }
        d.point_count = 21;
    }

    d.handle_count = three_points(f) ? 3 : 1;
    d.hair_vertical = bisection(f);
    // Handle 0 is the 1/2 point; 1 and 2 the 1/4 and 3/4 points.
    if (bisection(f)) {
        // The order 1/2, 1/4, 3/4 matches hit_point(), and with one point only the first entry is
        // used.
        const int rows[3] = {p.PH / 2, p.PH / 4, (3 * p.PH) / 4};
        const float pts[3] = {bounded(f.vf_param[model::VfP2]), bounded(f.vf_param[model::VfP1]),
                              bounded(f.vf_param[model::VfP3])};
        for (int k = 0; k < d.handle_count; ++k) {
            d.hx[k] = int(float(p.X) + PW * pts[k] - HalfHandle) - p.X;
            d.hy[k] = -rows[k] - 3;
        }
    } else {
        const int cols[3] = {p.PW / 2, p.PW / 4, (3 * p.PW) / 4};
        const float levels[3] = {0.5f, 0.25f, 0.75f};
        for (int k = 0; k < d.handle_count; ++k) {
            d.hx[k] = cols[k] - 3;
            d.hy[k] = int(float(p.Y) - v(f, levels[k]) * PH - HalfHandle) - p.Y;
        }
    }
    return d;
}

// Exclusive-or figures: drawn twice they leave the picture as it was.
void xor_curve(const DrawnCurve& d, const Geometry& p) {
    // The caller must have chosen the exclusive-or pen with xor_pen(); only the colour is set
    // here.
    gfx::set_colour(colours::role[2]);
    for (int i = 1; i < d.point_count; ++i) {
        const int x0 = p.X + d.dx[i - 1], y0 = p.Y + d.dy[i - 1];
        gfx::line(x0, y0, x0 + (d.dx[i] - d.dx[i - 1]), y0 + (d.dy[i] - d.dy[i - 1]));
        // Then the segment's first point once more: at a joint, where two segments cover
        // it, it stays visible; the start, on the frame, keeps the frame's colour.
        gfx::line(x0, y0, x0, y0);
    }
}

void xor_handles(const DrawnCurve& d, const Geometry& p) {
    gfx::set_colour(colours::role[4]);
    for (int k = 0; k < d.handle_count; ++k) {
        const int hx = p.X + d.hx[k], hy = p.Y + d.hy[k];
        gfx::rectangle(hx, hy, hx + HandleSize - 1, hy + HandleSize - 1);
        // The hair line passes through the handle's centre, 3 pixels from its corner, and stops
        // short of the frame so that the frame's pixels are not inverted.
        if (d.hair_vertical)
            gfx::line(hx + 3, p.Y - p.PH + 1, hx + 3, p.Y - 1);
        else
            gfx::line(p.X + 1, hy + 3, p.X + p.PW - 1, hy + 3);
    }
}

void xor_pen() {
    gfx::set_write_mode(gfx::XorPut);
    gfx::set_line_style(gfx::SolidLn, 0xFFFF, gfx::NormWidth);
}

// Stores the figure before drawing it, so the next erase repeats exactly these pixels. Any earlier
// figure must be gone by now.
void draw_present(const model::Element& f, const Geometry& p) {
    state.drawn = figure(f, p);
    xor_curve(state.drawn, p);
    xor_handles(state.drawn, p);
}

void axis_label(int x, int y, float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    gfx::out_text_xy(x, y, text);
}

// Without a function both axes run from 0 to 1. Otherwise the caller has checked that both ranges
// are positive and finite, as they are divisors here.
void draw_axes(const model::Element* f, const Geometry& p) {
    const float amin = f ? f->vf_param[model::VfMin] : 0.0f;
    const float amax = f ? f->vf_param[model::VfMax] : 1.0f;
    const float vmin = f ? f->vf_param[model::VfLow] : 0.0f;
    const float vmax = f ? f->vf_param[model::VfHigh] : 1.0f;

    // For a range of 20 to 60 the step is 10, giving labels 20, 30, 40, 50 and 60 at quarters of
    // the plot width.
    float step = (amax - amin) / TickIntervals;
    float scale = float(p.PW) / (amax - amin);
    gfx::set_text_justify(gfx::CenterText, gfx::TopText);
    for (int i = 0; i <= 4; ++i) {
        const int px = p.X + int(float(i) * step * scale);
        gfx::line(px, p.Y + 2, px, p.Y - 2);
        axis_label(px, p.Y + 4, float(i) * step + amin);
    }

    step = (vmax - vmin) / TickIntervals;
    scale = float(p.PH) / (vmax - vmin);
    gfx::set_text_justify(gfx::RightText, gfx::VCenterText);
    gfx::set_fill_style(gfx::SolidFill, colours::role[1]);
    for (int i = 0; i <= 4; ++i) {
        const int py = p.Y - int(float(i) * step * scale);
        gfx::line(p.X - 2, py, p.X + 2, py);
        // A long label reaches left of the cleared area; the one drawn before it at this
        // height may have been longer still.
        gfx::bar(p.X - 4 - 10 * ui::CharWidth, py - 4, p.X - 5, py + 3);
        axis_label(p.X - 4, py, float(i) * step + vmin);
    }
    gfx::set_text_justify(gfx::LeftText, gfx::TopText);
}

// Guides are drawn in copy mode before the exclusive-or pen is chosen; they belong to the
// background that erasing a curve brings back.
void draw_guides(const model::Element& f, const Geometry& p) {
    gfx::set_line_style(gfx::DottedLn, 0, gfx::NormWidth);
    if (bisection(f)) {
        auto across = [&](int y) { gfx::line(p.X + 1, y, p.X + 1 + p.PW - 2 - 1, y); };
        across(p.Y - p.PH / 2);
        if (three_points(f)) {
            across(p.Y - p.PH / 4);
            across(p.Y - (3 * p.PH) / 4);
        }
    } else {
        auto upright = [&](int x) {
            gfx::line(x, p.Y - p.PH + 1, x, p.Y - p.PH + 1 + p.PH - 2 - 1);
        };
        upright(p.X + p.PW / 2);
        if (three_points(f)) {
            upright(p.X + p.PW / 4);
            upright(p.X + (3 * p.PW) / 4);
        }
    }
    gfx::set_line_style(gfx::SolidLn, 0xFFFF, gfx::NormWidth);
}

// Which point a press at plot offsets (dx, dy) sets, and to what; false when it is on no
// guide line. The 1/2 line is tested first and wins.
bool hit_point(const model::Element& f, const Geometry& p, int dx, int dy, int& index,
               float& value) {
    // `along` is measured across the guide lines and t along them. With PW 200 and PH 160, a press
    // at (50, 43) on a bisection graph is 3 pixels from the line at 40, so it sets P1 to 50 / 200
    // = 0.25.
    const int along = bisection(f) ? dy : dx;
    const int extent = bisection(f) ? p.PH : p.PW;
    const float t = bisection(f) ? float(dx) / float(p.PW) : float(dy) / float(p.PH);
    const int lines[3] = {extent / 2, extent / 4, (3 * extent) / 4};
    const int points[3] = {model::VfP2, model::VfP1, model::VfP3};
    const int tested = three_points(f) ? 3 : 1;
    for (int k = 0; k < tested; ++k) {
        if (std::abs(along - lines[k]) < GuideTolerance) {
            index = points[k];
            value = t;
            return true;
        }
    }
    return false;
}

}  // namespace

const DrawnCurve& drawn_curve() { return state.drawn; }
void reset_value_graph() { state.reset(); }

void draw_value_graph(Widget* w) {
    ValueFunctionGraph* g = static_cast<ValueFunctionGraph*>(w);
    const Geometry p = geometry(g);
    gfx::SettingsGuard guard;
    gfx::set_write_mode(gfx::CopyPut);
    gfx::set_text_style(gfx::DefaultFont, gfx::HorizDir, 1);
    gfx::set_fill_style(gfx::SolidFill, colours::role[1]);
    // The label at the right end of the axis is centred on the plot's edge and can reach past the
    // widget, hence 20 pixels more.
    gfx::bar(g->x, g->y, g->x + g->width + 20, g->y + g->height);

    gfx::set_colour(colours::role[2]);
    gfx::set_line_style(gfx::SolidLn, 0xFFFF, gfx::NormWidth);
    mouse::hide();
    gfx::rectangle(p.X, p.Y - p.PH, p.X + p.PW, p.Y);
    const model::Element* f = g->function;
    // Without a block, or with an empty range, the scale of the axes is undefined.
    const bool usable = f && f->vf_param[model::VfMax] > f->vf_param[model::VfMin] &&
                        f->vf_param[model::VfHigh] > f->vf_param[model::VfLow] &&
                        std::isfinite(f->vf_param[model::VfMax] - f->vf_param[model::VfMin]) &&
                        std::isfinite(f->vf_param[model::VfHigh] - f->vf_param[model::VfLow]);
    // An unusable range affects only the axis labels: the curve works in fractions of the range
    // and is still drawn.
    draw_axes(usable ? f : nullptr, p);
    if (f) {
        draw_guides(*f, p);
        xor_pen();
        draw_present(*f, p);
    } else {
        // No curve is on screen now, so there must be nothing stored to erase.
        state.drawn = DrawnCurve{};
    }
    mouse::show();
}

void install_value_graph(Widget* w) {
    ValueFunctionGraph* g = static_cast<ValueFunctionGraph*>(w);
    const Geometry p = geometry(g);
    // One row more than PH takes in the bottom frame line at p.Y.
    registry::register_mouse_region(p.X, p.Y - p.PH, p.PW, p.PH + 1, g);
}

void redraw_curve(ValueFunctionGraph* g) {
    if (!g->function) return;
    const Geometry p = geometry(g);
    gfx::SettingsGuard guard;
    mouse::hide();
    xor_pen();
    // These two calls erase, using the stored offsets; draw_present() overwrites the offsets and
    // so must come last.
    xor_handles(state.drawn, p);
    xor_curve(state.drawn, p);
    draw_present(*g->function, p);
    mouse::show();
}

int handle_value_graph(Widget* w, int key) {
    ValueFunctionGraph* g = static_cast<ValueFunctionGraph*>(w);
    if ((key != MouseLeftDown && key != MouseLeftDrag) || !g->function) return -1;
    // Must precede geometry() and the mouse reading, so that both use the same window coordinates.
    ui::InWindow place(g);
    const Geometry p = geometry(g);
    // hit_point() divides by both sizes.
    if (p.PW <= 0 || p.PH <= 0) return -1;
    const int dx = ui::mouse_x() - p.X;
    const int dy = p.Y - ui::mouse_y();
    int index = 0;
    float value = 0;
    if (!hit_point(*g->function, p, dx, dy, index, value)) return -1;
    // Announced before the field is written, while the element still holds its old value.
    model::will_change(*g->function);
    g->function->vf_param[index] = value;
    // Runs before the redraw, so the curve shows the point as sanitised and not as pressed.
    model::vf_sanitise(*g->function);
    redraw_curve(g);
    return -1;
}

void register_value_graph_class() {
    ui::set_widget_class(WidgetKind::ValueFunctionGraph,
                         {draw_value_graph, install_value_graph, handle_value_graph, true});
}

}  // namespace charts
