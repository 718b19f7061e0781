// Handler registry: the stack of barriers and handler rows that the event loop offers
// each key code to, plus the global hot keys and status-line buttons.
// Every window pushes a barrier and its widgets' rows; the walk of a key code stops at the
// topmost barrier, which is what makes windows modal.
#pragma once

#include "input/commands.h"

struct Widget;  // ui/widget.h; the registry only stores and passes it on

namespace registry {

constexpr int MaxRows = 400;
constexpr int MaxHotKeys = 20;
constexpr int MaxStatusButtons = 20;

enum HandlerKind { Barrier = 0, KeyHandler = 1, KeyRangeHandler = 2, MouseRegion = 3 };

struct HandlerEntry {
    int kind;
    int a;  // key, lowest key, or absolute left x
    int b;  // highest key, or absolute top y
    int c;  // region width
    int d;  // region height
    Widget* target;  // for a Barrier: the window owning the block above it
};

struct HotKey {
    int key;
    void (*action)();
};

struct StatusButton {
    int key, x, y, width, height;
};

// Adding rows; each silently does nothing when its table is full.
void push_barrier(Widget* window);
void register_key(int key, Widget* widget);
void register_key_range(int low, int high, Widget* widget);
// x, y relative to the current origin (set_origin); stored absolute.
void register_mouse_region(int x, int y, int width, int height, Widget* widget);
void register_hot_key(int key, void (*action)());
void register_status_button(int x, int y, int width, int height, int key);

// The global commands of start-up, each reached by its key whatever window is open
// (the actions themselves check what the screen shows): hot keys and status-line buttons
// (y 338, 9 high) in the start-up order. Unset actions do nothing; recording defaults to
// the macro recorder's switch.
void register_global_keys(const commands::Commands& actions);

// Removal.
void pop_to_barrier();           // down to and including the topmost barrier, never row 0
void remove_widget(Widget* widget);  // every row targeting it (group members first)
void reset();                    // count back to 1: the base row alone

// Rows in use, the base row included; -1 before the first window.
int count();
void set_count(int n);
const HandlerEntry& row(int index);
int hot_key_count();
const HotKey& hot_key(int index);
int status_button_count();
const StatusButton& status_button(int index);

// Origin of the current window, added to mouse regions as they are registered.
// The window stack keeps it up to date.
void set_origin(int x, int y);
int origin_x();
int origin_y();

// Dispatch into the widget layer: handle(widget, key) < 0 means consumed.
using HandleHook = int (*)(Widget* target, int key);
void set_handle_hook(HandleHook fn);
// Members of a Group (nullptr-terminated), or nullptr when the widget is not a group.
using MembersHook = Widget* const* (*)(Widget* widget);
void set_members_hook(MembersHook fn);

// Called with every code before it is offered to the handlers.
using DispatchHook = void (*)(int key);
void set_dispatch_hook(DispatchHook fn);

// One pass of the loop for an already read key code (mouse codes hit-test the
// position of the last mouse poll). Returns true when a handler consumed the code.
bool dispatch(int key);
// Runs passes while more than the base row is registered; Ctrl+C (3) ends it.
void event_loop();

// Back to the state before start-up: no rows (count -1), no hot keys, no buttons,
// origin (0, 0); the hooks stay. For tests.
void clear();

}  // namespace registry
