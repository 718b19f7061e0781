/*
 * Shows weights as bars or as numbers, lets the user change them by pointer or keyboard, and
 * carries them between a model element and the widget. bars_load fills the widget,
 * draw_weight_bars computes the geometry that drawing, hit tests and region registration depend
 * on, and bars_store writes normalised weights back. Input goes to handle_bars or handle_numbers
 * according to the numeric flag. Values are not rescaled while the user edits; that happens on a
 * mode toggle or a store. The widget drawn last, the text being typed and the narrow flag are
 * shared by all widgets of the kind.
 */
#include "ui/weight_bars.h"

#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>

#include "base/colours.h"
#include "input/keys.h"
#include "input/registry.h"
#include "model/history.h"
#include "model/model.h"
#include "platform/gfx.h"
#include "ui/caret.h"
#include "ui/scroll.h"

namespace ui {
namespace {

constexpr int MaxUnit = 12;
constexpr int LabelSpace = 2 * Margin + 10 * CharWidth;  // below the baseline
constexpr int CellChars = 5;
constexpr int HitTolerance = 10;  // pixels around a bar's top that grab it

// Shared by every widget of the kind: the numeric-mode toggle acts on the one drawn last,
// and only one value is ever being typed.
struct WeightBarsState {
    // Not owned: the widget must still exist when bars_toggle_numeric runs, unless
    // reset_weight_bars has cleared the pointer.
    WeightBars* last;
    char edit[BarsEditSize];
    bool narrow;
    void reset() {
        last = nullptr;
        edit[0] = 0;
        narrow = false;
    }
};
WeightBarsState state{nullptr, {0}, false};

int bar_count(const WeightBars* b) {
    // Loops go through this count rather than the raw field, which keeps their indexes inside the
    // fixed arrays of MaxBars entries.
    if (b->count < 0) return 0;
    return b->count > MaxBars ? MaxBars : b->count;
}

bool editable(const WeightBars* b) {
    return b->kind == WidgetKind::WeightBars && b->weight_set == DirectSet;
}

// One unit of gap, then a pitch of four units: three of bar and one of gap. With x 0 and unit 12
// the bars start at 12, 60 and 108, each 36 wide.
int bar_left(const WeightBars* b, int i) { return b->x + b->unit + 4 * b->unit * i; }

// Rows over which the numbers of narrow bars are staggered.
int stagger(const WeightBars* b) {
    // Unit 4 gives 32 and so three rows; unit 9 gives 72, then 36, and so two; from unit 10 on,
    // the numbers share one row.
    if (8 * b->unit < 40) return 3;
    if (4 * b->unit < 40) return 2;
    return 1;
}

// A narrow cell has room for one character less.
int cell_chars(bool narrow) { return CellChars - (narrow ? 1 : 0); }

int cell_y(const WeightBars* b, int i) {
    // Row 0 is the lowest; each further row stands one LineHeight higher.
    return b->y + b->area_height - 20 - (i % stagger(b)) * LineHeight;
}

// Height in pixels of value v on the bar scale (0 for a scale without a maximum).
float scaled(const WeightBars* b, float v) {
    return b->maximum > 0 ? float(b->area_height) * v / b->maximum : 0.0f;
}

void geometry(WeightBars* b) {
    const int n = bar_count(b);
    // n bars need 4n + 1 units, counting the gap before the first. Width 400 with 10 bars gives
    // 400 / 41 = 9, a pitch of 36 and narrow cells; with 5 bars it gives 19, capped at 12, and the
    // pitch of 48 is not narrow. No bars divides by 1.
    b->unit = b->width / (4 * n + 1);
    if (b->unit > MaxUnit) b->unit = MaxUnit;
    b->bar_width = 3 * b->unit;
    b->area_height = b->height - LabelSpace;
    state.narrow = 4 * b->unit < 48;
}

// Three significant digits cut to the cell; narrow cells drop the 0 of "0.".
void shown_text(const char* text, char out[BarsEditSize]) {
    std::snprintf(out, BarsEditSize, "%s", text);
    // The ranges overlap, hence memmove; the length of the old string equals the rest plus its
    // terminator, so "0.25" moves four bytes and becomes ".25".
    if (state.narrow && out[0] == '0' && out[1] == '.') std::memmove(out, out + 1, std::strlen(out));
}

void value_text(float v, char out[BarsEditSize]) {
    char full[32];
    // One third becomes "0.333". 0.0625 prints as six characters and the next line cuts it to
    // "0.062".
    std::snprintf(full, sizeof full, "%.3g", double(v));
    std::snprintf(out, BarsEditSize, "%.5s", full);  // cut to the cell's five characters
}

void load_edit(const WeightBars* b) {
    // An index outside the array falls back to the first value instead of reading past it.
    const int i = b->current >= 0 && b->current < MaxBars ? b->current : 0;
    value_text(b->values[i], state.edit);
}

void fill(int x1, int y1, int x2, int y2, int colour) {
    gfx::set_fill_style(gfx::SolidFill, colour);
    gfx::bar(x1, y1, x2, y2);
}

void prepare_pen() {
    gfx::set_write_mode(gfx::CopyPut);
    gfx::set_line_style(gfx::SolidLn, 0xFFFF, gfx::NormWidth);
    gfx::set_text_style(gfx::DefaultFont, gfx::HorizDir, 1);
    gfx::set_text_justify(gfx::LeftText, gfx::TopText);
}

void draw_bar(const WeightBars* b, int i) {
    const int left = bar_left(b, i), right = left + b->bar_width;
    const int base = b->y + b->area_height - 1;
    // The + 1 makes the filled rows equal the scaled height, as both ends are drawn: with y 0,
    // area height 100 and maximum 1, the value 0.25 gives top 99 - 25 + 1 = 75, and rows 75 to 99
    // are 25.
    int top = int(float(base) - scaled(b, b->values[i]) + 1.0f);
    // A typed value above the maximum would reach out of the widget.
    if (top < b->y) top = b->y;
    const bool hollow = editable(b) && i == b->current;
    fill(left, top, right, base, colours::role[hollow ? 1 : 2]);
    gfx::set_colour(colours::role[2]);
    gfx::rectangle(left, top, right, base);
    // Clearing the space above the bar removes what is left of a taller one, so a single bar can
    // be repainted without redrawing the widget.
    if (top - 1 >= b->y) fill(left, b->y, right, top - 1, colours::role[1]);
}

void draw_cell(const WeightBars* b, int i) {
    const int tx = bar_left(b, i), ty = cell_y(b, i);
    const bool current = editable(b) && i == b->current;
    char text[BarsEditSize];
    if (current) {
        // The current cell shows the typed text and not the stored value, so an unfinished entry
        // such as "0." stays as typed. load_edit must have filled the buffer for this bar
        // beforehand.
        shown_text(state.edit, text);
    } else {
        char v[BarsEditSize];
        value_text(b->values[i], v);
        shown_text(v, text);
    }
    const colours::ColourPair pair =
        current ? colours::ColourPair{colours::role[6], colours::role[5]}
                : colours::ColourPair{colours::role[2], colours::role[1]};
    fill(tx - 1, ty - 1, tx + cell_chars(state.narrow) * CharWidth, ty + 8, pair.background);
    gfx::set_colour(pair.foreground);
    gfx::move_to(tx, ty);
    gfx::out_text(text);
    if (current) caret(true);
}

// Redraws from a handler: pointer hidden, settings kept.
void paint_bar(const WeightBars* b, int i) {
    gfx::SettingsGuard guard;
    prepare_pen();
    mouse::hide();
    draw_bar(b, i);
    mouse::show();
}

void paint_cell(const WeightBars* b, int i) {
    gfx::SettingsGuard guard;
    prepare_pen();
    mouse::hide();
    draw_cell(b, i);
    mouse::show();
}

// The value is stored after each edit, so no separate confirmation is needed when the user leaves
// the cell.
void take_edit(WeightBars* b) { b->values[b->current] = bars_edit_value(state.edit); }

int handle_bars(WeightBars* b, int key) {
    const int n = bar_count(b);
    const int p = mouse_x() - b->x;
    // Height of the pointer above the baseline, growing upwards like the values.
    const int q = b->y + b->area_height - mouse_y();
    const int spacing = 4 * b->unit;
    // Division cuts toward zero, so without the p >= 0 test a pointer just left of the widget
    // would count as bar 0. The gap to the left of a bar belongs to that bar.
    const int hit_bar = spacing > 0 && p >= 0 ? p / spacing : -1;
    // The index tests come first because the last condition reads values[hit_bar]. With area
    // height 200, maximum 1 and value 0.5, the bar is grabbed for q from 91 to 109.
    const bool hit = hit_bar >= 0 && hit_bar < n && q >= 0 &&
                     std::abs(q - int(scaled(b, b->values[hit_bar]))) < HitTolerance;
    const int old = b->current;
    float& value = b->values[b->current];
    switch (key) {
    case MouseLeftDown:
        if (hit) {
            b->current = hit_bar;
            paint_bar(b, old);
            paint_bar(b, b->current);
        }
        break;
    case MouseLeftDrag:
        // The bar must still be within reach of the pointer at each drag event; as its top follows
        // the pointer, a steady drag keeps hold while a sudden jump loses it.
        if (hit && hit_bar == b->current && b->area_height > 0) {
            value = float(q) / float(b->area_height) * b->maximum;
            paint_bar(b, b->current);
        }
        break;
    case KeyUp:
        // One key press moves the top by one pixel: 0.005 for a maximum of 1 on an area 200 high.
        if (b->area_height > 0) value += b->maximum / float(b->area_height);
        if (value > b->maximum) value = b->maximum;
        paint_bar(b, b->current);
        break;
    case KeyDown:
        if (b->area_height > 0) value -= b->maximum / float(b->area_height);
        if (value < 0) value = 0;
        paint_bar(b, b->current);
        break;
    case KeyLeft:
    case KeyRight:
        if (key == KeyLeft && b->current > 0) --b->current;
        if (key == KeyRight && b->current < n - 1) ++b->current;
        if (b->current != old) {
            paint_bar(b, old);
            paint_bar(b, b->current);
        }
        break;
    default:
        break;
    }
    return -1;
}

int hit_cell(const WeightBars* b) {
    const int q = b->y + b->area_height - mouse_y();
    for (int i = 0; i < bar_count(b); ++i) {
        const int p = mouse_x() - bar_left(b, i);
        const int k = i % stagger(b);
        // Each stagger row has its own band of q: 10 to 20 for row 0, 20 to 30 for row 1. Where
        // two cells share a point, the lower index wins.
        if (p >= 0 && p < CellChars * CharWidth && q >= 10 + k * 10 && q <= 20 + k * 10) return i;
    }
    return -1;
}

int handle_numbers(WeightBars* b, int key) {
    const int n = bar_count(b);
    int target = -1;
    if (key == MouseLeftDown) target = hit_cell(b);
    if (key == KeyLeft && b->current > 0) target = b->current - 1;
    if (key == KeyRight && b->current < n - 1) target = b->current + 1;
    if (target >= 0) {
        caret(false);
        const int old = b->current;
        // current changes before load_edit so that the buffer takes the new bar's value; then the
        // old cell is painted from its stored value and the new one from the buffer.
        b->current = target;
        load_edit(b);
        paint_cell(b, old);
        paint_cell(b, b->current);
        return -1;
    }
    // Backspace on an empty buffer reports no change but still goes through here, storing 0.
    if (bars_edit_key(state.edit, key, state.narrow) || key == KeyBackspace) {
        take_edit(b);
        paint_cell(b, b->current);
    }
    return -1;
}

// As the pairwise computation judges it: beyond MaxPairwiseLinks there are no weights.
bool comparisons_complete(const model::Element& e, int n) {
    if (n > model::MaxPairwiseLinks) return false;
    // Indexes start at 1 and only pairs with i < j are checked: for n = 3 these are (1,2), (1,3)
    // and (2,3). With fewer than two links there is nothing to compare and the result is true.
    for (int j = 2; j <= n; ++j)
        for (int i = 1; i < j; ++i)
            if (model::get_comparison(e, i, j) == 0) return false;
    return true;
}

int link_total(const model::Element& e) {
    if (e.link_count < 0) return 0;
    return e.link_count > MaxBars ? MaxBars : e.link_count;
}

}  // namespace

bool bars_edit_key(char* edit, int key, bool narrow) {
    // The bounded length and the terminator written next keep a buffer without one from being read
    // past its end.
    const int length = int(strnlen(edit, BarsEditSize - 1));
    edit[length] = 0;
    if (key == KeyBackspace) {
        if (length == 0) return false;
        edit[length - 1] = 0;
        return true;
    }
    if (!((key >= '0' && key <= '9') || key == '.')) return false;
    // A second point would make a number that reads as its first part ("1.2.3" as 1.2).
    if (key == '.' && std::strchr(edit, '.')) return false;
    // A narrow cell shows "0.xyz" as ".xyz", so it has room for one more character.
    const bool room = length < cell_chars(narrow) ||
                      (narrow && length == 4 && std::strncmp(edit, "0.", 2) == 0);
    // In a narrow cell "0.12" is full by length but shows as ".12", so a 3 is accepted and gives
    // "0.123"; "1.25" refuses a fourth digit. The second test keeps the last byte for the
    // terminator.
    if (!room || length >= BarsEditSize - 1) return false;
    edit[length] = char(key);
    edit[length + 1] = 0;
    return true;
}

float bars_edit_value(const char* edit) {
    if (!edit[0]) return 0.0f;
    const double v = std::strtod(edit, nullptr);
    // A lone point reads as 0, because strtod finds no number in it. Negative and non-finite
    // results also become 0.
    return std::isfinite(v) && v >= 0 ? float(v) : 0.0f;
}

WeightBars* bars_drawn_last() { return state.last; }
const char* bars_edit_buffer() { return state.edit; }
bool bars_narrow() { return state.narrow; }
void reset_weight_bars() { state.reset(); }

void draw_weight_bars(Widget* w) {
    WeightBars* b = static_cast<WeightBars*>(w);
    const int n = bar_count(b);
    // Geometry comes first, since everything drawn below and the narrow flag depend on it.
    geometry(b);
    state.last = b;
    const int x = b->x, y = b->y, h = b->area_height, width = b->width;

    gfx::SettingsGuard guard;
    prepare_pen();
    gfx::set_colour(colours::role[2]);
    gfx::line(x, y + h, x, y);
    gfx::line(x - 4, y, x, y);
    gfx::line(x - 4, y + h / 2, x, y + h / 2);
    gfx::line(x - 4, y + h, x - 4 + width, y + h);

    gfx::set_text_style(gfx::DefaultFont, gfx::VertDir, 1);
    for (int i = n - 1; i >= 0; --i) {
        if (!b->labels[i]) continue;
        gfx::out_text_xy(x + (i + 1) * b->unit + 3 * b->unit * i + LineHeight, y + h + Margin,
                         b->labels[i]);
    }
    // Labels were written vertically; the numbers need horizontal text again.
    gfx::set_text_style(gfx::DefaultFont, gfx::HorizDir, 1);

    if (b->numeric) {
        fill(x + 1, y, x + 1 + width, y + h - 1, colours::role[1]);
        // The current cell draws from the shared buffer, so it is refilled here; a buffer left
        // from another widget must not show up.
        load_edit(b);
        for (int i = n - 1; i >= 0; --i) draw_cell(b, i);
    } else {
        fill(x + 1, y, x + width + 8, y + h - 1, colours::role[1]);
        for (int i = n - 1; i >= 0; --i) draw_bar(b, i);
    }
}

void install_weight_bars(Widget* w) {
    WeightBars* b = static_cast<WeightBars*>(w);
    // Installing starts again at the first bar. The regions below use unit, bar_width and
    // area_height, so the widget must have been drawn already.
    b->current = 0;
    for (int i = 0; i < bar_count(b); ++i)
        registry::register_mouse_region(bar_left(b, i), b->y, b->bar_width, b->area_height, b);
    // Left and Right are not registered on their own, so this range has to span their codes too.
    registry::register_key_range(KeyUp, KeyDown, b);
    registry::register_key_range('0', '9', b);
    registry::register_key(KeyBackspace, b);
    registry::register_key('.', b);
}

int handle_weight_bars(Widget* w, int key) {
    WeightBars* b = static_cast<WeightBars*>(w);
    if (bar_count(b) < 1 || !editable(b)) return -1;
    // The handlers index values[current] without checking it, so it is put in range before either
    // of them runs.
    if (b->current < 0 || b->current >= bar_count(b)) b->current = 0;
    InWindow place(b);
    return b->numeric ? handle_numbers(b, key) : handle_bars(b, key);
}

void bars_normalise(WeightBars* b) {
    const int n = bar_count(b);
    bool any = false;
    for (int i = 0; i < n; ++i) any = any || b->values[i] != 0.0f;
    if (any) {
        float sum = 0;
        for (int i = 0; i < n; ++i) sum += b->values[i];
        // Keeps a sum near zero out of the division. Otherwise 2, 1, 1 becomes 0.5, 0.25, 0.25.
        if (sum < 0.00001f) sum = 1;
        for (int i = 0; i < n; ++i) {
            b->values[i] /= sum;
            // Shares that would show as less than a thousandth after rounding are dropped; the
            // rest are not rescaled, so the sum can end slightly below 1.
            if (b->values[i] < 0.0005f) b->values[i] = 0;
        }
    } else if (b->weight_set == DirectSet) {
        for (int i = 0; i < n; ++i) b->values[i] = 1.0f / float(n);
    }
}

void bars_load(const model::Model& m, model::Element* e, WeightBars* b, int weight_set) {
    if (!e) {
        b->count = 0;
        return;
    }
    const int n = link_total(*e);
    b->weight_set = weight_set;
    b->count = n;
    b->maximum = 1.0f;
    // All entries are cleared, not just the first n, so no value or label of the previous element
    // remains.
    for (int i = 0; i < MaxBars; ++i) {
        b->values[i] = 0;
        b->labels[i] = nullptr;
    }
    if (b->current < 0 || b->current >= n) b->current = 0;
    // Weights of an unfinished matrix mean nothing: show them as 0.
    if (weight_set == PairwiseSet && !comparisons_complete(*e, n)) {
        // This writes to the element itself, not just to the widget, so the model is told before
        // the change.
        model::will_update(*e);
        for (int i = 0; i < n; ++i) e->pairwise_weight[i] = 0;
    }
    const float* weights = weight_set == PairwiseSet ? e->pairwise_weight : e->direct_weight;
    for (int i = 0; i < n; ++i) {
        b->values[i] = weights[i] > b->maximum ? b->maximum : weights[i];
        const model::Element* lower = model::element_at(m, e->link_level[i], e->link_position[i]);
        // The label points at the name in the model and is not a copy, so the bars must be loaded
        // again before that element goes away.
        b->labels[i] = lower ? lower->name : nullptr;
    }
}

void bars_store(model::Element* e, const WeightBars* b, int weight_set) {
    if (!e) return;
    model::will_change(*e);
    int n = bar_count(b);
    // The widget may hold more bars than the element has links; the smaller count limits the
    // writes.
    if (n > link_total(*e)) n = link_total(*e);
    float* weights = weight_set == PairwiseSet ? e->pairwise_weight : e->direct_weight;
    float sum = 0;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        sum += b->values[i];
        any = any || b->values[i] != 0.0f;
    }
    // Here the widget's kind decides whether equal shares are written, whereas bars_normalise goes
    // by the weight set.
    if (!any) {
        // The view beside the pairwise matrix never invents weights.
        if (b->kind != WidgetKind::WeightBarsView)
            for (int i = 0; i < n; ++i) weights[i] = 1.0f / float(n);
        return;
    }
    if (sum < 0.00001f) sum = 1;
    for (int i = 0; i < n; ++i) {
        // The division is done on a local copy, so storing leaves the widget's values as the user
        // entered them.
        const float v = b->values[i] / sum;
        weights[i] = v < 0.0005f ? 0 : v;
    }
}

void bars_toggle_numeric() {
    caret(false);
    WeightBars* b = state.last;
    if (!b) return;
    b->numeric = !b->numeric;
    bars_normalise(b);
    // The widget's position is relative to its group, so the guard must stand there before drawing
    // from outside the normal draw of the group.
    InWindow place(b);
    draw(b);
}

void register_weight_bars_classes() {
    set_widget_class(WidgetKind::WeightBars,
                     {draw_weight_bars, install_weight_bars, handle_weight_bars, true});
    // set_widget_class replaces the null entries with functions that do nothing, so this kind
    // takes no regions, keys or input.
    set_widget_class(WidgetKind::WeightBarsView, {draw_weight_bars, nullptr, nullptr, true});
}

}  // namespace ui
