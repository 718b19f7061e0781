/*
 * Holds a stack of handler rows and offers each key to them from the newest row down to the
 * nearest barrier. A key that no row consumes goes on to the hot keys, and a left press is first
 * turned into the key of the status button under it. Rows registered after a barrier are taken off
 * together with it. The row count also keeps the event loop alive: the loop runs while it is above
 * 1, and key 3 sets it to 0.
 */
#include "input/registry.h"

#include "input/keys.h"
#include "input/macro.h"
#include "input/mouse.h"

namespace registry {
namespace {

struct Registry {
    HandlerEntry rows[MaxRows];
    // Stays below 1 until reset(), set_count() or the first append makes room for the base row.
    int count = -1;
    HotKey hot_keys[MaxHotKeys];
    int hot_key_count = 0;
    StatusButton buttons[MaxStatusButtons];
    int button_count = 0;
    int origin_x = 0, origin_y = 0;
    HandleHook handle = nullptr;
    MembersHook members = nullptr;
    DispatchHook before_dispatch = nullptr;

    // The hooks outlive this; rows, hot keys, buttons and origin go back to their defaults.
    void reset() {
        HandleHook h = handle;
        MembersHook m = members;
        DispatchHook d = before_dispatch;
        *this = Registry{};
        handle = h;
        members = m;
        before_dispatch = d;
    }
};

Registry reg;

// The base row (index 0) exists once the count is 1; appending before that would
// let the first real row take its place.
void append(int kind, int a, int b, int c, int d, Widget* target) {
    if (reg.count < 1) reg.count = 1;
    if (reg.count >= MaxRows) return;
    reg.rows[reg.count++] = HandlerEntry{kind, a, b, c, d, target};
}

void remove_rows(int from, int to) {  // [from, to)
    int n = to - from;
    // With 6 rows, removing [2, 4) moves rows 4 and 5 to 2 and 3 and leaves 4. Copying in rising
    // order works because each row moves to a lower index.
    for (int i = to; i < reg.count; ++i) reg.rows[i - n] = reg.rows[i];
    reg.count -= n;
}

// A negative result means the target consumed the key; without a hook none is consumed.
int offer(Widget* target, int key) { return reg.handle ? reg.handle(target, key) : 0; }

bool is_mouse(int key) { return key >= MouseWheelUp && key <= MouseLeftDown; }

}  // namespace

void push_barrier(Widget* window) { append(Barrier, 0, 0, 0, 0, window); }

void register_key(int key, Widget* widget) { append(KeyHandler, key, 0, 0, 0, widget); }

void register_key_range(int low, int high, Widget* widget) {
    append(KeyRangeHandler, low, high, 0, 0, widget);
}

// The origin is added once, here, so a later set_origin affects only regions registered after it.
void register_mouse_region(int x, int y, int width, int height, Widget* widget) {
    append(MouseRegion, x + reg.origin_x, y + reg.origin_y, width, height, widget);
}

void register_hot_key(int key, void (*action)()) {
    if (reg.hot_key_count < MaxHotKeys) reg.hot_keys[reg.hot_key_count++] = HotKey{key, action};
}

// The coordinates are kept as given: the origin is not added, unlike for mouse regions.
void register_status_button(int x, int y, int width, int height, int key) {
    if (reg.button_count < MaxStatusButtons)
        reg.buttons[reg.button_count++] = StatusButton{key, x, y, width, height};
}

void register_global_keys(const commands::Commands& a) {
    constexpr int StatusY = 338, StatusHeight = 9;
    struct Row {
        int key;
        void (*action)();
        int x, width;  // width 0: no button
    } rows[] = {
        {KeyF9, a.print, 186, 80},
        {KeyAltF9, a.print_screen, 0, 0},
        {KeyF5, a.load, 10, 72},
        {KeyF6, a.save, 90, 80},
        {KeyAltF2, a.descriptions, 254, 120},
        {KeyF10, a.report, 390, 144},
        {KeyAltF10, a.tab_report, 0, 0},
        {KeyAltF4, a.toggle_recording ? a.toggle_recording : macro::toggle_recording, 0, 0},
        {KeyCtrlZ, a.undo, 0, 0},
        {KeyCtrlY, a.redo, 0, 0},
    };
    for (const Row& r : rows) {
        register_hot_key(r.key, r.action);
        if (r.width > 0) register_status_button(r.x, StatusY, r.width, StatusHeight, r.key);
    }
}

// Takes off the topmost barrier and the rows above it. Without a barrier it stops at the base row,
// and a count of 0 set by key 3 stays 0.
void pop_to_barrier() {
    while (reg.count > 1) {
        --reg.count;
        if (reg.rows[reg.count].kind == Barrier) break;
    }
}

void remove_widget(Widget* widget) {
    if (reg.members) {
        // The hook's list ends with a null pointer; members are removed before their owner, each
        // with its own members.
        if (Widget* const* m = reg.members(widget)) {
            for (; *m; ++m) remove_widget(*m);
        }
    }
    int i = 1;
    while (i < reg.count) {
        if (reg.rows[i].target != widget) {
            ++i;
            continue;
        }
        int end = i + 1;
        // A barrier takes along the rows above it, up to the next barrier. With barriers at 1 and
        // 3 and a key row at 2, removing the target of row 1 removes rows 1 and 2.
        if (reg.rows[i].kind == Barrier) {
            while (end < reg.count && reg.rows[end].kind != Barrier) ++end;
        }
        // The index stays put, because the row after the removed ones has moved into its place.
        remove_rows(i, end);
    }
}

void reset() { reg.count = 1; }

int count() { return reg.count; }

void set_count(int n) {
    if (n > MaxRows) n = MaxRows;
    reg.count = n;
}

const HandlerEntry& row(int index) { return reg.rows[index]; }
int hot_key_count() { return reg.hot_key_count; }
const HotKey& hot_key(int index) { return reg.hot_keys[index]; }
int status_button_count() { return reg.button_count; }
const StatusButton& status_button(int index) { return reg.buttons[index]; }

void set_origin(int x, int y) {
    reg.origin_x = x;
    reg.origin_y = y;
}
int origin_x() { return reg.origin_x; }
int origin_y() { return reg.origin_y; }

void set_handle_hook(HandleHook fn) { reg.handle = fn; }
void set_members_hook(MembersHook fn) { reg.members = fn; }
void set_dispatch_hook(DispatchHook fn) { reg.before_dispatch = fn; }

// The result is true only when a handler row consumed the key; a hot key that ran still gives
// false.
bool dispatch(int key) {
    if (reg.before_dispatch) reg.before_dispatch(key);
    bool consumed = false;
    const int mx = mouse::last_x(), my = mouse::last_y();
    // Handlers may remove rows (closing their window), so the index is checked
    // against the live count at every step.
    for (int i = reg.count - 1; i > 0 && i < reg.count; --i) {
        const HandlerEntry e = reg.rows[i];
        // Rows below the topmost barrier are not offered the key, but the hot keys further down
        // still are looked up.
        if (e.kind == Barrier) break;
        bool offered = false;
        if (is_mouse(key)) {
            offered = e.kind == MouseRegion && mx >= e.a && mx < e.a + e.c && my >= e.b &&
                      my < e.b + e.d;
        } else if (e.kind == KeyHandler) {
            // A typed 'a' (97) is compared as 65, so a letter's row must be registered under its
            // capital. The target still receives the key as typed.
            int compared = key >= 97 && key <= 255 ? key - 32 : key;
            offered = e.a == compared;
        } else if (e.kind == KeyRangeHandler) {
            offered = key >= e.a && key <= e.b;
        }
        if (offered && offer(e.target, key) < 0) {
            consumed = true;
            break;
        }
    }
    // Done even when a handler consumed the key, so Ctrl+C ends the loop regardless.
    if (key == 3) reg.count = 0;
    if (consumed) return true;
    // With the global keys registered, an unconsumed press at (20, 340) falls in the button at x
    // 10..81, y 338..346, and key becomes KeyF5. Only the hot keys see the new key, not the rows.
    if (key == 999) {
        for (int i = reg.button_count - 1; i >= 0; --i) {
            const StatusButton& b = reg.buttons[i];
            if (mx >= b.x && mx < b.x + b.width && my >= b.y && my < b.y + b.height) {
                key = b.key;
                break;
            }
        }
    }
    // Searched from the end, so the latest registration of a key wins, even one whose action is
    // null.
    for (int i = reg.hot_key_count - 1; i >= 0; --i) {
        if (reg.hot_keys[i].key == key) {
            if (reg.hot_keys[i].action) reg.hot_keys[i].action();
            break;
        }
    }
    return false;
}

void clear() { reg.reset(); }

}  // namespace registry
