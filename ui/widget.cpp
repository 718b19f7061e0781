/*
 * Dispatches drawing, installing and input for every widget kind through a class table, and
 * supplies the basic kinds: groups, frames, labels, filled bars and buttons. draw, install and
 * handle look up the row of a widget's kind and call its function; handle then lets the result
 * climb through the parent groups by notify. Member positions are relative to their group, so
 * drawing, region registration and pointer reading each shift their origin, and InWindow does all
 * three for code that starts from a single member. Rows for kinds implemented elsewhere are added
 * by register_classes.
 */
#include "ui/widget.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "base/colours.h"
#include "input/keys.h"
#include "input/registry.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "ui/caret.h"
#include "ui/element_diagram.h"
#include "ui/field.h"
#include "ui/scroll.h"
#include "ui/grid.h"
#include "ui/list.h"
#include "ui/weight_bars.h"
#include "ui/window_stack.h"

namespace ui {
namespace {

// These fill the rows of kinds with nothing to do, so callers can use a table entry without
// testing for null. pass returns 0, while the button and group handlers here return -1 when they
// have no other answer.
void draw_nothing(Widget*) {}
void install_nothing(Widget*) {}
int pass(Widget*, int) { return 0; }

// Group ------------------------------------------------------------------------

void draw_group(Widget* w) {
    Group* g = static_cast<Group*>(w);
    int right = 0, bottom = 0;
    if (g->members) {
        for (Widget* const* p = g->members; *p; ++p) {
            Widget* m = *p;
            {
                // The inner scope ends the origin shift after each member; the measuring below
                // uses group coordinates.
                gfx::OriginGuard at_group(g->x, g->y);
                draw(m);
            }
            // Sizes are read after drawing because drawing can set them, as draw_label does.
            // Members at x 10 with width 40 and x 60 with width 30 give the group a width of 90.
            if (m->x + m->width > right) right = m->x + m->width;
            if (m->y + m->height > bottom) bottom = m->y + m->height;
        }
    }
    g->width = right;
    g->height = bottom;
}

void install_group(Widget* w) {
    Group* g = static_cast<Group*>(w);
    if (g->members) {
        // Members register their regions relative to the group; drawing goes through the
        // graphics origin likewise.
        const int ox = registry::origin_x(), oy = registry::origin_y();
        // Adding to the saved origin instead of replacing it makes nested groups accumulate their
        // offsets.
        registry::set_origin(ox + g->x, oy + g->y);
        gfx::OriginGuard at_group(g->x, g->y);
        for (Widget* const* p = g->members; *p; ++p) install(*p);
        // The origin is restored before the hook runs, so whatever the hook registers is in the
        // coordinates of the group's parent.
        registry::set_origin(ox, oy);
    }
    if (g->install_hook) g->install_hook(g);
}

int handle_group(Widget* w, int key) {
    Group* g = static_cast<Group*>(w);
    return g->key_hook ? g->key_hook(g, key) : -1;
}

// Window -----------------------------------------------------------------------

void draw_window(Widget* w) { open(static_cast<Window*>(w)); }
void install_window_row(Widget* w) { install_window(static_cast<Window*>(w)); }

// Frame, Label, FilledBar ------------------------------------------------------

void draw_frame(Widget* w) {
    gfx::SettingsGuard guard;
    gfx::set_line_style(gfx::SolidLn, 0xFFFF, gfx::NormWidth);
    gfx::set_colour(colours::role[2]);
    // The corners are both drawn, hence the - 1: x 1 with width 198 covers columns 1 to 198.
    gfx::rectangle(w->x, w->y, w->x + w->width - 1, w->y + w->height - 1);
}

void draw_label(Widget* w) {
    Label* l = static_cast<Label*>(w);
    gfx::SettingsGuard guard;
    gfx::set_text_justify(gfx::LeftText, gfx::TopText);
    gfx::move_to(l->x, l->y);
    // The colour is read through the pointer at each draw, so a changed palette shows at the next
    // redraw; null means the standard text colour.
    gfx::set_colour(l->colour ? *l->colour : colours::role[2]);
    if (const char* t = slot_text(l->text)) {
        gfx::out_text(t);
        // make_label leaves the size at 0, so a label has no extent until it is drawn with a text.
        // Without one it keeps its earlier size.
        l->width = gfx::text_width(t);
        l->height = LineHeight;
    }
}

void draw_filled_bar(Widget* w) {
    FilledBar* b = static_cast<FilledBar*>(w);
    gfx::SettingsGuard guard;
    gfx::set_fill_style(gfx::SolidFill, b->colour ? *b->colour : colours::role[1]);
    // Only the left and top edges are cut at 0; the right and bottom keep their place, so a bar
    // partly off the origin gets shorter instead of moving.
    gfx::bar(b->x > 0 ? b->x : 0, b->y > 0 ? b->y : 0, b->x + b->width, b->y + b->height);
}

// Buttons ----------------------------------------------------------------------

void draw_button_row(Widget* w) {
    Button* b = static_cast<Button*>(w);
    draw_button(b, button_style(b));
}

void install_button(Widget* w) {
    Button* b = static_cast<Button*>(w);
    registry::register_mouse_region(b->x, b->y, b->width, b->height, b);
    // Worked out anew at each install, since the text in the label's slot may have changed.
    b->hot_key = 0;
    // The sign of key is a switch: a positive key is registered along with the label's hot letter,
    // 0 registers the hot letter alone, and a negative one registers its absolute value and no hot
    // letter.
    if (b->key >= 0) {
        b->hot_key = hot_letter(slot_text(b->label));
        if (b->hot_key) registry::register_key(b->hot_key, b);
    }
    if (b->key > 0) registry::register_key(b->key, b);
    if (b->key < 0) registry::register_key(-b->key, b);
}

bool accepts(const Button* b, int key) {
    // Codes below 256 pass whatever the button's own keys are. The hot key is tested for 0 first,
    // as 0 means there is none.
    return key < 256 || key == MouseLeftDown || (b->hot_key != 0 && key == b->hot_key) ||
           key == std::abs(b->key);
}

int handle_push_button(Widget* w, int key) {
    Button* b = static_cast<Button*>(w);
    if (b->id < 0) return -1;
    if (accepts(b, key)) {
        // The flash comes before the action, while the button is still on screen whatever the
        // action does to the window.
        flash(b);
        if (b->action) b->action();
    }
    return -1;
}

int handle_radio_button(Widget* w, int key) {
    Button* b = static_cast<Button*>(w);
    if (b->id < 0) return -1;
    // No flash here: the highlight of a radio button follows the group's current member, which the
    // parent hears about in ui::handle after this returns.
    if (accepts(b, key) && b->action) b->action();
    return -1;
}

// The class table ----------------------------------------------------------------

void extent_of_field(const Widget* w, int& width, int& height) {
    // The stored width is a lower limit; a field whose content needs more reports the larger size.
    width = std::max(w->width, field_width(static_cast<const Field*>(w)));
    height = std::max(w->height, LineHeight);
}

void extent_of_group(const Widget* w, int& width, int& height) {
    // Measures without drawing. The stored size is the starting point, since it may still be 0
    // before the first draw, and the call to extent lets nested groups and fields measure
    // themselves.
    width = w->width;
    height = w->height;
    if (const Widget* const* p = static_cast<const Group*>(w)->members) {
        for (; *p; ++p) {
            int mw = 0, mh = 0;
            extent(*p, mw, mh);
            width = std::max(width, (*p)->x + mw);
            height = std::max(height, (*p)->y + mh);
        }
    }
}

constexpr WidgetClass NoClass{draw_nothing, install_nothing, pass, false};

struct WidgetClasses {
    WidgetClass rows[WidgetKindCount];
    void reset() {
        // Each row gets a default first, so a kind that is never registered draws nothing and
        // ignores input instead of calling through a null pointer.
        for (auto& r : rows) r = NoClass;
        rows[int(WidgetKind::Group)] = {draw_group, install_group, handle_group, true,
                                        extent_of_group};
        rows[int(WidgetKind::Window)] = {draw_window, install_window_row, pass, false};
        rows[int(WidgetKind::Frame)] = {draw_frame, install_nothing, pass, false};
        rows[int(WidgetKind::Label)] = {draw_label, install_nothing, pass, false};
        rows[int(WidgetKind::FilledBar)] = {draw_filled_bar, install_nothing, pass, false};
        rows[int(WidgetKind::PushButton)] = {draw_button_row, install_button,
                                             handle_push_button, true};
        rows[int(WidgetKind::RadioButton)] = {draw_button_row, install_button,
                                              handle_radio_button, true};
        rows[int(WidgetKind::TextField)] = {draw_field, install_text_field, handle_text_field,
                                            true, extent_of_field};
        rows[int(WidgetKind::FormField)] = {draw_field, install_form_field, handle_form_field,
                                            true, extent_of_field};
    }
    WidgetClasses() { reset(); }
};

// The constructor runs during static initialisation and overwrites all rows, so classes must not
// be registered from static objects in other files.
WidgetClasses classes;

bool valid(WidgetKind k) { return int(k) >= 0 && int(k) < WidgetKindCount; }

}  // namespace

void set_widget_class(WidgetKind kind, const WidgetClass& ops) {
    if (!valid(kind)) return;
    WidgetClass& r = classes.rows[int(kind)];
    // The whole row is replaced, including member and extent; the null functions are filled in
    // afterwards to keep the row callable.
    r = ops;
    if (!r.draw) r.draw = draw_nothing;
    if (!r.install) r.install = install_nothing;
    if (!r.handle) r.handle = pass;
}

const WidgetClass& widget_class(WidgetKind kind) {
    return valid(kind) ? classes.rows[int(kind)] : NoClass;
}

void extent(const Widget* w, int& width, int& height) {
    const WidgetClass& c = widget_class(w->kind);
    if (c.extent) {
        c.extent(w, width, height);
        return;
    }
    width = w->width;
    height = w->height;
}

void extent_with_scroll_bar(const Widget* w, int& width, int& height) {
    // One pixel before the bar and one after it: a widget 100 wide with a 15 pixel bar takes 117.
    width = w->width + 1 + ScrollBarWidth + 1;
    height = w->height + 1;
}

// This also drops the rows added by register_classes, which has to be called again before those
// kinds work.
void reset_widget_classes() { classes.reset(); }

Button make_button(WidgetKind kind, int x, int y, int width, int message, int key,
                   void (*action)(), int id, Group* parent) {
    return make_button(kind, x, y, width, messages::slot(message), key, action, id, parent);
}

Button make_button(WidgetKind kind, int x, int y, int width, messages::Slot* label, int key,
                   void (*action)(), int id, Group* parent) {
    // The height is fixed at 10, and the hot key stays 0 until install_button derives it from the
    // label.
    return Button{{{kind, x, y, width, 10}, id, parent}, label, key, action, 0};
}

Label make_label(int x, int y, int message) { return make_label(x, y, messages::slot(message)); }

Label make_label(int x, int y, messages::Slot* text) {
    return Label{{WidgetKind::Label, x, y, 0, 0}, text};
}

Group make_group(int x, int y, Widget* const* members, void (*notify)(Group*, int, int),
                 int current, int id, Group* parent) {
    Group g = make_member<Group>(WidgetKind::Group, x, y, 0, 0, id, parent);
    g.current = current;
    // Only the pointer is kept, so the array must outlive the group, and it must end with a null
    // entry because the loops here stop at one.
    g.members = members;
    g.notify_hook = notify;
    return g;
}

void install() {
    // These hooks let the lower layers call back into the widgets: input dispatch, the walk
    // through group members, a full redraw after colour changes, and caret blinking while idle.
    registry::set_handle_hook(handle);
    registry::set_members_hook([](Widget* w) -> Widget* const* {
        return w && w->kind == WidgetKind::Group ? static_cast<Group*>(w)->members : nullptr;
    });
    colours::set_redraw_all_hook(redraw_all);
    keys::set_idle_hook(caret_blink);
}

void register_classes() {
    register_scroll_classes();
    register_list_classes();
    register_weight_bars_classes();
    register_grid_classes();
    register_element_diagram_class();
}

void draw(Widget* w) {
    if (!w) return;
    // The pointer is hidden while pixels beneath it change. Groups draw their members through this
    // function, so these pairs nest.
    mouse::hide();
    widget_class(w->kind).draw(w);
    mouse::show();
}

void install(Widget* w) {
    if (w) widget_class(w->kind).install(w);
}

int handle(Widget* w, int key) {
    if (!w) return 0;
    int result = widget_class(w->kind).handle(w, key);
    // A form field without the focus only lets the key pass on to the one that has it.
    if (w->kind == WidgetKind::FormField && result >= 0) return result;
    if (Member* m = as_member(w)) {
        if (Group* parent = m->parent) {
            // A veto refuses a change of focus; it must never leave the group with no
            // current member, whichever notification it came from.
            const int before = parent->current;
            // The old current is saved because a hook may write SelectionVeto into it. If 2 was
            // current and the hook refuses, 2 is put back.
            notify(parent, m->id, key);
            if (parent->current == SelectionVeto) parent->current = before;
        }
    }
    return result;
}

void show(Widget* w) {
    // Drawing comes first because some kinds compute in it the geometry their install registers;
    // weight bars are one.
    draw(w);
    install(w);
}

void notify(Group* group, int id, int key) {
    // Iterative climb: each level reports its own id to its parent.
    while (group) {
        if (group->notify_hook) group->notify_hook(group, id, key);
        // From here on the group speaks for its member: for member 3 in group 7, the group's own
        // hook gets 3 and the hook of the group around it gets 7. The key stays the same.
        id = group->id;
        group = group->parent;
    }
}

Member* as_member(Widget* w) {
    // The cast is valid only for kinds whose row says member. Frame, Label, FilledBar and Window
    // do not, and neither does an unregistered kind, so these give nullptr.
    return w && widget_class(w->kind).member ? static_cast<Member*>(w) : nullptr;
}

Widget* const* members_of(Widget* w) {
    if (!w) return nullptr;
    if (w->kind == WidgetKind::Group) return static_cast<Group*>(w)->members;
    if (w->kind == WidgetKind::Window) return static_cast<Window*>(w)->members;
    return nullptr;
}

bool has_member(Group* group, int id) {
    if (!group || !group->members) return false;
    for (Widget* const* p = group->members; *p; ++p) {
        Member* m = as_member(*p);
        if (m && m->id == id) return true;
    }
    return false;
}

void select(Group* group, int id, int key) {
    // A negative id belongs to a disabled button and can't become current; keys from 256 to 998 do
    // not select either.
    if (!group || id < 0 || (key >= 256 && key <= 998)) return;
    if (!has_member(group, id) || id == group->current) return;
    int old = group->current;
    // current is set before the redraw because button_style compares against it: the old member
    // then draws normal and the new one highlighted. If nothing was current, the first pass finds
    // no member to draw.
    group->current = id;
    for (int pass_id : {old, id}) {
        for (Widget* const* p = group->members; *p; ++p) {
            Member* m = as_member(*p);
            if (!m || m->id != pass_id) continue;
            gfx::OriginGuard at_group(group->x, group->y);
            draw(m);
        }
    }
}

namespace {
// These are running sums, so that guards can stand inside one another; they return to 0 when the
// last guard ends.
int mouse_dx = 0, mouse_dy = 0;  // the groups an InWindow guard stands in

int groups_x(const Member* m) {
    int x = 0;
    // The climb starts at the parent, so the member's own x is not included. A group at 20 inside
    // a group at 100 gives 120.
    for (const Group* g = m ? m->parent : nullptr; g; g = g->parent) x += g->x;
    return x;
}
int groups_y(const Member* m) {
    int y = 0;
    for (const Group* g = m ? m->parent : nullptr; g; g = g->parent) y += g->y;
    return y;
}
}  // namespace

// Pointer at 300, window at 50 and groups adding 120 give 130, which can be compared directly with
// a member's x.
int mouse_x() { return mouse::last_x() - current_rect().x - mouse_dx; }
int mouse_y() { return mouse::last_y() - current_rect().y - mouse_dy; }

InWindow::InWindow(const Member* m)
    : dx_(groups_x(m)), dy_(groups_y(m)), registry_x_(registry::origin_x()),
      registry_y_(registry::origin_y()), origin_(dx_, dy_) {
    // The registry origin was saved in the initialiser list before being moved here. Together with
    // the graphics origin and the pointer offsets, this makes all three agree on the member's
    // group.
    registry::set_origin(registry_x_ + dx_, registry_y_ + dy_);
    mouse_dx += dx_;
    mouse_dy += dy_;
}

InWindow::~InWindow() {
    // Offsets are subtracted but the registry origin is put back to its saved value, so guards
    // must end in the reverse order of their creation, as scopes do.
    mouse_dx -= dx_;
    mouse_dy -= dy_;
    registry::set_origin(registry_x_, registry_y_);
}

bool hit(const Widget* w) {
    int x = mouse_x(), y = mouse_y();
    // Right and bottom edges are outside: x 10 with width 5 covers 10 to 14, so adjoining widgets
    // never both claim a pixel.
    return x >= w->x && x < w->x + w->width && y >= w->y && y < w->y + w->height;
}

// Relies on the mouse codes being consecutive, wheel codes first and MouseLeftDown last; a new
// code has to fit in that order.
bool is_mouse_code(int key) { return key >= MouseWheelUp && key <= MouseLeftDown; }
bool is_wheel_code(int key) { return key >= MouseWheelUp && key <= MouseWheelRight; }

// A widget holds a pointer to the slot and not to the text, so a text replaced in the slot appears
// at the next draw. Both levels may be null.
const char* slot_text(messages::Slot* slot) { return slot && *slot ? *slot : nullptr; }

int button_style(Button* b) {
    if (b->kind == WidgetKind::RadioButton) {
        if (b->id < 0) return StyleDisabled;
        // A radio button without a group has no rival and counts as the chosen one.
        if (!b->parent || b->id == b->parent->current) return StyleHighlighted;
        return StyleNormal;
    }
    if (b->id < 0) return StyleDisabled;
    // For push buttons the id itself carries the style: negative is disabled, 0 is normal and
    // positive is highlighted.
    return b->id > 0 ? StyleHighlighted : StyleNormal;
}

void draw_button(Button* b, int style) {
    colours::ColourPair pair = colours::colour_pair(style == StyleHighlighted ? colours::Selected
                                                                              : colours::Normal);
    const int x1 = b->x, y1 = b->y, x2 = b->x + b->width, y2 = b->y + b->height;
    // A button wholly left of or above the origin is skipped before the pointer is hidden, so no
    // matching show is needed.
    if (x2 < 0 || y2 < 0) return;
    gfx::SettingsGuard guard;
    mouse::hide();
    gfx::set_write_mode(gfx::CopyPut);
    // A thick outline marks the button that answers to Enter.
    gfx::set_line_style(gfx::SolidLn, 0xFFFF, b->key == KeyEnter ? gfx::ThickWidth : gfx::NormWidth);
    gfx::set_fill_style(gfx::SolidFill, pair.background);
    gfx::bar(x1, y1, x2, y2);
    gfx::set_colour(pair.foreground);
    // The outline runs one pixel outside the filled box and cuts its corners, so a button paints
    // slightly more than its stored rectangle.
    gfx::move_to(x1 + 1, y1 - 1);
    gfx::line_to(x2 - 1, y1 - 1);
    gfx::line_to(x2 + 1, y1 + 1);
    gfx::line_to(x2 + 1, y2 - 1);
    gfx::line_to(x2 - 1, y2 + 1);
    gfx::line_to(x1 + 1, y2 + 1);
    gfx::line_to(x1 - 1, y2 - 1);
    gfx::line_to(x1 - 1, y1 + 1);
    gfx::line_to(x1 + 1, y1 - 1);
    const int d = b->height > 8 ? TextInset : 1;
    gfx::set_text_justify(gfx::LeftText, gfx::TopText);
    if (const char* t = slot_text(b->label)) gfx::out_text_xy(b->x + CharWidth / 2, b->y + d, t);
    if (style == StyleDisabled) {
        const int g = b->width > 12 ? CharWidth / 2 : 2;
        gfx::set_line_style(gfx::UserBitLn, 0x5555, gfx::NormWidth);
        gfx::set_colour(pair.background);
        // The pattern 0x5555 sets every other pixel, and i % 2 shifts alternate rows by one. Drawn
        // in the background colour, this takes a checkerboard out of the label and greys it.
        for (int i = 0; i < 8; ++i)
            gfx::line(b->x + g + (i % 2), b->y + d + i, b->x + b->width, b->y + d + i);
    }
    gfx::set_line_style(gfx::SolidLn, 0xFFFF, gfx::NormWidth);
    mouse::show();
}

int hot_letter(const char* label) {
    if (!label) return 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(label); *p; ++p) {
        // The first byte from 0x41 to 0x60 decides and ends the search: "eXit" gives the code for
        // X, while "[OK]" gives 0 because the bracket lies in the range but after Z. Lower case
        // lies above the range and is skipped.
        if (*p >= 0x41 && *p <= 0x60) return *p <= 'Z' ? keys::alt_letter_code(char(*p)) : 0;
    }
    return 0;
}

void flash(Button* b) {
    // A button inside a group is stored relative to it; draw it where it is on screen.
    InWindow at_group(b);
    draw_button(b, StyleHighlighted);
    // The delay blocks, so nothing else is handled for these 100 milliseconds.
    timer::delay_ms(100);
    draw_button(b, StyleNormal);
}

void init_dialog(DialogParts& parts, int width, int height, messages::Slot* title,
                 void (*esc_action)(), int title_width) {
    // Width 200 gives a frame over columns 1 to 198, one pixel inside the dialog on both sides.
    // The parts are only filled in here; the caller still has to show them.
    parts.frame = Frame{{WidgetKind::Frame, 1, 1, width - 2, height - 2}};
    // Without a title width the bar spans the dialog: width 200 gives 193, from column 3 to 196,
    // inside the frame.
    int bar_width = title_width > 0 ? title_width : width - 7;
    parts.title_bar = FilledBar{{WidgetKind::FilledBar, 3, 3, bar_width, 15}, &colours::role[7]};
    parts.esc = make_button(WidgetKind::PushButton, 10, 5, 40, 1, KeyEsc, esc_action);
    parts.title = make_label(60, 7, title);
}

}  // namespace ui
