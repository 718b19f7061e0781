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

void reset();                 // empty stack. For tests.

}  // namespace screen_state
