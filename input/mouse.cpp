/*
 * Turns the polled mouse driver into key codes, at most one per poll, by comparing each reading
 * with the position and buttons kept from the one before. Until reset finds a driver, polls give 0
 * and showing or hiding the pointer changes nothing. Position and button queries read the driver
 * afresh, while hit tests use the position stored by the last poll.
 */
#include "input/mouse.h"

#include "input/keys.h"
#include "platform/display.h"

namespace mouse {

namespace {

struct Mouse {
    bool present = false;
    int visibility = -1;  // the driver starts with the pointer hidden
    bool left = false, right = false;
    int x = 0, y = 0;
};
Mouse state;

}  // namespace

bool reset() {
    if (state.present) return true;
    state.present = display::mouse_present();
    if (state.present) state.visibility = -1;
    return state.present;
}

bool present() { return state.present; }

void show() {
    if (state.present) ++state.visibility;
}

void hide() {
    if (state.present) --state.visibility;
}

int visibility() { return state.visibility; }

void position(int& x, int& y) {
    bool l, r;
    x = y = 0;
    if (state.present) display::mouse_state(x, y, l, r);
}

void buttons(bool& left, bool& right) {
    int x, y;
    left = right = false;
    if (state.present) display::mouse_state(x, y, left, right);
}

int last_x() { return state.x; }
int last_y() { return state.y; }

bool in(int x, int y, int width, int height) {
    return state.x >= x && state.x < x + width && state.y >= y && state.y < y + height;
}

int poll() {
    if (!state.present) return 0;
    int x, y;
    bool left, right;
    display::mouse_state(x, y, left, right);

    // One button change per poll; the left button is looked at first.
    int change = 0;
    bool left_changed = false, right_changed = false;
    // When both buttons go down between two polls, this one gives MouseLeftDown and leaves
    // state.right false; the next poll, if right is still held, sees it differ and takes it in.
    if (left != state.left) {
        state.left = left;
        left_changed = true;
        change = left ? MouseLeftDown : MouseLeftUp;
    } else if (right != state.right) {
        state.right = right;
        right_changed = true;
        change = right ? MouseRightDown : MouseRightUp;
    }

    // Compared before the new position is stored below. Movement that comes with a button change
    // is stored too, so it gives no drag later.
    bool moved = x != state.x || y != state.y;
    int drag = 0;
    if (left && !left_changed && moved) drag = MouseLeftDrag;
    // A right button pressed together with a left change has not been taken in yet.
    if (right && !right_changed && right == state.right && moved) drag = MouseRightDrag;
    state.x = x;
    state.y = y;

    int code = change ? change : drag;
    // The wheel is asked only when there is no change or drag, since a poll can return just one
    // code.
    if (!code) {
        switch (display::take_wheel()) {
        case display::WheelUp: code = MouseWheelUp; break;
        case display::WheelDown: code = MouseWheelDown; break;
        case display::WheelLeft: code = MouseWheelLeft; break;
        case display::WheelRight: code = MouseWheelRight; break;
        case display::WheelNone: break;
        }
    }
    return code == MouseRightDown ? KeyEsc : code;
}

void clear() { state = Mouse{}; }

}  // namespace mouse
