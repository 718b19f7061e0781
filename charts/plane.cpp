// The PRIORITY PLANE window and its plot.
#include "charts/plane.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/colours.h"
#include "base/messages.h"
#include "charts/analysis.h"
#include "editor/visible.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/registry.h"
#include "platform/gfx.h"
#include "ui/box.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/window_stack.h"

namespace plane {
namespace {

using ui::CharWidth;
using ui::LineHeight;

constexpr int MsgX = 45, MsgY = 46, MsgS = 105, MsgTitle = 123, MsgCompositeUnder = 134,
              MsgInvertX = 135, MsgInvertY = 136, MsgCompositeEntry = 138,
              MsgOfAlternatives = 176;
constexpr int FixedDash = 1;
constexpr int KeyAltS = 1031, KeyAltX = 1045, KeyAltY = 1021;

constexpr int WindowX = 5, WindowY = 5, WindowWidth = 630, WindowHeight = 330;
constexpr int PlotX = 100, PlotY = 60, PlotWidth = 400, PlotHeight = 220;
constexpr int XListX = 530, XListY = 170, YListX = 530, YListY = 60;
constexpr int ListColumns = 8, ListRows = 7;
constexpr int XEntryX = 260, XEntryY = 290, YEntryX = 15, YEntryY = 70, EntryWidth = 64;
constexpr int CaptionX = 90, CaptionY = 30, CaptionChars = 47;
constexpr int XListId = 0, YListId = 1;
// Behind the plot: 430 pixels would reach 499, but a name beside a point at the right
// end reaches further, so the bar goes on up to the "X:" and "Y:" labels.
constexpr int PlotAreaLeft = 70, PlotAreaTop = 50, PlotAreaRight = 509, PlotAreaBottom = 284;
constexpr int CaptionAreaLeft = 10, CaptionAreaRight = 478;

// One slot more than there can be attributes, because entry 0 stands for the composite priority
// and the attributes follow from 1.
constexpr int Entries = model::MaxRatings + 1;

void esc_pressed();
void visible_pressed();
void invert_x_pressed();
void invert_y_pressed();
void lists_notified(Group* group, int id, int key);
void lists_installed(Group* group);
int lists_key(Group* group, int key);

using ui::make_label;

// All state of the window in one record. `trial` receives each computation and is copied to
// `values` only on success, so the coordinates on screen keep agreeing with `x_entry` and
// `y_entry` when a computation fails. Entry i of `entries`, from 1 on, is attribute i - 1, held as
// a pointer and not as a copy of the name.
struct PlaneWindow {
    ui::DialogParts parts;
    Label dash, title, x_label, y_label, x_entry_label, y_entry_label, caption, conversion;
    PriorityPlane plot;
    Button visible, invert_x, invert_y;
    ListBox x_list, y_list;
    Widget* list_members[3];
    Group lists;
    Widget* members[20];
    Window window;

    const char* title_text;
    const char* x_entry_text;
    const char* y_entry_text;
    char caption_buffer[160];
    const char* caption_text;

    model::Cell cell;
    model::AttributeList attributes;
    const char* entries[Entries];
    int entry_count;
    int x_entry, y_entry;  // the entries the coordinates are for
    model::PlaneResults values;
    model::PlaneResults trial;

    // Builds the widgets in place. Many of them keep addresses of neighbouring fields (the member
    // arrays, `values`, the text pointers), so the record must stay where it is and must not be
    // copied.
    void reset() {
        window = Window{{WidgetKind::Window, WindowX, WindowY, WindowWidth, WindowHeight}, members};
        ui::init_dialog(parts, WindowWidth, WindowHeight, messages::slot(MsgTitle), esc_pressed, 622);
        make_labels();
        plot = ui::make_record<PriorityPlane>(WidgetKind::PriorityPlane, PlotX, PlotY,
                                              PlotWidth, PlotHeight);
        // The plot reads through this pointer, so assigning to `values` is enough to change what
        // its next draw shows.
        plot.values = &values;
        const WidgetKind Push = WidgetKind::PushButton;
        visible = ui::make_button(Push, 410, 290, 14, MsgS, -KeyAltS, visible_pressed);
        invert_x = ui::make_button(Push, 530, 250, 78, MsgInvertX, 0, invert_x_pressed);
        invert_y = ui::make_button(Push, 530, 140, 78, MsgInvertY, 0, invert_y_pressed);
        make_lists();
        // The plot first: its draw refreshes the texts the labels and lists show.
        Widget* const list[] = {&parts.frame, &parts.title_bar, &parts.esc, &parts.title,
                                &dash, &title, &plot, &visible, &lists, &x_label, &y_label,
                                &x_entry_label, &y_entry_label, &caption, &conversion,
                                &invert_x, &invert_y, nullptr};
        // The list has 18 entries with its closing nullptr, which the loop copies too. A widget
        // added beyond the 20 slots stops the build here instead of overrunning `members`.
        static_assert(sizeof list / sizeof list[0] <= sizeof members / sizeof members[0]);
        int i = 0;
        for (Widget* w : list) members[i++] = w;
        cell = {0, 0};
        attributes.reset();
        for (const char*& e : entries) e = "";
        entry_count = 0;
        x_entry = y_entry = 0;
        values.reset();
        trial.reset();
    }

    // Most of the labels whose text varies get the address of a text pointer, so assigning the
    // pointer changes their next draw. `conversion` is the exception: `open` replaces its `text`
    // itself.
    void make_labels() {
        title_text = "";
        x_entry_text = y_entry_text = "";
        caption_buffer[0] = '\0';
        caption_text = caption_buffer;
        dash = make_label(212, 7, messages::fixed_slot(FixedDash));
        title = make_label(230, 7, &title_text);
        x_label = make_label(510, XListY, MsgX);
        y_label = make_label(510, YListY, MsgY);
        x_entry_label = make_label(XEntryX, XEntryY, &x_entry_text);
        y_entry_label = make_label(YEntryX, YEntryY, &y_entry_text);
        caption = make_label(CaptionX, CaptionY, &caption_text);
        conversion = make_label(480, 30, charts::conversion_text(model::NoConversion));
    }

    // The X and Y lists of attributes, in a group that moves between them.
    void make_lists() {
        // The group is given the member array before it is filled. This works because it is passed
        // by address; the two lists and the closing nullptr must be in place before the group is
        // used.
        lists = ui::make_group(0, 0, list_members, lists_notified, XListId);
        lists.install_hook = lists_installed;
        lists.key_hook = lists_key;
        x_list = ui::make_list(XListX, XListY, ListColumns, ListRows, XListId, &lists);
        y_list = ui::make_list(YListX, YListY, ListColumns, ListRows, YListId, &lists);
        list_members[0] = &x_list;
        list_members[1] = &y_list;
        list_members[2] = nullptr;
    }
};

PlaneWindow& plane_window() { return ui::built_once<PlaneWindow>(); }

using charts::to_pixels;

// Gives nullptr for entry 0 and for anything out of range. `plane_values` is handed that null for
// an axis that shows the composite priority, as `open` does for both axes.
const char* attribute_of(int entry) {
    return entry > 0 && entry < plane_window().entry_count ? plane_window().entries[entry]
                                                           : nullptr;
}

// The texts that follow the language: entry 0, the entry labels and the caption.
void refresh_texts(const model::Model& m) {
    PlaneWindow& win = plane_window();
    win.entries[0] = messages::text(MsgCompositeEntry);
    win.x_entry_text = win.entries[win.x_entry];
    win.y_entry_text = win.entries[win.y_entry];
    const model::Element* e = model::element_at(m, win.cell.level, win.cell.position);
    const char* name = e ? e->name : "";
    char part[2][80];
    // The vertical axis comes first, so the caption reads as y over x. Each part is made from a
    // message used as a format with a single string argument, so every translation may hold no
    // other conversion. A part keeps at most 79 characters, and 79 + 1 + 79 plus the terminator is
    // just the 160 of the buffer.
    const int chosen[2] = {win.y_entry, win.x_entry};
    for (int i = 0; i < 2; ++i) {
        if (chosen[i] == 0)
            std::snprintf(part[i], sizeof part[i], messages::text(MsgCompositeUnder), name);
        else
            std::snprintf(part[i], sizeof part[i], messages::text(MsgOfAlternatives),
                          win.entries[chosen[i]]);
    }
    std::snprintf(win.caption_buffer, sizeof win.caption_buffer, "%s/%s", part[0], part[1]);
    win.caption.x = caption_x(int(std::strlen(win.caption_buffer)));
}

// Both corners belong to the painted rectangle, which is why callers pass the last column and row,
// such as left + width - 1. The pointer is hidden while the pixels under it change.
void clear(int x1, int y1, int x2, int y2) {
    gfx::SettingsGuard guard;
    mouse::hide();
    gfx::set_fill_style(gfx::SolidFill, colours::role[1]);
    gfx::bar(x1, y1, x2, y2);
    mouse::show();
}

void redraw_plot() {
    // Harmless on a closed window, as this also serves as the callback of the visible-elements
    // dialog. The window is selected before anything is painted, and `redraw_after_choice` relies
    // on that selection for its own clearing and labels.
    PlaneWindow& win = plane_window();
    if (!ui::is_open(&win.window)) return;
    ui::select_window(&win.window);
    clear(PlotAreaLeft, PlotAreaTop, PlotAreaRight, PlotAreaBottom);
    ui::draw(&win.plot);
}

void redraw_after_choice() {
    // Each text field is cleared at full width, since a new text can be shorter than the old one.
    // The caption's area starts at 10 because long captions begin left of 90: one of 57 characters
    // starts at 90 - 80 = 10.
    PlaneWindow& win = plane_window();
    redraw_plot();
    clear(XEntryX, XEntryY, XEntryX + EntryWidth - 1, XEntryY + LineHeight - 1);
    clear(YEntryX, YEntryY, YEntryX + EntryWidth - 1, YEntryY + LineHeight - 1);
    clear(CaptionAreaLeft, CaptionY, CaptionAreaRight, CaptionY + LineHeight - 1);
    ui::draw(&win.x_entry_label);
    ui::draw(&win.y_entry_label);
    ui::draw(&win.caption);
}

void close_window() {
    // Undoes the two steps at the end of `open`; the pop must match the push made there, or the
    // screen states get out of step.
    ui::close(&plane_window().window);
    screen_state::pop();
}

void esc_pressed() { close_window(); }

void visible_pressed() {
    // The callback redraws without computing again, because `draw_plot` looks at the hidden flags
    // and at `show_all` each time it runs.
    editor::open_visible_elements(screens::context().model, &plane_window().visible, redraw_plot);
}

void invert_x_pressed() {
    // Compares with 1 and not with zero, as `draw_plot` does, so any other value that came from
    // `attribute_direction` counts as not inverted and turns into 1 here.
    plane_window().plot.invert_x = plane_window().plot.invert_x != 1 ? 1 : 0;
    redraw_plot();
}

void invert_y_pressed() {
    plane_window().plot.invert_y = plane_window().plot.invert_y != 1 ? 1 : 0;
    redraw_plot();
}

// A list's entry changed: new coordinates, each axis in the direction of its entry.
void entries_chosen() {
    PlaneWindow& win = plane_window();
    const int x = win.x_list.current, y = win.y_list.current;
    // Clicks and movement keys that leave both entries where they were end here, without a
    // computation or a redraw.
    if (x == win.x_entry && y == win.y_entry) return;
    model::Model& m = screens::context().model;
    const int code = model::plane_values(m, win.cell.level, win.cell.position, attribute_of(x),
                                         attribute_of(y), win.trial);
    if (code != model::CompositeOk) {
        // Not shown here; the lists go back to the entries the plot shows.
        win.x_list.current = win.x_entry;
        win.y_list.current = win.y_entry;
        ui::list_draw_rows(&win.x_list);
        ui::list_draw_rows(&win.y_list);
        return;
    }
    // From here nothing can fail, so the coordinates, the entries and the directions change
    // together.
    win.values = win.trial;
    win.x_entry = x;
    win.y_entry = y;
    // Both directions are set even when one list changed, so an inversion made with a button lasts
    // until the next new choice in either list.
    win.plot.invert_x = model::attribute_direction(win.attributes, attribute_of(x));
    win.plot.invert_y = model::attribute_direction(win.attributes, attribute_of(y));
    refresh_texts(m);
    redraw_after_choice();
}

void lists_notified(Group* group, int id, int key) {
    if (key == MouseLeftDown) ui::select(group, id, key);  // a click makes its list active
    if (key == MouseLeftDown || key == KeyUp || key == KeyDown || key == KeyPgUp || key == KeyPgDn)
        entries_chosen();
}

// The keys registered here must be the ones `lists_key` handles; a new key needs a line in both.
void lists_installed(Group* group) {
    for (int key : {int(KeyTab), int(KeyShiftTab), KeyAltX, KeyAltY}) registry::register_key(key, group);
}

// Returns -1 for a key it used and 0 for one it leaves alone. With two lists, Tab and Shift+Tab
// come to the same move: to the list that is not current.
int lists_key(Group* group, int key) {
    if (key == KeyTab || key == KeyShiftTab) ui::select(group, group->current == XListId ? YListId : XListId, 0);
    else if (key == KeyAltX) ui::select(group, XListId, 0);
    else if (key == KeyAltY) ui::select(group, YListId, 0);
    else return 0;
    return -1;
}


// Starts afresh at the cursor: `open` puts both axes back to the composite priority, so the
// entries chosen earlier are not kept. The window must be closed by then, as `open` returns at
// once for an open one.
void reopen_screen(const screens::Context& c) { open(c.model, c.cursor); }

// A tick at zero is the result of float arithmetic and can come out as a tiny remainder. Anything
// smaller than 1e-6 in size is printed as "0", never as "1e-08" or "-0".
void tick_label(int x, int y, float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.5g", std::fabs(v) < 1e-6f ? 0.0 : double(v));
    gfx::out_text_xy(x, y, text);
}

}  // namespace

// Starting from 0 and 0.1 keeps zero inside the range and the range at least 0.1 wide, even with
// nothing drawn. Values 0.2 and 0.5 give 0 to 0.5; adding -3 gives -3 to 0.5. NaN and infinities
// are passed over, since one infinite value would leave no usable scale.
AxisScale axis_scale(const float values[], const bool drawn[], int count, bool invert) {
    float lo = 0.0f, hi = 0.1f;
    for (int i = 0; i < count; ++i) {
        if (!drawn[i] || !std::isfinite(values[i])) continue;
        if (values[i] < lo) lo = values[i];
        if (values[i] > hi) hi = values[i];
    }
    const model::NiceScale s = model::nice_scale(lo, hi);
    AxisScale a{s.start, s.end, s.step, s.intervals};
    // A scale 0 to 1 in 5 steps of 0.2 becomes min 1, max 0, step -0.2, still 5 steps. In
    // `draw_plot` the pixels per unit turn negative as well, so step times scale stays positive:
    // ticks still advance from the origin while their labels fall, and value 0.25 lands at three
    // quarters of the axis.
    if (invert) {
        a.min = s.end;
        a.max = s.start;
        a.step = -s.step;
    }
    return a;
}

int caption_x(int length) {
    // A caption of 50 characters starts at 90 - 3 * 8 = 66.
    return length > CaptionChars ? CaptionX - CharWidth * (length - CaptionChars) : CaptionX;
}

void draw_plot(Widget* w) {
    PriorityPlane* p = static_cast<PriorityPlane*>(w);
    // Only the window's own plot rewrites the window's texts; another PriorityPlane record can be
    // drawn without disturbing them.
    if (p == &plane_window().plot) refresh_texts(screens::context().model);
    if (!p->values) return;
    const model::PlaneResults& v = *p->values;
    const int n = v.alternative_count < model::MaxPositions ? v.alternative_count : model::MaxPositions;
    const bool show_all = editor::show_all();
    bool drawn[model::MaxPositions];
    // An alternative without an element record counts as drawn and gets an empty name. The flags
    // also go to `axis_scale`, so hiding an alternative can change the range of both axes.
    for (int a = 0; a < n; ++a) drawn[a] = show_all || !v.alternatives[a] || !v.alternatives[a]->hidden;
    const AxisScale xs = axis_scale(v.a, drawn, n, p->invert_x == 1);
    const AxisScale ys = axis_scale(v.b, drawn, n, p->invert_y == 1);

    gfx::SettingsGuard guard;
    gfx::set_write_mode(gfx::CopyPut);
    gfx::set_line_style(gfx::SolidLn, 0xFFFF, gfx::NormWidth);
    gfx::set_text_style(gfx::DefaultFont, gfx::HorizDir, 1);
    mouse::hide();
    // The origin lies three characters in from the left, which leaves room for the vertical
    // labels, and one line above the bottom. For the window's plot ox is 100 + 24 = 124.
    const int ox = p->x + 3 * CharWidth, oy = p->y + p->height - LineHeight;
    gfx::set_colour(colours::role[2]);
    gfx::move_to(ox, oy);
    gfx::line_rel(0, -p->height);
    gfx::line_rel(-4, 4);
    gfx::line_rel(8, 0);
    gfx::line_rel(-4, -4);
    gfx::move_to(ox, oy);
    gfx::line_rel(p->width - 13 * CharWidth + CharWidth, 0);
    gfx::line_rel(-4, -4);
    gfx::line_rel(0, 8);
    gfx::line_rel(4, -4);

    // The horizontal scale covers 400 - 104 = 296 pixels of the window's plot, from 124 to 420,
    // and leaves ten characters up to 500 for the names. Both axis lines run a little past their
    // last tick, to hold the arrowheads.
    const double x_scale = double(p->width - 13 * CharWidth) / double(xs.max - xs.min);
    const double y_scale = double(p->height - LineHeight) / double(ys.max - ys.min);
    gfx::set_text_justify(gfx::CenterText, gfx::TopText);
    for (int i = 0; i <= xs.steps; ++i) {
        const int x = ox + to_pixels(double(i) * xs.step * x_scale);
        gfx::line(x, oy + 2, x, oy - 2);
        tick_label(x, oy + 4, float(i) * xs.step + xs.min);
    }
    gfx::set_text_justify(gfx::RightText, gfx::VCenterText);
    for (int i = 0; i <= ys.steps; ++i) {
        const int y = oy - to_pixels(double(i) * ys.step * y_scale);
        gfx::line(ox - 2, y, ox + 2, y);
        tick_label(ox - 4, y, float(i) * ys.step + ys.min);
    }
    gfx::set_text_justify(gfx::LeftText, gfx::TopText);

    for (int a = 0, k = 0; a < n; ++a) {
        if (!drawn[a]) continue;
        const char* name = v.alternatives[a] ? v.alternatives[a]->name : "";
        const int px = ox + to_pixels((double(v.a[a]) - xs.min) * x_scale);
        // Raised by 6 so that the bottom left corner of the square, not its top, marks the
        // coordinates.
        const int py = oy - to_pixels((double(v.b[a]) - ys.min) * y_scale) - 6;
        // Blanks the ground behind the square and the name first, so a name stays readable where
        // points crowd together; a later alternative covers an earlier one.
        gfx::set_fill_style(gfx::SolidFill, colours::role[1]);
        gfx::bar(px, py, px + (int(std::strlen(name)) + 1) * CharWidth, py + 8);
        // The pattern goes by the count of drawn alternatives, so hiding one shifts the patterns
        // of those after it.
        charts::set_fill_style(k);
        gfx::bar(px, py, px + 6, py + 6);
        gfx::set_colour(colours::role[2]);
        gfx::out_text_xy(px + CharWidth, py - 1, name);
        ++k;
    }
    mouse::show();
}

void open(model::Model& m, model::Cell cell) {
    PlaneWindow& win = plane_window();
    if (ui::is_open(&win.window)) return;
    if (!model::element_at(m, cell.level, cell.position)) return;
    // Null for both attributes asks for the composite priority on both axes. The result goes to
    // `trial`, so an error leaves the window's data as it was.
    const int code = model::plane_values(m, cell.level, cell.position, nullptr, nullptr, win.trial);
    if (code != model::CompositeOk) {
        const char* element = win.trial.failed_element ? win.trial.failed_element->name : "";
        const char* attribute = win.trial.failed_attribute ? win.trial.failed_attribute->name
                                                           : win.trial.failed_attribute_name;
        ui::analysis_error(code, element, attribute);
        return;
    }
    win.values = win.trial;
    win.cell = cell;
    model::common_attributes(m, cell.level, cell.position, win.attributes);
    win.entry_count = 1;
    for (int i = 0; i < win.attributes.count && win.entry_count < Entries; ++i)
        win.entries[win.entry_count++] = win.attributes.name[i];
    win.x_entry = win.y_entry = 0;
    // Needs `cell`, the entries and both choices set first. It also fills entry 0, which the loop
    // above skipped, and so must come before the lists receive the array.
    refresh_texts(m);
    ui::list_set_items(&win.x_list, win.entries, win.entry_count);
    ui::list_set_items(&win.y_list, win.entries, win.entry_count);
    win.lists.current = XListId;
    win.title_text = m.title;
    win.conversion.text = charts::conversion_text(m.conversion_mode);
    win.plot.invert_x = win.plot.invert_y = 0;
    win.visible.id = editor::visible_button_state();
    ui::show(&win.window);
    screen_state::push(screens::Plane);
}

void register_classes() {
    ui::set_widget_class(WidgetKind::PriorityPlane, {draw_plot, nullptr, nullptr, false});
}

void register_screens() { screens::define(screens::Plane, {.reopen = reopen_screen}); }

Window* window() { return &plane_window().window; }
PriorityPlane* plot() { return &plane_window().plot; }
Group* lists() { return &plane_window().lists; }
ListBox* x_list() { return &plane_window().x_list; }
ListBox* y_list() { return &plane_window().y_list; }
Button* invert_x_button() { return &plane_window().invert_x; }
Button* invert_y_button() { return &plane_window().invert_y; }
Button* visible_button() { return &plane_window().visible; }
int x_entry() { return plane_window().x_entry; }
int y_entry() { return plane_window().y_entry; }
int entry_count() { return plane_window().entry_count; }
const char* entry(int i) {
    return i >= 0 && i < plane_window().entry_count ? plane_window().entries[i] : "";
}
const char* caption() { return plane_window().caption_buffer; }
const Label* caption_label() { return &plane_window().caption; }

void reset() { plane_window().reset(); }

}  // namespace plane
