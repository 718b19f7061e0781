// What the screen shows, as a stack of integer codes: menus replace the top, windows
// and boxes push on open and pop on close; global commands consult the top.
#pragma once

namespace screen_state {

constexpr int MaxDepth = 20;

// Both are programmer errors that assert; a release build refuses them with a line on
// stderr, so the stack stays sound.
void push(int code);          // a 21st is not stored
void pop();                   // an empty stack stays empty
int top();                    // -1 when empty
void replace_top(int code);   // nothing on an empty stack
int depth();
int at(int index);            // 0 = bottom; -1 out of range
void clear();                 // empty the stack (screen rebuild)

void reset();                 // empty stack. For tests.

}  // namespace screen_state
