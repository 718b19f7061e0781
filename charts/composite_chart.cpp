// The COMPOSITE PRIORITIES window and its chart.
#include "charts/composite_chart.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/colours.h"
#include "base/messages.h"
#include "charts/analysis.h"
#include "editor/hierarchy_view.h"
#include "editor/visible.h"
#include "output/report.h"
#include "platform/gfx.h"
#include "input/mouse.h"
#include "input/registry.h"
#include "ui/scroll.h"
#include "ui/box.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/window_stack.h"

namespace composite_chart {
namespace {

using ui::CharWidth;
using ui::LineHeight;
using ui::Margin;

constexpr int MsgTitle = 54, MsgSegments = 55, MsgBars = 56, MsgModel = 102, MsgS = 105,
              MsgElement = 112;
constexpr int FixedDash = 1, FixedF = 12, FixedG = 24;
constexpr int KeyAltS = 1031, KeyAltF = 1033, KeyAltG = 1034;

constexpr int WindowX = 5, WindowY = 3, WindowWidth = 630, WindowHeight = 335;
constexpr int ChartX = 10, ChartY = 95, ChartWidth = 610, ChartHeight = 255;
// Drawn over the chart area before the chart is drawn again.
constexpr int AreaX = 10, AreaY = 90, AreaWidth = 610, AreaHeight = 241;
constexpr int MapX = 88, MapY = 25, MapHeight = 40, MapLevelWidth = 20, MapPositions = 20;
constexpr int MapRowsAbove = 10;
constexpr int SelectorX = 90, BarSelectorY = 69, SegmentSelectorY = 79;
constexpr int SelectorStep = 20, SelectorButtonWidth = 12, SelectorButtonHeight = 8;
constexpr int SmallButton = 14;

// A reset asks for the last rows, which the clamp turns into the rows standing on the axis.
constexpr int ScrollToEnd = 999;

// Segments of at most this value are too thin to draw.
constexpr float SmallestSegment = 0.005f;

// One character per level in each string: LevelSelector::reset reads keys[i] for MaxLevels
// entries, so a larger limit needs longer strings. The two sets share no character, so a key
// belongs to one selector.
const char* const BarKeys = "1234567890*#%&/=<>!?";
const char* const SegmentKeys = "ABCDEFGHIJKLMNOPQRST";

void esc_pressed();
void visible_pressed();
void numbers_pressed();
void freeze_pressed();
void level_chosen(Group* group, int id, int key);

// Module state of the chart: the buttons it places and registers, the scroll bar of the
// numbers mode and the scale memory.
struct ChartState {
    Button numbers, freeze;
    ScrollBar bar;
    // While fixed is set, frozen_top is the least scale top a draw may use. last_top is written by
    // each draw and is what freeze_pressed copies into frozen_top.
    bool fixed;
    float frozen_top;
    float last_top;

    // The buttons start at 0,0 because place_controls gives them their place on opening, on
    // installing and on every draw.
    void reset() {
        numbers = ui::make_button(WidgetKind::PushButton, 0, 0, SmallButton, 0, -KeyAltG,
                                  numbers_pressed);
        numbers.label = messages::fixed_slot(FixedG);
        freeze = ui::make_button(WidgetKind::PushButton, 0, 0, SmallButton, 0, -KeyAltF,
                                 freeze_pressed);
        freeze.label = messages::fixed_slot(FixedF);
        bar = ScrollBar{};
        fixed = false;
        frozen_top = 1.0f;
        last_top = 1.0f;
    }
};

// A row of up to MaxLevels radio buttons. Button labels point into labels, which points into
// texts, so a copy of this struct would still refer to the arrays of the original.
struct LevelSelector {
    Group group;
    Button buttons[model::MaxLevels];
    const char* labels[model::MaxLevels];
    char texts[model::MaxLevels][2];
    Widget* members[model::MaxLevels + 1];

    void reset(int y, const char* keys) {
        group = ui::make_group(SelectorX, y, members, level_chosen);
        for (int i = 0; i < model::MaxLevels; ++i) {
            texts[i][0] = keys[i];
            texts[i][1] = '\0';
            labels[i] = texts[i];
            // Each answers to its character only: no hot letter from "A".."T".
            buttons[i] = ui::make_button(WidgetKind::RadioButton, SelectorStep * i, 0,
                                         SelectorButtonWidth, 0, -int(keys[i]), nullptr, i,
                                         &group);
            buttons[i].height = SelectorButtonHeight;
            buttons[i].label = &labels[i];
        }
        set_count(0);
    }
    // Lists the first n buttons and ends the list with null. The array has one entry more than
    // there are levels, so n may be MaxLevels but not more.
    void set_count(int n) {
        for (int i = 0; i < n; ++i) members[i] = &buttons[i];
        members[n] = nullptr;
    }
};

using ui::make_label;

// The window with all its parts and the table it shows. The member list, the labels and
// chart.table hold addresses inside this object, so it has to stay where it is.
struct CompositeWindow {
    ui::DialogParts parts;
    Label dash, title, model_label, element_label, name_label, conversion, bars_label,
        segments_label;
    OverviewMap map;
    LevelSelector bar_selector, segment_selector;
    CompositeChart chart;
    Button visible;
    Widget* members[19];
    Window window;

    // The title and name labels hold the addresses of these two pointers, so open_window changes
    // the shown text by assigning them. The characters belong to the model and are not copied.
    const char* title_text;
    const char* name_text;

    model::Cell top;
    // The level that the first button of both selectors stands for: a level is a group's current
    // index plus first_level.
    int first_level;
    int bar_level, segment_level;  // kept after closing for the screen rebuild
    // Set by the first successful opening and cleared only by reset, so that a reopening knows
    // whether bar_level and segment_level hold a real choice.
    bool levels_known;
    model::CompositeResults results;

    void reset() {
        window = Window{{WidgetKind::Window, WindowX, WindowY, WindowWidth, WindowHeight}, members};
        ui::init_dialog(parts, WindowWidth, WindowHeight, messages::slot(MsgTitle), esc_pressed, 622);
        title_text = name_text = "";
        dash = make_label(260, 7, messages::fixed_slot(FixedDash));
        title = make_label(268, 7, &title_text);
        model_label = make_label(10, 38, MsgModel);
        map = ui::make_record<OverviewMap>(WidgetKind::OverviewMap, 0, 0, 0, 0);
        element_label = make_label(0, 38, MsgElement);
        name_label = make_label(0, 38, &name_text);
        conversion = make_label(480, 30, charts::conversion_text(model::NoConversion));
        bars_label = make_label(10, 70, MsgBars);
        segments_label = make_label(10, 80, MsgSegments);
        bar_selector.reset(BarSelectorY, BarKeys);
        segment_selector.reset(SegmentSelectorY, SegmentKeys);
        chart = ui::make_record<CompositeChart>(WidgetKind::CompositeChart, ChartX, ChartY,
                                                ChartWidth, ChartHeight);
        chart.scale_top = 1.0f;
        chart.show_all = 1;
        // The chart reads the table in place. Later tables are written into this same object,
        // which keeps the pointer good.
        chart.table = &results;
        visible = ui::make_button(WidgetKind::PushButton, 0, 0, SmallButton, MsgS, -KeyAltS,
                                  visible_pressed);
        Widget* const list[] = {&parts.frame, &parts.title_bar, &parts.esc, &parts.title,
                                &dash, &title, &model_label, &map, &element_label, &name_label,
                                &conversion, &bars_label, &bar_selector.group, &segments_label,
                                &segment_selector.group, &chart, &visible, nullptr};
        // The list has 18 entries with its closing null. A widget added beyond the size of members
        // stops the build here instead of writing past the array.
        static_assert(sizeof list / sizeof list[0] <= sizeof members / sizeof members[0]);
        int i = 0;
        for (Widget* w : list) members[i++] = w;
        top = {0, 0};
        first_level = 0;
        bar_level = segment_level = 0;
        levels_known = false;
        results.reset();
    }
};

ChartState& chart_controls() { return ui::built_once<ChartState>(); }
CompositeWindow& composite_window() { return ui::built_once<CompositeWindow>(); }

// Chart geometry -------------------------------------------------------------------------

int plot_width(const CompositeChart* c) { return c->width - 19 * CharWidth; }

using charts::to_pixels;

// Left edge of the i-th drawn bar; hidden bars are not counted in i. A bar is three units wide
// with a gap of one before it: with a unit of 10, bars start 10, 50 and 90 pixels right of the
// axis.
int bar_left(const CompositeChart* c, int i) {
    return c->axis_x + c->unit * (i + 1) + c->bar_width * i;
}

bool drawn(const CompositeChart* c, const model::Element* e) {
    return c->show_all || !e->hidden;
}

// Places the G and F buttons and the scroll bar (every draw: they follow the chart).
void place_controls(CompositeChart* c) {
    // Also derives the axis position and plot height from the chart's current x and y, which the
    // drawing functions and bar_left rely on, so it has to run before them.
    ChartState& controls = chart_controls();
    const int pwc = plot_width(c);
    const int ph = c->height - 2 * Margin - 10 * CharWidth - LineHeight;
    c->plot_height = ph;
    c->axis_x = c->x + 6 * CharWidth;
    c->axis_bottom = c->y + ph;
    controls.numbers.x = controls.freeze.x = c->axis_x + pwc - 20;
    controls.numbers.y = c->axis_bottom + 2;
    controls.freeze.y = c->axis_bottom + 14;
    controls.bar.kind = WidgetKind::VScrollBar;
    controls.bar.x = c->axis_x + pwc + 10 * CharWidth;
    controls.bar.y = c->y;
    controls.bar.width = ui::ScrollBarWidth;
    controls.bar.height = ph - 1;
    controls.bar.owner = c;
    controls.bar.keys = 1;
}

// Scale top: the next of 0.1, 0.25, 0.5, 1.0 above the largest bar, or the largest bar
// itself; a frozen scale never shrinks below the top it was frozen at.
float scale_top_for(float largest) {
    ChartState& controls = chart_controls();
    // The limits below 1 are exclusive, so that a bar of exactly 0.25 gets a top of 0.5 and some
    // air above it; 1.0 keeps 1.0, and 1.3 becomes its own top.
    float t = largest < 0.1f    ? 0.1f
              : largest < 0.25f ? 0.25f
              : largest < 0.5f  ? 0.5f
              : largest <= 1.0f ? 1.0f
                                : largest;
    // A frozen scale can still grow: frozen at 0.5, a largest bar of 0.2 keeps 0.5, but one of 0.7
    // gives 1.0, as it would not fit otherwise.
    if (controls.fixed && t < controls.frozen_top) t = controls.frozen_top;
    return t;
}

// Lines each table row needs so that five-character numbers of neighbouring columns do not
// collide. A column is four units wide. With 8-pixel characters a unit of 10 needs one line, a
// unit of 7 two (28 is under 40, 56 is not) and a unit of 4 three.
int rows_per_name(const CompositeChart* c) {
    if (8 * c->unit < 5 * CharWidth) return 3;
    if (4 * c->unit < 5 * CharWidth) return 2;
    return 1;
}

void draw_axes(const CompositeChart* c, const model::NiceScale& s) {
    gfx::set_colour(colours::role[2]);
    gfx::line(c->axis_x, c->axis_bottom, c->axis_x, c->axis_bottom - c->plot_height);
    gfx::line(c->axis_x, c->axis_bottom, c->axis_x + plot_width(c), c->axis_bottom);
    gfx::set_text_justify(gfx::RightText, gfx::VCenterText);
    // Uses scale_top, which draw_chart must have set from the same scale, or the ticks would not
    // match the bars.
    const float per_unit = float(c->plot_height) / c->scale_top;
    for (int i = 0; i <= s.intervals; ++i) {
        const float v = float(i) * s.step;
        const int y = c->axis_bottom - int(v * per_unit);
        gfx::line(c->axis_x - 2, y, c->axis_x + 2, y);
        char text[32];
        std::snprintf(text, sizeof text, "%g", double(v));
        gfx::out_text_xy(c->axis_x - 4, y, text);
    }
    gfx::set_text_justify(gfx::LeftText, gfx::TopText);
}

// The plot is cleared up to x = W of the window (the chart stands at ChartX in it); a
// repair moves the chart, and the edge moves with it.
void clear_plot(const CompositeChart* c) {
    // Starts one pixel right of the vertical axis and ends one above the horizontal one, so both
    // lines drawn before by draw_axes survive. The legend column is cleared too.
    gfx::set_fill_style(gfx::SolidFill, colours::role[1]);
    gfx::bar(c->axis_x + 1, c->axis_bottom - c->plot_height, c->x - ChartX + c->width,
             c->axis_bottom - 1);
}

void draw_bar_names(const CompositeChart* c) {
    const model::CompositeResults& t = *c->table;
    gfx::set_colour(colours::role[2]);
    gfx::set_text_style(gfx::DefaultFont, gfx::VertDir, 1);
    // b walks the table, i counts the columns in use: a hidden bar takes no column and leaves no
    // gap. The other drawing loops pair their indices the same way.
    for (int b = 0, i = 0; b < t.x_count; ++b) {
        if (!drawn(c, t.x_elements[b])) continue;
        gfx::out_text_xy(bar_left(c, i) + LineHeight, c->axis_bottom + Margin, t.x_elements[b]->name);
        ++i;
    }
    // Back to horizontal text, which the legend and the table of numbers expect.
    gfx::set_text_style(gfx::DefaultFont, gfx::HorizDir, 1);
}

void draw_bars_and_legend(const CompositeChart* c) {
    const model::CompositeResults& t = *c->table;
    clear_plot(c);
    // Bars stand one pixel above the axis line so that they do not paint over it.
    const int base = c->axis_bottom - 1;
    const int highest = base - c->plot_height;  // a bar exactly at the scale top
    for (int b = 0, i = 0; b < t.x_count; ++b) {
        if (!drawn(c, t.x_elements[b])) continue;
        const int left = bar_left(c, i), right = left + c->bar_width;
        float sum = 0.0f;
        int y0 = base;
        // Stacked from the bottom with the last segment, so that the first lies on top.
        for (int s = t.y_count - 1, k = c->visible_segments - 1; s >= 0; --s) {
            if (!drawn(c, t.y_elements[s])) continue;
            const float v = t.contribution[b][s];
            // A segment left out here adds nothing to sum either, so the next one closes up. The
            // comparison is also false for a NaN, which is skipped.
            if (v > SmallestSegment) {
                sum += v;
                // Each edge comes from the running sum, not from the height of one segment, so
                // rounding does not add up. With a plot height of 200 and a scale top of 0.5,
                // segments of 0.2 and 0.1 end 80 and 120 pixels above base.
                int y1 = base - to_pixels(float(c->plot_height) * sum / c->scale_top);
                // On a scale up to 1, a pile of exactly 1 then ends level with the upper end of
                // the axis line instead of one pixel above it.
                if (sum == 1.0f) ++y1;
                // Only a damaged value (an infinity) reaches above the axis top.
                if (y1 < highest) y1 = highest;
                charts::set_fill_style(k);
                gfx::bar(left, y0, right, y1);
                y0 = y1;
            }
            // Counted down for each shown segment, even one too thin to draw, so that k equals the
            // segment's place in the legend and both get the same fill.
            --k;
        }
        ++i;
    }
    const int x = c->x + c->width - 13 * CharWidth;
    for (int s = 0, k = 0; s < t.y_count; ++s) {
        if (!drawn(c, t.y_elements[s])) continue;
        const int y = c->y + LineHeight * (k + 1);
        gfx::set_colour(colours::role[2]);
        // No room for another entry: dots take its place and the rest of the legend is left out.
        if (!(y < c->axis_bottom - LineHeight + 60)) {
            gfx::out_text_xy(x, y, "...");
            break;
        }
        charts::set_fill_style(k);
        gfx::bar(x, y, x + 2 * CharWidth, y + LineHeight);
        gfx::out_text_xy(x + 3 * CharWidth, y, t.y_elements[s]->name);
        ++k;
    }
}

// Offset of the first row, from the scroll position (0 shows the first rows).
int row_offset(int rows, int fit) {
    ChartState& controls = chart_controls();
    // The upper bound comes first: when all rows fit, rows - fit is zero or negative and the next
    // line lifts the position to 0. With 30 rows and room for 12, ScrollToEnd becomes 18 and the
    // offset 0, which leaves the last row on the axis; position 0 gives offset 18 and shows the
    // first row at the top.
    if (controls.bar.position > rows - fit) controls.bar.position = rows - fit;
    if (controls.bar.position < 0) controls.bar.position = 0;
    const int offset = rows - fit - controls.bar.position;
    return offset > 0 ? offset : 0;
}

void draw_numbers(CompositeChart* c, int r) {
    ChartState& controls = chart_controls();
    const model::CompositeResults& t = *c->table;
    clear_plot(c);
    // Columns narrower than six characters drop the leading zero of their numbers.
    const bool narrow = 4 * c->unit < 6 * CharWidth;
    gfx::set_colour(colours::role[2]);
    gfx::set_line_style(gfx::DottedLn, 0, gfx::NormWidth);
    const int n = c->visible_segments;
    const int fit = c->plot_height / (LineHeight * r);
    const int offset = row_offset(n, fit);
    // Where the first row would start if the last one ended on the axis. With more rows than fit,
    // this lies above the plot, and the offset moves the rows down into view.
    const int base = c->axis_bottom - n * r * LineHeight;
    const auto fits = [c](int y) { return c->axis_bottom - LineHeight > y && y > c->axis_bottom - c->plot_height; };
    for (int b = 0, col = 0; b < t.x_count; ++b) {
        if (!drawn(c, t.x_elements[b])) continue;
        for (int s = 0, j = 0; s < t.y_count; ++s) {
            if (!drawn(c, t.y_elements[s])) continue;
            // With several lines per row the columns take turns: for r = 3, columns 0, 1 and 2 use
            // the third, second and first line, and column 3 the third again.
            int y = base - 2 - (col % r) * LineHeight + (j + offset) * r * LineHeight;
            if (r > 1) y += (r - 1) * LineHeight;
            ++j;
            if (!fits(y)) continue;  // scrolled out: the bar's page and total show it
            char text[6];
            number_text(t.contribution[b][s], narrow, text);
            gfx::out_text_xy(bar_left(c, col), y, text);
        }
        ++col;
    }
    // Just right of the last column: four units per shown bar and one closing gap. The segment
    // names start here and the separating lines end here.
    const int x = c->axis_x + (4 * c->visible_bars + 1) * c->unit + 2 * CharWidth - 2;
    for (int s = 0, j = 0; s < t.y_count; ++s) {
        if (!drawn(c, t.y_elements[s])) continue;
        const int y = base + (j + offset) * r * LineHeight - 2;
        ++j;
        if (!fits(y)) continue;
        // Lines separate the rows only where a row takes several text lines and could be misread.
        if (r > 1) gfx::line(c->axis_x, y - 2, x, y - 2);
        gfx::out_text_xy(x + CharWidth, y, t.y_elements[s]->name);
    }
    // The dotted style was for the row lines only; the scroll bar below is drawn with solid ones.
    gfx::set_line_style(gfx::SolidLn, 0xFFFF, gfx::NormWidth);
    controls.bar.no_thumb = 0;
    // Page and total are counted in table rows, not in text lines, the same unit as the position
    // that row_offset clamps.
    controls.bar.page = fit;
    controls.bar.total = n;
    ui::draw(&controls.bar);
}

// Window --------------------------------------------------------------------------------

int show_error(int code, const model::CompositeResults& r) {
    if (code != model::CompositeOk) {
        const char* element = r.failed_element ? r.failed_element->name : "";
        ui::analysis_error(code, element, r.failed_attribute_name);
    }
    return code;
}

void close_window() {
    // Undoes the two last steps of open_window, ui::show and the push of the Composite screen. One
    // without the other would leave the screen stack out of step with the windows.
    ui::close(&composite_window().window);
    screen_state::pop();
}

void esc_pressed() { close_window(); }

// The chart area cleared, then the chart with its buttons and the "S" button.
void redraw_chart_area() {
    CompositeWindow& win = composite_window();
    ui::select_window(&win.window);
    {
        gfx::SettingsGuard guard;
        mouse::hide();
        gfx::set_fill_style(gfx::SolidFill, colours::role[1]);
        gfx::bar(AreaX, AreaY, AreaX + AreaWidth, AreaY + AreaHeight);
        mouse::show();
    }
    // The cleared area takes the buttons with it. draw_chart draws G and F itself, but the "S"
    // button is a widget of the window and has to be drawn separately.
    ui::draw(&win.chart);
    ui::draw(&win.visible);
}

void visible_pressed() {
    // redraw_chart_area is handed over as the callback, because draw_chart reads the show-all
    // setting and the hidden flags afresh on each draw.
    editor::open_visible_elements(screens::context().model, &composite_window().visible,
                                  redraw_chart_area);
}

void numbers_pressed() {
    CompositeWindow& win = composite_window();
    win.chart.numbers = !win.chart.numbers;
    // The value is out of range on purpose until the next draw of the numbers clamps it in
    // row_offset.
    chart_controls().bar.position = ScrollToEnd;
    if (!win.chart.numbers) chart_controls().bar.no_thumb = 1;  // hidden: ignores clicks
    redraw_chart_area();
}

void freeze_pressed() {
    ChartState& controls = chart_controls();
    controls.fixed = !controls.fixed;
    controls.freeze.id = controls.fixed ? 1 : 0;
    // Freezing keeps the scale on display, so only the button is drawn. Releasing may let the
    // scale shrink to the present bars, which takes a full redraw.
    if (controls.fixed) {
        controls.frozen_top = controls.last_top;
        ui::draw(&controls.freeze);
    } else {
        redraw_chart_area();
    }
}

void select_levels() {
    CompositeWindow& win = composite_window();
    // Puts both groups back to the accepted levels: with first_level 2 and bar_level 5, button 3
    // is current. It does not draw, so callers draw the groups when they are already on screen.
    win.bar_selector.group.current = win.bar_level - win.first_level;
    win.segment_selector.group.current = win.segment_level - win.first_level;
}

// Both selectors: a level above the top element or below the model's deepest level is
// refused by putting the old one back; a level pair whose table fails keeps the old pair.
void level_chosen(Group* group, int id, int key) {
    CompositeWindow& win = composite_window();
    const int before = group->current;
    ui::select(group, id, key);
    // Choosing the current level again must not recompute the table or lose the scroll position.
    if (group->current == before) return;
    model::Model& m = screens::context().model;
    const int bar = win.bar_selector.group.current + win.first_level;
    const int segment = win.segment_selector.group.current + win.first_level;
    const int lowest = model::deepest_level(m);
    const auto refused = [&](int level) { return level < win.top.level || level > lowest; };
    if (refused(bar) || refused(segment)) {
        // Only one selector has just changed and the other still holds an accepted level, so one
        // group needs drawing. g is picked before select_levels puts the old indices back.
        Group& g = refused(bar) ? win.bar_selector.group : win.segment_selector.group;
        select_levels();
        ui::draw(&g);
        return;
    }
    // Computed apart from win.results, which the chart draws from: if the new pair fails, the
    // shown table is still whole and matches the old levels.
    model::CompositeResults trial;
    const int code = compute_table(m, win.top, bar, segment, trial);
    if (code != model::CompositeOk) {
        select_levels();
        ui::draw(&win.bar_selector.group);
        ui::draw(&win.segment_selector.group);
        // Comes after the selectors are restored and drawn, and takes the failing names from
        // trial, not from the table still on display.
        show_error(code, trial);
        return;
    }
    win.results = trial;
    win.bar_level = bar;
    win.segment_level = segment;
    chart_controls().bar.position = ScrollToEnd;
    redraw_chart_area();
}

// The overview map of `levels` levels from `first` around the element's row, and the
// element's name right of it.
void place_map(int first, int levels, int position) {
    // The width follows the number of levels and the labels follow the width: 4 levels make 80
    // pixels, so the map ends at 168 and the labels stand at 188 and 286.
    CompositeWindow& win = composite_window();
    win.map.x = MapX;
    win.map.y = MapY;
    win.map.width = MapLevelWidth * levels;
    win.map.height = MapHeight;
    win.map.view = &editor::view();
    win.map.visible_levels = levels;
    win.map.visible_positions = MapPositions;
    win.map.first_level = first;
    // Puts the element's row in the middle of the 20 shown. Near the top of a level the result is
    // negative: position 3 gives -7.
    win.map.first_position = position - MapRowsAbove;
    const int right = win.map.x + win.map.width;
    win.element_label.x = right + 20;
    win.name_label.x = right + 118;
}

// Common path of open and reopen. An empty cell or a table that cannot be computed ends it before
// the window is shown or the screen pushed, and before the chosen levels are replaced.
void open_window(model::Model& m, model::Cell cell, bool keep_levels) {
    CompositeWindow& win = composite_window();
    place_controls(&win.chart);
    win.visible.x = ChartX + ChartWidth - 13 * CharWidth - 20;
    win.visible.y = ChartY + ChartHeight - 2 * Margin - 10 * CharWidth + 17;

    model::Element* top = model::element_at(m, cell.level, cell.position);
    if (!top) return;
    // The selectors cover the chain through the element: up along first parents to first, down
    // along first children to deepest.
    const int deepest = model::descend_first_children(m, cell).level;
    const int first = model::climb_first_parents(m, cell).level;
    // The deepest level in bars of the element's own, or the last ones, within its levels.
    const bool kept = keep_levels && win.levels_known;
    // The lower bound is applied last and wins. For an element on level 2 with descendants down to
    // 5, a kept level 7 becomes 5 and a kept level 1 becomes 2.
    const auto clamp = [&](int level) { return std::max(std::min(level, deepest), cell.level); };
    const int bar = clamp(kept ? win.bar_level : deepest);
    const int segment = clamp(kept ? win.segment_level : cell.level);

    model::CompositeResults& r = win.results;
    if (show_error(compute_table(m, cell, bar, segment, r), r) != model::CompositeOk) return;

    win.top = cell;
    win.first_level = first;
    win.bar_level = bar;
    win.segment_level = segment;
    win.levels_known = true;

    win.conversion.text = charts::conversion_text(m.conversion_mode);
    win.title_text = m.title;
    win.name_text = top->name;
    const int levels = deepest - first + 1;
    win.bar_selector.set_count(levels);
    win.segment_selector.set_count(levels);
    // Needs first_level and both levels set above, and comes before ui::show so that the window
    // opens with the right buttons chosen.
    select_levels();
    place_map(first, levels, cell.position);
    chart_controls().bar.position = ScrollToEnd;
    chart_controls().bar.no_thumb = win.chart.numbers ? 0 : 1;
    win.chart.scale_top = 1.0f;
    win.visible.id = editor::visible_button_state();
    ui::show(&win.window);
    screen_state::push(screens::Composite);
}

void write_report(const screens::Context& c, std::string& out, bool tabs) {
    CompositeWindow& win = composite_window();
    // Without an open window there is no current table, and out stays as it was. Otherwise the
    // report uses the table on display and computes nothing anew.
    if (!ui::is_open(&win.window)) return;
    report::composite_report(c.model, c.model_name, win.top, win.bar_level, win.segment_level,
                             win.results, !editor::show_all(), tabs, out);
}

}  // namespace

int compute_table(model::Model& m, model::Cell top, int bar_level, int segment_level,
                  model::CompositeResults& table) {
    return model::composite_table(m, top.level, top.position, bar_level, segment_level, table);
}

void number_text(float value, bool narrow, char out[6]) {
    char text[32];
    // Three significant digits, then cut to five characters: 0.0123 becomes "0.012", and ".012"
    // when narrow. The cut is harmless for shorter texts, which end before it.
    std::snprintf(text, sizeof text, "%.3g", double(value));
    text[5] = '\0';
    // Only a lone "0" becomes "0.0" (so ".0"): a lone digit such as "1" is a value of its own.
    if (narrow && std::strcmp(text, "0") == 0) std::snprintf(text, sizeof text, "0.0");
    // Moving strlen(text) bytes from the second character on takes the terminator along. The
    // ranges overlap, hence memmove.
    if (narrow && text[0] == '0')
        std::memmove(text, text + 1, std::strlen(text));
    std::snprintf(out, 6, "%s", text);
}

void draw_chart(Widget* w) {
    ChartState& controls = chart_controls();
    CompositeChart* c = static_cast<CompositeChart*>(w);
    if (!c->table) return;
    const model::CompositeResults& t = *c->table;
    gfx::SettingsGuard guard;
    gfx::set_write_mode(gfx::CopyPut);
    gfx::set_line_style(gfx::SolidLn, 0xFFFF, gfx::NormWidth);
    gfx::set_text_style(gfx::DefaultFont, gfx::HorizDir, 1);
    gfx::set_text_justify(gfx::LeftText, gfx::TopText);
    // A repair draws the chart at a position relative to the piece it restores; the
    // buttons and the scroll bar are placed for the draw and put back afterwards, so that
    // their hit tests keep using the window's coordinates.
    const int home[6] = {controls.numbers.x, controls.numbers.y, controls.freeze.x,
                         controls.freeze.y, controls.bar.x, controls.bar.y};
    place_controls(c);

    // Taken from the editor on every draw, before drawn is first used, since the counts below and
    // all the drawing loops depend on it.
    c->show_all = editor::show_all() ? 1 : 0;
    c->bar_count = t.x_count;
    c->visible_bars = c->visible_segments = 0;
    for (int b = 0; b < t.x_count; ++b) c->visible_bars += drawn(c, t.x_elements[b]);
    for (int s = 0; s < t.y_count; ++s) c->visible_segments += drawn(c, t.y_elements[s]);

    // Hidden bars and segments count here as well, so hiding elements does not change the scale. A
    // NaN sum fails the comparison and is passed over.
    float largest = 0.0f;
    for (int b = 0; b < t.x_count; ++b) {
        float sum = 0.0f;
        for (int s = 0; s < t.y_count; ++s) sum += t.contribution[b][s];
        if (sum > largest) largest = sum;
    }
    const float top = scale_top_for(largest);
    // The top before nice_scale rounds it to whole steps. Freezing stores this one, and a later
    // draw passes it through nice_scale again.
    controls.last_top = top;
    const model::NiceScale scale = model::nice_scale(0.0f, top);
    c->scale_top = scale.end;

    // Each bar takes three units and a gap, plus one gap at the end. A plot of 458 pixels with 5
    // bars gives 458 / 21 = 21, so bars of 63. Without shown bars the divisor is 1, not 0.
    c->unit = plot_width(c) / (4 * c->visible_bars + 1);
    // Keeps a few bars from filling the plot: no bar is wider than 90 pixels.
    if (c->unit > 30) c->unit = 30;
    c->bar_width = 3 * c->unit;

    mouse::hide();
    draw_axes(c, scale);
    // Needs the unit worked out above, as do all bar positions. The axes and names may come before
    // the plot is cleared because the clearing spares them.
    const int r = rows_per_name(c);
    if (!c->numbers) controls.bar.no_thumb = 1;
    draw_bar_names(c);
    if (c->numbers)
        draw_numbers(c, r);
    else
        draw_bars_and_legend(c);
    mouse::show();
    ui::draw(&controls.numbers);
    ui::draw(&controls.freeze);
    controls.numbers.x = home[0], controls.numbers.y = home[1];
    controls.freeze.x = home[2], controls.freeze.y = home[3];
    controls.bar.x = home[4], controls.bar.y = home[5];
}

// Over the chart the wheel scrolls the table of numbers, as its bar does; everything
// else goes on to the widgets below.
int handle_chart(Widget*, int key) {
    if (!ui::is_wheel_code(key)) return 0;
    return ui::handle_scroll_bar(&chart_controls().bar, key);
}

void install_chart(Widget* w) {
    ChartState& controls = chart_controls();
    registry::register_mouse_region(w->x, w->y, w->width, w->height, w);
    // Has to come before the three installs, which need the controls at their places in the
    // window.
    place_controls(static_cast<CompositeChart*>(w));
    ui::install(&controls.numbers);
    ui::install(&controls.freeze);
    ui::install(&controls.bar);
}

void open(model::Model& m, model::Cell cell) { open_window(m, cell, false); }

// Unlike open, keeps the levels chosen last, fitted to the element under the cursor.
void reopen(const screens::Context& c) { open_window(c.model, c.cursor, true); }

void register_classes() {
    ui::set_widget_class(WidgetKind::CompositeChart,
                         {draw_chart, install_chart, handle_chart, false});
}

void register_screens() {
    screens::define(screens::Composite, {.reopen = reopen, .report = write_report});
}

Window* window() { return &composite_window().window; }
CompositeChart* chart() { return &composite_window().chart; }
Button* visible_button() { return &composite_window().visible; }
Button* numbers_button() { return &chart_controls().numbers; }
Button* freeze_button() { return &chart_controls().freeze; }
ScrollBar* scroll_bar() { return &chart_controls().bar; }
Group* bar_selector() { return &composite_window().bar_selector.group; }
Group* segment_selector() { return &composite_window().segment_selector.group; }
int bar_level() { return composite_window().bar_level; }
int segment_level() { return composite_window().segment_level; }
bool frozen() { return chart_controls().fixed; }

// Also forgets the levels kept for reopening, and the frozen scale.
void reset() {
    chart_controls().reset();
    composite_window().reset();
}

}  // namespace composite_chart
