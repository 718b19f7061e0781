// The window stack: at most ten open windows, bottom first. Windows do not save what
// they cover; closing one repaints the uncovered area from the windows below.
#pragma once

#include "ui/widget.h"

namespace ui {

constexpr int MaxWindows = 10;

struct Rect {
    int x, y, width, height;
};

// Rectangle of the window opened or selected last (absolute screen pixels).
Rect current_rect();
int window_count();
Window* window_at(int index);  // 0 = bottom; nullptr out of range
Window* top_window();          // nullptr when none is open
bool is_open(const Window* w);

// The draw of a Window: raises it if already open, fills it with colour role 1 and
// draws its members. With ten windows open it does nothing (and the window is then
// not installed by show).
void open(Window* w);
// The install of a Window: removes its old rows, pushes a barrier, installs members.
void install_window(Window* w);
void select_window(Window* w);
void select_top();
// A Window: closes the top window (whatever open window was passed; one that is not
// open closes nothing) and repairs its area.
// Any other widget: repairs its own rectangle from the open windows.
void close(Widget* w);
// Restore [x1, x2) x [y1, y2) from windows 0..e of the stack.
void repair(int x1, int y1, int x2, int y2, int e);
// Reinstall and redraw every open window, bottom to top (language or scheme change).
void redraw_all();

// No windows open, whole-screen rectangle. For tests.
void reset_window_stack();

}  // namespace ui
