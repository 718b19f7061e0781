// The editing modes of the view: cursor keys, naming, moving, connecting, deleting and
// restoring. Model changes go through the model operations; this decides when they are
// called and how the screen follows.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/colours.h"
#include "base/messages.h"
#include "editor/hierarchy_view.h"
#include "editor/view_internal.h"
#include "input/keys.h"
#include "model/history.h"
#include "platform/gfx.h"
#include "ui/scroll.h"
#include "ui/box.h"
#include "ui/caret.h"
#include "ui/screen_state.h"
#include "ui/screens.h"

namespace editor {
namespace detail {
namespace {

// Drives the view as a set of modes: handle_view() looks up the current mode in a table and calls
// its handler, which returns -1 for a key it used up and 0 for one left to others. Naming, moving
// and connecting each have an enter function that pushes a screen state and marks a cell, and a
// finish function that completes the edit, pops the state and returns to Browse. They share the
// cursor and source cells, the name buffer and the neighbour lists in `state`. The toggle commands
// end the running edit before they begin another.
constexpr int StateNaming = screens::Naming, StateMoving = screens::Moving,
              StateConnecting = screens::Connecting, StateBox = screens::Box;
constexpr int MessageTooManyCompared = 132;  // "... comparison matrix of element %s is not empty"
constexpr int MessageTooManyLinks = 133;     // "... maximum is 30 down connections/element"
constexpr int FixedOutOfMemory = 0;          // "Out of memory, cannot create element"

HierarchyView& v() { return state.view; }
model::Model& the_model() { return *state.view.model; }
model::Cell cursor_cell() { return {v().cursor_level, v().cursor_position}; }
model::Cell source_cell() { return {v().source_level, v().source_position}; }
model::Element* element_in(model::Cell c) { return model::element_at(the_model(), c.level, c.position); }

// An entry already on top is not pushed again, so the one pop at the end of the mode is enough.
void push_unless_on_top(int code) {
    if (screen_state::top() != code) screen_state::push(code);
}
// Leaves the stack alone when another screen's code is on top, so ending a mode cannot remove an
// entry that is not its own.
void pop_if_on_top(int code) {
    if (screen_state::top() == code) screen_state::pop();
}
void mode_button(int mode, bool active) {
    if (state.mode_button_hook) state.mode_button_hook(mode, active);
}
void changed() { the_model().unchanged = 0; }

// New cursor cell for a cursor key or a left press; false for any other code.
bool cursor_target(int key, model::Cell& to) {
    const model::Model& m = the_model();
    const LayoutParams& lp = *v().layout;
    const int last_level = model::MaxLevels - 1, last_position = model::MaxPositions - 1;
    // A page step is one less than what fits, so one level or position stays in sight: with 10
    // visible positions, PgDn at position 3 goes to 12.
    const int level_step = lp.visible_levels - 1, position_step = lp.visible_positions - 1;
    model::Cell c = cursor_cell();
    switch (key) {
    case KeyHome: c = {0, 0}; break;
    case KeyUp: c.position = std::max(c.position - 1, 0); break;
    case KeyPgUp: c.position = std::max(c.position - position_step, 0); break;
    case KeyLeft: c.level = std::max(c.level - 1, 0); break;
    case KeyRight: c.level = std::min(c.level + 1, last_level); break;
    case KeyEnd: c = {model::deepest_level(m), model::last_used_position(m)}; break;
    case KeyDown: c.position = std::min(c.position + 1, last_position); break;
    case KeyPgDn: c.position = std::min(c.position + position_step, last_position); break;
    case KeyCtrlLeft: c.level = std::max(c.level - level_step, 0); break;
    case KeyCtrlRight: c.level = std::min(c.level + level_step, last_level); break;
    case KeyCtrlEnd:
        c.level = model::deepest_level(m);
        c.position = model::first_connected_on_level(m, c.level);
        break;
    case KeyCtrlPgDn: c.position = model::last_connected_on_level(m, c.level); break;
    case KeyCtrlHome:
        if (!model::find_top_element(m, c)) c = {0, 0};
        break;
    case KeyCtrlPgUp: c.position = model::first_connected_on_level(m, c.level); break;
    case MouseLeftDown: c = mouse_cell(); break;
    default: return false;
    }
    to = {std::clamp(c.level, 0, last_level), std::clamp(c.position, 0, last_position)};
    return true;
}

// --- Naming ------------------------------------------------------------------------------

int name_length() { return int(std::strlen(state.name)); }

// Starts from the element's name, cut to the width of the box, or from an empty text on an empty
// cell. The buffer is drawn after the cell because it goes on top of it.
void enter_naming() {
    v().mode = Naming;
    push_unless_on_top(StateNaming);
    const model::Element* e = element_in(cursor_cell());
    std::snprintf(state.name, sizeof state.name, "%.*s", v().layout->box_width, e ? e->name : "");
    draw_cell(v().cursor_level, v().cursor_position, StyleMarked);
    draw_name_buffer();
    mode_button(Naming, true);
}

// by_key: ended by Enter, Esc or the right button (not by a command).
void finish_naming(bool by_key) {
    int n = name_length();
    while (n > 0 && state.name[n - 1] == ' ') state.name[--n] = 0;
    const model::Cell c = cursor_cell();
    // An empty name, as Esc leaves it, changes nothing: an existing element keeps its old name and
    // no new one is made.
    if (n > 0) {
        if (element_in(c)) {
            model::rename_element(the_model(), c.level, c.position, state.name);
        } else if (model::Element* e = model::create_element(c.level, c.position, state.name)) {
            model::place_element(the_model(), c.level, c.position, e);
        }
        if (element_in(c)) changed();
    }
    ui::caret(false);
    pop_if_on_top(StateNaming);
    v().mode = Browse;
    draw_cell(c.level, c.position, StyleCursor);
    mode_button(Naming, false);
    update_bars(true);
    // A name was given but the cell is still empty, so creating the element failed. The box comes
    // last, when the naming state is popped and the mode is Browse; a command that ends naming
    // gets no box.
    if (by_key && n > 0 && !element_in(c)) {
        ui::show_box(StateBox, ui::message_box, messages::fixed_text(FixedOutOfMemory), 50, 50);
    }
}

int handle_naming(int key) {
    // Emptying the buffer is the whole cancel: finish_naming() then finds no name to store.
    if (key == KeyEsc) state.name[0] = 0;
    if (key == KeyEnter || key == KeyEsc) {
        finish_naming(true);
        return -1;
    }
    if (!cell_visible(v().cursor_level, v().cursor_position)) return -1;
    int n = name_length();
    if (key == KeyBackspace) {
        if (n > 0) state.name[n - 1] = 0;
    } else if (key >= 32 && key <= 255) {
        if (n >= v().layout->box_width) return -1;
        state.name[n] = char(key);
        state.name[n + 1] = 0;
    } else {
        return -1;
    }
    draw_name_buffer();
    return -1;
}

// --- Moving ------------------------------------------------------------------------------

void enter_moving() {
    const model::Cell c = cursor_cell();
    if (!element_in(c)) {
        v().mode = Browse;
        draw_cell(c.level, c.position, StyleCursor);
        return;
    }
    push_unless_on_top(StateMoving);
    // The neighbours are taken at the start, while the links still refer to the origin;
    // finish_moving() repairs the links from these lists, however many steps the move takes.
    state.uppers = model::parents_of(the_model(), c.level, c.position);
    state.lowers = model::children_of(the_model(), c.level, c.position);
    draw_element_connections(c.level, c.position, false);
    v().mode = Moving;
    v().source_level = c.level;
    v().source_position = c.position;
    draw_cell(c.level, c.position, StyleMarked);
    mode_button(Moving, true);
}

void move_to(model::Cell target) {
    const model::Cell from = cursor_cell();
    if (target == from) return;
    if (!model::move_element(the_model(), from.level, from.position, target.level, target.position))
        return;
    changed();
    // The cursor goes first: erasing the old box redraws the lines across it, and those of
    // the element being moved (known by the cursor) must stay hidden until the end.
    v().cursor_level = target.level;
    v().cursor_position = target.position;
    draw_cell(from.level, from.position, StyleErase);
    if (!keep_visible()) draw_cell(target.level, target.position, StyleMarked);
}

// The links are fixed once, at the end: a lower element the move passed stays linked
// until then.
void finish_moving() {
    const model::Cell origin = source_cell(), now = cursor_cell();
    model::Element* e = element_in(now);
    v().mode = Browse;
    // An upper element's link names the cell of the lower one. Moved from level 2 to level 4, the
    // element is relinked in an upper one on level 1, and its own link to a cell on level 3 is
    // dropped while one to level 5 stays. Moved from level 3 to level 2, it is unlinked from an
    // upper element on level 2, as links must lead to a deeper level. Back at the origin, nothing
    // needs repair.
    if (e && !(origin == now)) {
        for (int i = 0; i < state.uppers.count; ++i) {
            const model::Cell u = state.uppers.cell[i];
            model::Element* upper = element_in(u);
            if (!upper) continue;
            if (u.level < now.level)
                model::relink(*upper, origin.level, origin.position, now.level, now.position);
            else
                model::remove_link(*upper, origin.level, origin.position);
        }
        for (int i = 0; i < state.lowers.count; ++i) {
            const model::Cell c = state.lowers.cell[i];
            if (c.level <= now.level) model::remove_link(*e, c.level, c.position);
        }
    }
    state.uppers.count = state.lowers.count = 0;
    if (e) draw_element_connections(now.level, now.position, true);
    draw_cell(now.level, now.position, StyleCursor);
    mode_button(Moving, false);
    pop_if_on_top(StateMoving);
    update_bars(true);
}

int handle_moving(int key) {
    // Esc ends the move just as Enter does: the element stays where it has been taken and does not
    // return to its origin.
    model::Cell target = cursor_cell();
    const bool end = key == KeyEnter || key == KeyEsc || key == MouseLeftUp;
    if (key == MouseLeftDrag) {
        // Jumps of the mouse by more than two cells are ignored.
        const model::Cell c = mouse_cell();
        // From level 3 one drag event may take the element to level 5 but not to level 6.
        if (std::abs(c.level - target.level) > 2 || std::abs(c.position - target.position) > 2)
            return -1;
        target = c;
    } else if (!end && !cursor_target(key, target)) {
        return -1;
    }
    move_to(target);
    if (end) finish_moving();
    return -1;
}

// --- Connecting -------------------------------------------------------------------------

void enter_connecting(bool already) {
    const model::Cell c = cursor_cell();
    if (!element_in(c)) {
        v().mode = Browse;
        draw_cell(c.level, c.position, StyleCursor);
        return;
    }
    push_unless_on_top(StateConnecting);
    // With `already` set, the source recorded earlier is kept although the cursor may stand
    // elsewhere; otherwise the cursor cell becomes the source.
    if (!already) {
        v().source_level = c.level;
        v().source_position = c.position;
    }
    v().mode = Connecting;
    draw_cell(v().source_level, v().source_position, StyleMarked);
    mode_button(Connecting, true);
}

void finish_connecting() {
    const model::Cell s = source_cell(), c = cursor_cell();
    v().mode = Browse;
    // The cursor returns to the source cell, so the far end it was on must be drawn as an ordinary
    // cell, unless both are the same.
    v().cursor_level = s.level;
    v().cursor_position = s.position;
    if (!keep_visible()) {
        if (!(c == s)) draw_cell(c.level, c.position, StyleNormal);
        draw_cell(s.level, s.position, StyleCursor);
    }
    mode_button(Connecting, false);
    pop_if_on_top(StateConnecting);
}

bool has_comparisons(const model::Element& e) {
    // One comparison per pair: 10 lower elements give 45, and 0 or 1 give none. Zero stands for a
    // comparison not entered.
    const int pairs = e.link_count * (e.link_count - 1) / 2;
    for (int i = 0; i < pairs; ++i)
        if (e.comparison[i] != 0) return true;
    return false;
}

void toggle_connection() {
    const model::Cell s = source_cell(), t = cursor_cell();
    model::Model& m = the_model();
    if (model::is_connected(m, s.level, s.position, t.level, t.position)) {
        model::disconnect_elements(m, s.level, s.position, t.level, t.position);
        CellRecord rec{};
        draw_connection(s, t, false, rec);
        redraw_recorded(rec);
        changed();
        return;
    }
    // Links are kept in the element on the lesser level, whichever end the user started from, so
    // the count tested is that element's.
    const model::Cell u = s.level < t.level ? s : t;
    model::Element* upper = element_in(u);
    if (!upper) return;
    // An eleventh lower element would make the comparisons already entered unusable.
    if (upper->link_count == model::MaxPairwiseLinks && has_comparisons(*upper)) {
        // The mode ends before the box is shown, so the connecting state is off the stack by then
        // and the cursor is back on the source.
        finish_connecting();
        ui::show_box(StateBox, ui::message_box,
                     messages::text(MessageTooManyCompared), 10, 100, upper->name);
        return;
    }
    if (model::connect_elements(m, s.level, s.position, t.level, t.position)) {
        CellRecord rec{};
        draw_connection(s, t, true, rec);
        redraw_recorded(rec);
        changed();
        update_bars(true);
        return;
    }
    // Between cells of one level the limit is not given as the reason for the refusal; such a
    // refusal passes without a message.
    if (upper->link_count == model::MaxLinks && s.level != t.level) {
        finish_connecting();
        ui::show_box(StateBox, ui::message_box, messages::text(MessageTooManyLinks), 50, 50);
    }
}

int handle_connecting(int key) {
    if (key == KeyEsc) {
        finish_connecting();
        return -1;
    }
    const model::Cell s = source_cell();
    model::Cell target;
    if (key == KeyEnter || key == ' ') {
        if (!(cursor_cell() == s)) toggle_connection();
        return -1;
    }
    if (!cursor_target(key, target)) return -1;
    const bool on_source = cursor_cell() == s;
    move_cursor(target.level, target.position, on_source, !(target == s));
    // Coming back to the source ends connecting, and so does a key that cannot move away from it,
    // such as Home with the source at level 0, position 0.
    if (target == s) {
        finish_connecting();
        return -1;
    }
    if (key == MouseLeftDown) toggle_connection();
    return -1;
}

// --- Select, Browse, ShowMissing ---------------------------------------------------------------

int handle_cursor_mode(int key) {
    if (key == MouseLeftDrag && v().mode == Browse) {
        // A press elsewhere dragged into the view moves nothing.
        if (state.pressed_here) enter_moving();
        return -1;
    }
    model::Cell target;
    if (cursor_target(key, target)) {
        move_cursor(target.level, target.position, false, true);
        return -1;
    }
    // Mouse codes are used up even when nothing came of them; other keys give 0 so that they can
    // be handled elsewhere.
    return ui::is_mouse_code(key) ? -1 : 0;
}

int handle_idle(int) { return 0; }

struct ModeRow {
    int mode;
    int (*handle)(int key);
};
constexpr ModeRow ModeTable[] = {
    {Idle, handle_idle},
    {Select, handle_cursor_mode},
    {Browse, handle_cursor_mode},
    {ShowMissing, handle_cursor_mode},
    {Naming, handle_naming},
    {Moving, handle_moving},
    {Connecting, handle_connecting},
};

}  // namespace

void draw_name_buffer() {
    const HierarchyView& hv = state.view;
    if (!state.can_draw || !cell_visible(hv.cursor_level, hv.cursor_position)) return;
    const int x = cell_x(hv.cursor_level) + ui::Margin, y = cell_y(hv.cursor_position);
    const colours::ColourPair pair = colours::colour_pair(colours::Editing);
    gfx::SettingsGuard guard;
    gfx::set_write_mode(gfx::CopyPut);
    gfx::set_text_style(gfx::DefaultFont, gfx::HorizDir, 1);
    gfx::set_text_justify(gfx::LeftText, gfx::TopText);
    gfx::set_fill_style(gfx::SolidFill, pair.background);
    // The bar clears the full width of the name, so a character just deleted disappears too; the
    // text is then drawn from its start.
    gfx::bar(x, y + 1, x + hv.layout->box_width * ui::CharWidth, y + ui::LineHeight - 1);
    gfx::set_colour(pair.foreground);
    gfx::out_text_xy(x, y + ui::TextInset, state.name);
    gfx::move_to(x + name_length() * ui::CharWidth, y + ui::TextInset);
    ui::caret(true);
}

void show_mode() {
    const HierarchyView& hv = state.view;
    switch (hv.mode) {
    case Idle: break;
    case Connecting:
        draw_cell(hv.source_level, hv.source_position, StyleMarked);
        // With the cursor on the source, a second drawing would replace its marked style.
        if (!is_cursor(hv.source_level, hv.source_position))
            draw_cell(hv.cursor_level, hv.cursor_position, StyleCursor);
        break;
    default: draw_cell_as_shown(hv.cursor_level, hv.cursor_position); break;
    }
}

}  // namespace detail

using namespace detail;

int handle_view(Widget* w, int key) {
    if (w != &state.view) return 0;
    // The wheel scrolls the view as its bars do: up and down the positions, sideways the
    // levels.
    if (ui::is_wheel_code(key)) {
        // Handled before the mode lookup, so the wheel scrolls in every mode and does not end an
        // edit.
        const bool sideways = key == MouseWheelLeft || key == MouseWheelRight;
        return ui::handle_scroll_bar(sideways ? &state.hbar : &state.vbar, key);
    }
    // Set before the handler runs, because handle_cursor_mode() reads it on a drag. A press while
    // idle does not count, so it cannot begin a move.
    if (key == MouseLeftDown) state.pressed_here = state.view.mode != Idle;
    if (key == MouseLeftUp) state.pressed_here = false;
    for (const ModeRow& row : ModeTable) {
        if (row.mode != state.view.mode) continue;
        Drawing d;
        return row.handle(key);
    }
    return 0;
}

void end_mode() {
    Drawing d;
    switch (state.view.mode) {
    case Naming: finish_naming(false); break;
    case Moving: finish_moving(); break;
    case Connecting: finish_connecting(); break;
    default: break;
    }
}

void set_mode(int mode) {
    Drawing d;
    end_mode();
    // Read after end_mode(), so an edit that just ended counts as Browse. Going from Naming to
    // Browse thus finds both equal and only shows the cursor cell again.
    const int old = state.view.mode;
    state.view.mode = mode;
    if (mode == old) {
        show_mode();
    } else if (mode == ShowMissing || old == ShowMissing) {
        redraw_whole();
    } else if (mode == Idle) {
        draw_cell(state.view.cursor_level, state.view.cursor_position, StyleNormal);
    } else {
        show_mode();
    }
}

void toggle_naming() {
    Drawing d;
    // Read before end_mode(), which sets the mode to Browse; otherwise the command could not
    // switch naming off.
    const bool was = state.view.mode == Naming;
    end_mode();
    if (!was) enter_naming();
}

void toggle_moving() {
    Drawing d;
    const bool was = state.view.mode == Moving;
    // Ending naming first can create the element just typed, and the move then starts with it; on
    // a cell still empty enter_moving() goes back to Browse.
    end_mode();
    if (!was) enter_moving();
}

void toggle_connecting() {
    Drawing d;
    const bool was = state.view.mode == Connecting;
    end_mode();
    if (!was) enter_connecting(false);
}

void delete_at_cursor() {
    if (editing()) return;
    const model::Cell c = cursor_cell();
    if (!element_in(c)) return;
    Drawing d;
    // The lines are erased first, while the model still holds the element and the links that tell
    // where they run.
    draw_element_connections(c.level, c.position, false);
    draw_cell(c.level, c.position, StyleErase);
    model::delete_element(the_model(), c.level, c.position);
    if (!keep_visible()) draw_cell(c.level, c.position, StyleCursor);
    changed();
    update_bars(true);
}

void undelete_at_cursor() {
    if (editing()) return;
    const model::Cell c = cursor_cell();
    if (element_in(c)) return;
    Drawing d;
    model::undelete_element(the_model(), c.level, c.position);
    if (element_in(c)) draw_element_connections(c.level, c.position, true);
    if (!keep_visible()) draw_cell(c.level, c.position, StyleCursor);
    changed();
    update_bars(true);
}

}  // namespace editor
