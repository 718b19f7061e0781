// The SENSITIVITY ANALYSIS window and its graph.
#include "charts/sensitivity.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/colours.h"
#include "base/messages.h"
#include "charts/analysis.h"
#include "editor/visible.h"
#include "input/mouse.h"
#include "platform/gfx.h"
#include "ui/box.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/window_stack.h"

namespace sensitivity_chart {
namespace {

using ui::CharWidth;
using ui::LineHeight;

constexpr int MsgTitle = 58, MsgS = 105, MsgWeightOf = 157, MsgRatingOf = 158,
              MsgComputing = 168;
constexpr int FixedDash = 1;
constexpr int KeyAltS = 1031;

constexpr int WindowX = 5, WindowY = 5, WindowWidth = 630, WindowHeight = 330;
constexpr int ChooserX = 10, ChooserY = 30;
constexpr int GraphX = 215, GraphY = 50, GraphWidth = 395, GraphHeight = 200;
constexpr int CaptionX = 285, CaptionY = 265;
constexpr int ConversionX = 480, ConversionY = 30;
constexpr int SButtonX = 520, SButtonY = 295, SmallButton = 14;
// Cleared before the graph is drawn again: from left of the vertical labels to the frame,
// from below the conversion label to the frame, legend and caption included.
constexpr int ClearLeft = 180, ClearTop = 40, ClearRight = WindowWidth - 4,
              ClearBottom = WindowHeight - 4;
// Where the "Computing..." box stands while the stepped computation runs.
constexpr int ComputingX = 262, ComputingY = 150;

// The colours after the first repeat every seven entries and the patterns every eight, so among
// the first twenty curves those that share a colour differ in their dashes: curves 1, 8 and 15 all
// have colour 9 but patterns 1, 0 and 7.
constexpr int CurveColours[20] = {0, 9, 10, 11, 12, 13, 14, 15, 9, 10, 11, 12, 13, 14, 15, 9, 10, 11, 12, 13};
constexpr std::uint16_t CurvePatterns[8] = {0xAAF0, 0xAAAA, 0x0F0F, 0xCCCC, 0x00FF, 0xFF18, 0x1D1D, 0x00CC};

constexpr int RatingSteps = 20;  // a rating curve has 21 points

void esc_pressed();
void visible_pressed();
void chooser_notified(Group* group, int id, int key);

// All state of the window. A computation writes to `trial` and moves to `results` only when it
// succeeded, together with `index`; `shown_index` may run ahead of `index` in between, because the
// chooser changes it before `choose` is called. The widgets hold addresses of fields in here, so
// the record must not be copied or moved.
struct SensitivityWindow {
    ui::DialogParts parts;
    Label dash, title, caption, conversion;
    ElementDiagram chooser;
    Widget* chooser_members[2];
    Group chooser_group;
    SensitivityGraph graph;
    Button visible;
    Widget* members[14];
    Window window;

    const char* title_text;
    // Room for two element names, which the rating caption needs, and 64 characters for the words
    // of the message.
    char caption_buffer[2 * model::NameSize + 64];
    const char* caption_text;

    model::Cell cell;
    int index;         // the lower element the results are for; the chooser's own index
    int shown_index;   // follows clicks and keys and is put back after a failure
    model::SensitivityResults results;
    model::SensitivityResults trial;

    void reset() {
        window = Window{{WidgetKind::Window, WindowX, WindowY, WindowWidth, WindowHeight}, members};
        ui::init_dialog(parts, WindowWidth, WindowHeight, messages::slot(MsgTitle), esc_pressed, 622);
        title_text = "";
        caption_buffer[0] = '\0';
        caption_text = caption_buffer;
        dash = ui::make_label(236, 7, messages::fixed_slot(FixedDash));
        title = ui::make_label(244, 7, &title_text);
        caption = ui::make_label(CaptionX, CaptionY, &caption_text);
        conversion = ui::make_label(ConversionX, ConversionY,
                                    charts::conversion_text(model::NoConversion));
        cell = {0, 0};
        index = shown_index = 0;
        // The chooser gets the address of `shown_index` and moves the choice there by itself. Its
        // model stays null until `open` sets it, and until then `analysed` finds no element and
        // the graph draws nothing.
        chooser = ui::make_element_diagram(ChooserX, ChooserY, WindowHeight, nullptr, {0, 0},
                                           &shown_index, nullptr, ui::DiagramSingle);
        chooser.id = 0;
        chooser.parent = &chooser_group;
        chooser_members[0] = &chooser;
        chooser_members[1] = nullptr;
        chooser_group = ui::make_group(0, 0, chooser_members, chooser_notified);
        graph = ui::make_record<SensitivityGraph>(WidgetKind::SensitivityGraph, GraphX, GraphY,
                                                  GraphWidth, GraphHeight);
        graph.chooser = &chooser;
        graph.results = &results;
        // The lower limit of the legend, which may run below the graph's own rectangle down to the
        // last lines of the window.
        graph.bottom = WindowHeight;
        visible = ui::make_button(WidgetKind::PushButton, SButtonX, SButtonY, SmallButton, MsgS,
                            -KeyAltS, visible_pressed);
        // The caption after the graph: the graph's draw writes the caption's text.
        Widget* const list[] = {&parts.frame, &parts.title_bar, &parts.esc, &parts.title,
                                &dash, &title, &chooser_group, &graph, &caption,
                                &conversion, &visible, nullptr};
        static_assert(sizeof list / sizeof list[0] <= sizeof members / sizeof members[0]);
        int i = 0;
        for (Widget* w : list) members[i++] = w;
        results.reset();
        trial.reset();
    }
};

SensitivityWindow& sensitivity_window() { return ui::built_once<SensitivityWindow>(); }

using charts::to_pixels;

// The element comes from the graph's own chooser, not from the window's `cell`, so `open` has to
// set both alike.
const model::Element* analysed(const SensitivityGraph* g) {
    const ElementDiagram* d = g->chooser;
    return d && d->model ? model::element_at(*d->model, d->cell.level, d->cell.position) : nullptr;
}

const model::Element* lower_element(const model::Model& m, const model::Element& e, int k) {
    // Checked against the link count and against the size of the link arrays. The result can still
    // be null when the link leads to no element, which `write_caption` turns into an empty name.
    if (k < 0 || k >= e.link_count || k >= model::MaxLinks) return nullptr;
    return model::element_at(m, e.link_level[k], e.link_position[k]);
}

// The caption in the language in force: rewritten at every draw of the graph.
void write_caption(const model::Model& m, const model::Element& e, int k) {
    SensitivityWindow& win = sensitivity_window();
    const model::Element* lower = lower_element(m, e, k);
    const char* lower_name = lower ? lower->name : "";
    // The two messages are formats with different arguments: the rating one takes the element and
    // then the lower element, the weight one takes the lower element alone. Translations must keep
    // that number and order.
    if (graph_mode(m, e) == RatingMode)
        std::snprintf(win.caption_buffer, sizeof win.caption_buffer, messages::text(MsgRatingOf),
                      e.name, lower_name);
    else
        std::snprintf(win.caption_buffer, sizeof win.caption_buffer, messages::text(MsgWeightOf),
                      lower_name);
}

void set_curve_style(int k) {
    // In monochrome all curves share one colour, so the dash pattern alone tells them apart and
    // repeats after eight.
    gfx::set_colour(colours::monochrome() ? colours::role[1] : curve_colour(k));
    gfx::set_line_style(gfx::UserBitLn, curve_pattern(k), gfx::NormWidth);
}

void solid(int colour) {
    gfx::set_colour(colour);
    gfx::set_line_style(gfx::SolidLn, 0xFFFF, gfx::NormWidth);
}

void draw_axes(const Geometry& g) {
    gfx::set_colour(colours::role[2]);
    gfx::move_to(g.x, g.y);
    // The line runs one text line above the top of the scale, and the horizontal one a character
    // beyond its end, so the arrowheads stay clear of the last ticks.
    gfx::line_rel(0, -(g.height + LineHeight));
    gfx::line_rel(-4, 4);
    gfx::line_rel(8, 0);
    gfx::line_rel(-4, -4);
    gfx::move_to(g.x, g.y);
    gfx::line_rel(g.width + CharWidth, 0);
    gfx::line_rel(-4, -4);
    gfx::line_rel(0, 8);
    gfx::line_rel(4, -4);
}

void label(int x, int y, float value) {
    char text[32];
    // Six significant digits hide the rounding of float steps: 3 * 0.1f is about 0.30000001 and
    // prints as "0.3".
    std::snprintf(text, sizeof text, "%g", double(value));
    gfx::out_text_xy(x, y, text);
}

// The range a rating curve spans, when the element has a usable one.
bool rating_range(const model::Element& e, float& lo, float& hi) {
    // Both outputs are written even when the answer is false, so a caller may use them only after
    // true. True promises two finite ends with hi above lo, which `rating_x` needs for its
    // division.
    lo = e.vf_param[model::VfMin];
    hi = e.vf_param[model::VfMax];
    return std::isfinite(lo) && std::isfinite(hi) && hi > lo;
}

// Horizontal position of a value on the rating axis: the curve spans exactly the
// attribute range, and so do the labels, so that each label stands where its rating is.
int rating_x(const Geometry& g, float lo, float hi, float v) {
    // For a range of 10 to 70 on an axis of 291 pixels, the rating 30 stands at 20 * 291 / 60 = 97
    // pixels from the origin.
    return g.x + to_pixels(double(v - lo) * g.width / double(hi - lo));
}

void draw_horizontal_scale(const Geometry& g, int mode, const model::Element& e) {
    gfx::set_text_justify(gfx::CenterText, gfx::TopText);
    float lo = 0.0f, hi = 1.0f;
    if (mode == RatingMode && rating_range(e, lo, hi)) {
        const model::NiceScale s = model::nice_scale(lo, hi);
        // Round steps may begin before the range and end after it. With a range of 12 to 58 and
        // steps of 10 from 10 to 60, the labels 10 and 60 are left out and 20 to 50 stay. The
        // tolerance of a thousandth of a step keeps a tick that sits on an end of the range but
        // misses it by rounding.
        const float tolerance = s.step * 1e-3f;
        for (int i = 0; i <= s.intervals; ++i) {
            const float v = float(i) * s.step + s.start;
            if (v < lo - tolerance || v > hi + tolerance) continue;
            const int px = rating_x(g, lo, hi, v);
            gfx::line(px, g.y + 2, px, g.y - 2);
            label(px, g.y + 4, v);
        }
        return;
    }
    // Tenths of a weight from 0 to 1, used by both weight modes and also by rating mode when the
    // element has no usable range.
    for (int i = 0; i <= 10; ++i) {
        const float v = float(i) * 0.1f;
        const int px = g.x + int(v * float(g.width));
        gfx::line(px, g.y + 2, px, g.y - 2);
        label(px, g.y + 4, v);
    }
}

void draw_vertical_scale(const Geometry& g, const model::NiceScale& s) {
    gfx::set_text_justify(gfx::RightText, gfx::VCenterText);
    for (int i = 0; i <= s.intervals; ++i) {
        // The start of the scale is not added, so this holds only for scales that begin at zero,
        // as the one `draw_graph` passes is meant to.
        const float v = float(i) * s.step;
        const int py = g.y - to_pixels(double(v) * g.height / double(s.end));
        gfx::line(g.x - 2, py, g.x + 2, py);
        label(g.x - 4, py, v);
    }
    // The legend drawn next relies on this alignment.
    gfx::set_text_justify(gfx::LeftText, gfx::TopText);
}

bool drawn(bool show_all, const model::Element* a) { return show_all || !a || !a->hidden; }

// Points of alternative a's curve; returns their count.
int curve_points(const Geometry& g, const model::Model& m, const model::Element& e, int mode,
                 const model::SensitivityResults& r, int a, int chosen_index, float top,
                 int px[], int py[]) {
    // Screen rows grow downwards, so a value of 0 falls on the axis and `top` lies the full height
    // above it.
    const auto height = [&](double v) { return g.y - to_pixels(v * g.height / double(top)); };
    if (mode == RatingMode) {
        float lo = 0.0f, hi = 0.0f;
        // No points means no curve: `polyline` draws nothing for a count of 0. The two result
        // points are needed because the curve is built between their priorities.
        if (!rating_range(e, lo, hi) || r.point_count < 2) return 0;
        const float p = r.priority[0][a], q = r.priority[1][a];
        const bool increasing = e.vf_shape != model::ShapeDecreasing;
        for (int j = 0; j <= RatingSteps; ++j) {
            const float level = lo + float(j) * (hi - lo) / 20.0f;
            const float u = model::vf_value(e, level);
            float v;
            if (m.conversion_mode != model::ValueToNormalised) {
                // The value function's result moves the priority from the smaller of the two
                // towards the larger. With p = 0.2, q = 0.6 and u = 0.25 this is 0.25 * 0.4 + 0.2
                // = 0.3.
                v = u * std::fabs(p - q) + std::fmin(p, q);
            } else {
                // Here the direction follows the shape. An increasing function goes from p at u =
                // 0 to q at u = 1, a decreasing one from q to p. With p = 0.2, q = 0.6 and u =
                // 0.25, d is -0.4 and the values are 0.3 and 0.5. Both arms of each index test
                // come to the same sum.
                const float d = p - q;
                if (increasing) v = a == chosen_index ? p - u * d : q + d - u * d;
                else v = a == chosen_index ? q + u * d : p + u * d - d;
            }
            // Multiplied before the integer division, so the error stays below a pixel: step 7 of
            // 291 pixels is 2037 / 20 = 101, where dividing first would give 7 * 14 = 98.
            px[j] = g.x + (j * g.width) / RatingSteps;
            py[j] = height(v);
        }
        return RatingSteps + 1;
    }
    // Weight mode has the two points 0 and 1; stepped mode its own. Both are read from the
    // points' weights, so results of either path draw right in either mode.
    const int n = r.point_count < model::MaxSensitivityPoints ? r.point_count : model::MaxSensitivityPoints;
    for (int p = 0; p < n; ++p) {
        px[p] = g.x + to_pixels(double(g.width) * r.x[p]);
        py[p] = height(r.priority[p][a]);
    }
    return n;
}

void polyline(const int px[], const int py[], int n) {
    if (n < 1) return;
    gfx::move_to(px[0], py[0]);
    for (int p = 1; p < n; ++p) gfx::line_to(px[p], py[p]);
}

// Graph ------------------------------------------------------------------------------------

void close_window() {
    ui::close(&sensitivity_window().window);
    screen_state::pop();
}

void esc_pressed() { close_window(); }

// The graph area cleared, then the graph, its caption and the "S" button over it.
void redraw_graph_area() {
    // Also the callback of the visible-elements dialog, so it must put up with a closed window.
    // The graph comes before the caption, whose text its draw rewrites, and the "S" button is
    // drawn again because it lies inside the cleared area.
    SensitivityWindow& win = sensitivity_window();
    if (!ui::is_open(&win.window)) return;
    ui::select_window(&win.window);
    {
        gfx::SettingsGuard guard;
        mouse::hide();
        gfx::set_fill_style(gfx::SolidFill, colours::role[1]);
        gfx::bar(ClearLeft, ClearTop, ClearRight, ClearBottom);
        mouse::show();
    }
    ui::draw(&win.graph);
    ui::draw(&win.caption);
    ui::draw(&win.visible);
}

void visible_pressed() {
    editor::open_visible_elements(screens::context().model, &sensitivity_window().visible,
                                  redraw_graph_area);
}

// Accepts the two stale weightings as well, which `graph_mode` does not count as stepped. The
// answer decides only whether the box is shown, not how the curves are drawn.
bool stepped_path(const model::Model& m, const model::Element& e) {
    const int w = e.weighting;
    const bool by_weight = w == model::WeightPairwise || w == model::WeightDirect ||
                           w == model::WeightPairwiseStale || w == model::WeightDirectStale;
    return by_weight && m.conversion_mode == model::AhpToValue && model::is_lowest_criterion(m, e);
}

// The computation for lower element k into `out`; the stepped one under its box.
int compute(model::Model& m, model::Cell cell, int k, model::SensitivityResults& out) {
    const model::Element* e = model::element_at(m, cell.level, cell.position);
    // Decided once and kept, so that the box is taken down exactly when it was put up, whatever
    // the computation does to the model, and for every result code.
    const bool boxed = e && stepped_path(m, *e);
    if (boxed) {
        ui::show_box(screens::Box, ui::notice_box,
                     "%s", ComputingX, ComputingY, messages::text(MsgComputing));
    }
    const int code = model::sensitivity(m, cell.level, cell.position, k, out);
    if (boxed) {
        ui::close(ui::notice_window());
        screen_state::pop();
    }
    return code;
}

void show_error(int code, const model::Failure& f) {
    // The failure may carry an element, an attribute record or just an attribute name, so each
    // pointer is tested before its name is used.
    const char* element = f.failed_element ? f.failed_element->name : "";
    const char* attribute = f.failed_attribute ? f.failed_attribute->name : f.failed_attribute_name;
    ui::analysis_error(code, element, attribute);
}

// The group's arguments are not needed: the chooser has already stored the new choice in
// `shown_index`.
void chooser_notified(Group*, int, int) { choose(sensitivity_window().shown_index); }

}  // namespace

int graph_mode(const model::Model& m, const model::Element& e) {
    // The value function is tested first, so such an element is in rating mode whatever the
    // conversion. Stepped mode needs all three conditions: a pairwise or direct weighting that is
    // not stale, the AhpToValue conversion and a lowest criterion. Everything else is weight mode.
    if (e.weighting == model::WeightValueFunction) return RatingMode;
    if ((e.weighting == model::WeightPairwise || e.weighting == model::WeightDirect) &&
        m.conversion_mode == model::AhpToValue && model::is_lowest_criterion(m, e))
        return SteppedMode;
    return WeightMode;
}

// Takes any k from 0 up and starts over after 20, the patterns after 8.
int curve_colour(int k) { return CurveColours[k % 20]; }
std::uint16_t curve_pattern(int k) { return CurvePatterns[k % 8]; }

// The one source of the plotting area, shared by axes, ticks, curves and the line of the present
// value, which stay aligned only because of that. For the window's graph the origin is at 215 + 24
// = 239 and the width is 395 - 104 = 291, which leaves the right side to the legend.
Geometry geometry(const Widget* w) {
    Geometry g;
    g.height = w->height - LineHeight;
    g.width = w->width - 13 * CharWidth;
    g.x = w->x + 3 * CharWidth;
    g.y = w->y + g.height;
    return g;
}

void draw_graph(Widget* w) {
    SensitivityGraph* graph = static_cast<SensitivityGraph*>(w);
    const model::Element* e = analysed(graph);
    if (!e || !graph->results) return;
    const model::Model& m = *graph->chooser->model;
    // Not const, because the present value may be corrected further down.
    model::SensitivityResults& r = *graph->results;
    const int chosen_index = graph->chooser->i ? *graph->chooser->i : 0;
    const int mode = graph_mode(m, *e);
    // Uses `index`, the lower element the results belong to, and not `shown_index`, which may
    // already point to a choice that has yet to be computed.
    write_caption(m, *e, sensitivity_window().index);
    const Geometry g = geometry(w);

    gfx::SettingsGuard guard;
    gfx::set_write_mode(gfx::CopyPut);
    gfx::set_line_style(gfx::SolidLn, 0xFFFF, gfx::NormWidth);
    gfx::set_text_style(gfx::DefaultFont, gfx::HorizDir, 1);
    gfx::set_text_justify(gfx::LeftText, gfx::TopText);

    const bool show_all = editor::show_all();
    const int alternatives = r.alternative_count < model::MaxPositions ? r.alternative_count : model::MaxPositions;
    const int points = r.point_count < model::MaxSensitivityPoints ? r.point_count : model::MaxSensitivityPoints;
    // Hidden alternatives count too, so the vertical scale stays the same when elements are hidden
    // or shown again. A NaN fails the comparison and is passed over.
    float largest = 0.0f;
    for (int p = 0; p < points; ++p)
        for (int a = 0; a < alternatives; ++a)
            if (r.priority[p][a] > largest) largest = r.priority[p][a];
    // Every value 0: nice_scale gives the unit axis, so the curves lie on the floor of a
    // readable 0..1 scale instead of dividing by an empty range.
    const model::NiceScale vertical = model::nice_scale(0.0f, largest);
    const float top = vertical.end > 0.0f ? vertical.end : 1.0f;

    mouse::hide();
    draw_axes(g);
    draw_horizontal_scale(g, mode, *e);
    draw_vertical_scale(g, vertical);

    // Legend: k counts the drawn entries; past the window's last line only "...".
    const int lx = g.x + g.width + CharWidth;
    int shown[model::MaxPositions];
    int shown_count = 0;
    // This loop also decides which curves appear: an alternative enters `shown` only with a legend
    // line of its own, so once the lines run out the rest have no curve either. Hidden ones take
    // neither a line nor a style.
    for (int a = 0, k = 0; a < alternatives; ++a) {
        const int ly = w->y + LineHeight * (k + 1);
        if (!(ly < graph->bottom - LineHeight)) {
            gfx::set_colour(colours::role[2]);
            gfx::out_text_xy(lx, ly - 3, "...");
            break;
        }
        const model::Element* alt = r.alternatives[a];
        if (!drawn(show_all, alt)) continue;
        solid(colours::role[0]);
        gfx::line(lx, ly, lx + 2 * CharWidth, ly);
        set_curve_style(k);
        gfx::line(lx, ly, lx + 2 * CharWidth, ly);
        gfx::set_colour(colours::role[2]);
        gfx::out_text_xy(lx + 3 * CharWidth, ly - LineHeight / 2, alt ? alt->name : "");
        shown[shown_count++] = a;
        ++k;
    }

    // Large enough for either kind of curve, the 21 points of a rating curve or the most points a
    // result can hold.
    int px[model::MaxSensitivityPoints > RatingSteps + 1 ? model::MaxSensitivityPoints : RatingSteps + 1];
    int py[sizeof px / sizeof px[0]];
    // Here k counts the same drawn alternatives as in the legend, which gives each curve the style
    // of its legend line. The solid line goes underneath, so that the gaps in the dashes do not
    // show the curves drawn before.
    for (int k = 0; k < shown_count; ++k) {
        const int n = curve_points(g, m, *e, mode, r, shown[k], chosen_index, top, px, py);
        solid(colours::role[0]);
        polyline(px, py, n);
        set_curve_style(k);
        polyline(px, py, n);
    }

    solid(colours::role[2]);
    // Placed as a weight between 0 and 1 first; in rating mode with a usable range this is
    // replaced by the position on the rating axis.
    int x = g.x + to_pixels(double(r.present_value) * g.width);
    float lo = 0.0f, hi = 0.0f;
    if (mode == RatingMode && rating_range(*e, lo, hi)) {
        // Written as a negated comparison so that a NaN is also set to the lower end. The
        // corrected value is stored in the results, where later draws and callers of `results`
        // find it.
        if (!(r.present_value >= lo)) r.present_value = lo;
        if (r.present_value > hi) r.present_value = hi;
        x = rating_x(g, lo, hi, r.present_value);
    }
    gfx::line(x, g.y, x, g.y - g.height);
    mouse::show();
}

void choose(int index) {
    SensitivityWindow& win = sensitivity_window();
    if (!ui::is_open(&win.window)) return;
    if (index == win.index) {
        // Brings the chooser's index back in line when the present choice is picked again; nothing
        // is computed or drawn.
        win.shown_index = win.index;
        return;
    }
    const int code = compute(screens::context().model, win.cell, index, win.trial);
    // Only positive codes are failures.
    if (code > 0) {
        // Keep the previous choice: the diagram has already moved its highlight.
        const int moved = win.shown_index;
        win.shown_index = win.index;
        ui::select_window(&win.window);
        {
            // The chooser's coordinates are relative to its group, so the origin has to move there
            // while the diagram is drawn outside the group's own draw.
            gfx::OriginGuard at_group(win.chooser_group.x, win.chooser_group.y);
            ui::diagram_draw_change(&win.chooser, moved, -1);
        }
        show_error(code, win.trial);
        return;
    }
    win.results = win.trial;
    // Both are set, because a caller may pass an index directly without the chooser having moved.
    win.index = win.shown_index = index;
    redraw_graph_area();
    ui::select_window(&win.window);
    ui::draw(&win.chooser_group);
}

void open(model::Model& m, model::Cell cell) {
    SensitivityWindow& win = sensitivity_window();
    if (ui::is_open(&win.window)) return;
    if (!model::element_at(m, cell.level, cell.position)) return;
    // Begins with the first lower element. The box, if there is one, appears and goes before the
    // window itself is shown.
    const int code = compute(m, cell, 0, win.trial);
    if (code == model::CannotCalculate) return;  // fewer than two lower elements: nothing
    if (code > 0) {
        show_error(code, win.trial);
        return;
    }
    win.results = win.trial;
    win.cell = cell;
    win.index = win.shown_index = 0;
    // The chooser keeps the address of the model, which must therefore live as long as the window
    // can be drawn.
    win.chooser.model = &m;
    win.chooser.cell = cell;
    win.title_text = m.title;
    win.conversion.text = charts::conversion_text(m.conversion_mode);
    win.visible.id = editor::visible_button_state();
    ui::show(&win.window);
    screen_state::push(screens::Sensitivity);
}

// The lower element chosen before is not kept, since `open` starts again from the first one at the
// cursor.
void reopen(const screens::Context& c) { open(c.model, c.cursor); }

void register_classes() {
    ui::set_widget_class(WidgetKind::SensitivityGraph, {draw_graph, nullptr, nullptr, false});
}

void register_screens() { screens::define(screens::Sensitivity, {.reopen = reopen}); }

Window* window() { return &sensitivity_window().window; }
SensitivityGraph* graph() { return &sensitivity_window().graph; }
ElementDiagram* chooser() { return &sensitivity_window().chooser; }
Button* visible_button() { return &sensitivity_window().visible; }
int chosen() { return sensitivity_window().index; }
const model::SensitivityResults& results() { return sensitivity_window().results; }
const char* caption() { return sensitivity_window().caption_buffer; }

void reset() { sensitivity_window().reset(); }

}  // namespace sensitivity_chart
