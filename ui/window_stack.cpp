/*
 * Keeps the open windows in a bottom-to-top array and turns changes to it into drawing, since
 * covered pixels are not saved. Opening puts a window last in the array and paints it whole;
 * closing drops the last one and rebuilds its rectangle from the top down, each window painting
 * the part it covers and passing the rest to the one below. Drawing a window's members relies on
 * make_current having set the viewport and registry origin first.
 */
#include "ui/window_stack.h"

#include <algorithm>

#include "base/colours.h"
#include "input/mouse.h"
#include "input/registry.h"
#include "platform/gfx.h"
#include "ui/caret.h"

namespace ui {
namespace {

// Slots at or above count may hold stale pointers, so lookups stop at count. The windows belong to
// their callers.
struct WindowStack {
    Window* windows[MaxWindows];
    int count = 0;
    Rect current{0, 0, 0, 0};
    void reset() { *this = WindowStack{}; }
};

WindowStack stack;

Rect rect_of(const Window* w) { return Rect{w->x, w->y, w->width, w->height}; }

void make_current(const Window* w) {
    stack.current = rect_of(w);
    registry::set_origin(w->x, w->y);
    // Viewport corners are inclusive: x 100 with width 50 ends at 149.
    gfx::set_viewport(w->x, w->y, w->x + w->width - 1, w->y + w->height - 1, false);
}

void fill_window(const Window* w) {
    mouse::hide();
    gfx::set_fill_style(gfx::SolidFill, colours::role[1]);
    gfx::bar(0, 0, w->width - 1, w->height - 1);
    mouse::show();
}

void draw_members(Window* w) {
    if (!w->members) return;
    for (Widget* const* p = w->members; *p; ++p) draw(*p);
}

int index_of(const Window* w) {
    for (int i = 0; i < stack.count; ++i)
        if (stack.windows[i] == w) return i;
    return -1;
}

void whole_screen() {
    gfx::set_viewport(0, 0, gfx::max_x(), gfx::max_y(), true);
    stack.current = Rect{0, 0, gfx::screen_width(), gfx::screen_height()};
    registry::set_origin(0, 0);
}

// Redraws the piece [x1, x2) x [y1, y2) from the members of w, clipped to it.
void redraw_piece(Window* w, int x1, int y1, int x2, int y2) {
    gfx::set_viewport(x1, y1, x2 - 1, y2 - 1, true);
    gfx::set_fill_style(gfx::SolidFill, colours::role[1]);
    gfx::bar(0, 0, x2 - x1 - 1, y2 - y1 - 1);
    if (!w->members) return;
    const int pw = x2 - x1, ph = y2 - y1;
    for (Widget* const* p = w->members; *p; ++p) {
        Widget* m = *p;
        // The viewport starts at the piece, so each member is shifted for its draw and then put
        // back. Window at 100, member at 10, piece from 130: rx is -20.
        const int rx = w->x + m->x - x1, ry = w->y + m->y - y1;
        int mw = 0, mh = 0;
        extent(m, mw, mh);
        // With rx -20, an extent of 15 ends at -5 and is skipped, while one of 40 reaches into the
        // piece. The header's width would not do, as some kinds draw beyond it.
        if (rx + mw < 0 || rx > pw || ry + mh < 0 || ry > ph) continue;
        const int sx = m->x, sy = m->y;
        m->x = rx;
        m->y = ry;
        draw(m);
        m->x = sx;
        m->y = sy;
    }
}

}  // namespace

Rect current_rect() { return stack.current; }
int window_count() { return stack.count; }
Window* window_at(int index) {
    return index >= 0 && index < stack.count ? stack.windows[index] : nullptr;
}
Window* top_window() { return window_at(stack.count - 1); }
bool is_open(const Window* w) { return index_of(w) >= 0; }

void open(Window* w) {
    int at = index_of(w);
    // The limit applies to new windows only; raising an open one adds no entry, so it works with a
    // full stack.
    if (at < 0 && stack.count >= MaxWindows) return;
    caret(false);
    make_current(w);
    fill_window(w);
    if (at >= 0) {
        // Closes the gap before w is appended: raising A in A B C leaves B C, then B C A.
        std::copy(stack.windows + at + 1, stack.windows + stack.count, stack.windows + at);
        --stack.count;
    }
    stack.windows[stack.count++] = w;
    draw_members(w);
}

void install_window(Window* w) {
    // A window the full stack refused stays without handlers: it is not on screen.
    if (!is_open(w)) return;
    // Members register relative to their window, so the origin is switched for the loop and the
    // caller's is put back afterwards.
    const int ox = registry::origin_x(), oy = registry::origin_y();
    registry::remove_widget(w);
    registry::push_barrier(w);
    registry::set_origin(w->x, w->y);
    if (w->members)
        for (Widget* const* p = w->members; *p; ++p) install(*p);
    registry::set_origin(ox, oy);
}

void select_window(Window* w) {
    if (top_window() == w)
        make_current(w);
    else
        open(w);
}

void select_top() {
    if (Window* w = top_window()) select_window(w);
}

void close(Widget* w) {
    if (!w) return;
    Rect area;
    if (w->kind == WidgetKind::Window) {
        // A window that was never opened (the full stack refused it) closes nothing;
        // otherwise the top one goes, whichever open window was passed.
        if (stack.count == 0 || !is_open(static_cast<Window*>(w))) return;
        // The count drops before the repair, so the closed window does not take part in repainting
        // its own area.
        area = rect_of(stack.windows[--stack.count]);
        registry::pop_to_barrier();
        caret(false);
    } else {
        // A member's x, y are relative to the current window, while repair works in screen pixels.
        area = Rect{w->x + stack.current.x, w->y + stack.current.y, w->width, w->height};
    }
    mouse::hide();
    repair(area.x, area.y, area.x + area.width, area.y + area.height, stack.count - 1);
    mouse::show();
    if (stack.count > 0)
        select_top();
    else
        whole_screen();
}

void repair(int x1, int y1, int x2, int y2, int e) {
    if (x1 >= x2 || y1 >= y2) return;
    if (e < 0) {
        gfx::SettingsGuard guard;
        gfx::set_viewport(0, 0, gfx::max_x(), gfx::max_y(), true);
        gfx::set_fill_style(gfx::SolidFill, gfx::bk_colour());
        gfx::bar(x1, y1, x2 - 1, y2 - 1);
        return;
    }
    Window* w = stack.windows[e];
    const int ix1 = std::max(x1, w->x), iy1 = std::max(y1, w->y);
    const int ix2 = std::min(x2, w->x + w->width), iy2 = std::min(y2, w->y + w->height);
    if (ix1 >= ix2 || iy1 >= iy2) {
        repair(x1, y1, x2, y2, e - 1);
        return;
    }
    {
        // Only the top window's field may start the caret: one below would show it
        // blinking (perhaps over the windows above) while keys go to the top one.
        gfx::SettingsGuard guard;
        const bool below_top = e < stack.count - 1;
        if (below_top) hold_caret(true);
        redraw_piece(w, ix1, iy1, ix2, iy2);
        if (below_top) hold_caret(false);
    }
    // The uncovered rest is cut into four strips that never overlap, so no pixel is repaired
    // twice. For area 0..100 both ways and window 20..60, they are x 20..100 y 0..20, x 60..100 y
    // 20..100, x 0..60 y 60..100 and x 0..20 y 0..60.
    if (y1 < iy1) repair(ix1, y1, x2, iy1, e - 1);
    if (x2 > ix2) repair(ix2, iy1, x2, y2, e - 1);
    if (y2 > iy2) repair(x1, iy2, ix2, y2, e - 1);
    if (x1 < ix1) repair(x1, y1, ix1, iy2, e - 1);
}

void redraw_all() {
    mouse::hide();
    // All rows go first, then each window is installed from the bottom up, which leaves the
    // barriers in stack order and the top window current.
    registry::reset();
    for (int i = 0; i < stack.count; ++i) {
        Window* w = stack.windows[i];
        caret(false);
        make_current(w);
        fill_window(w);
        install_window(w);
        draw_members(w);
    }
    mouse::show();
}

void reset_window_stack() {
    stack.reset();
    if (gfx::screen_width() > 0) whole_screen();
}

}  // namespace ui
