// What the screen shows, as a stack of integer codes: menus replace the top, windows
// and boxes push on open and pop on close; global commands consult the top.
#pragma once

namespace screen_state {

constexpr int MaxDepth = 20;

void push(int code);          // dropped when 20 are stored
void pop();                   // nothing on an empty stack
int top();                    // -1 when empty
void replace_top(int code);   // nothing on an empty stack
int depth();
int at(int index);            // 0 = bottom; -1 out of range
void clear();                 // empty the stack (screen rebuild)

// One saved copy of the hierarchy cursor cell. The hierarchy view supplies the
// accessors, since it lives above this module.
struct Cell {
    int level, position;
};
void set_cursor_hooks(Cell (*get)(), void (*set)(Cell cell));
void save_cursor();           // cursor -> saved copy
void restore_cursor();        // saved copy -> cursor
Cell saved_cursor();

void reset();                 // empty stack, saved cell (0, 0), no hooks. For tests.

}  // namespace screen_state
