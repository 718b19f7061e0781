/*
 * Keeps the codes in one file-wide array with a count; operations that touch the array check the
 * count or index first.
 */
#include "ui/screen_state.h"

namespace screen_state {
namespace {

struct ScreenStateStack {
    int codes[MaxDepth];
    int depth = 0;
    // Assigning a fresh value also zeroes the codes, whereas clear only sets the depth to 0.
    void reset() { *this = ScreenStateStack{}; }
};

ScreenStateStack state;

}  // namespace

void push(int code) {
    if (state.depth < MaxDepth) state.codes[state.depth++] = code;
}

void pop() {
    if (state.depth > 0) --state.depth;
}

int top() { return state.depth > 0 ? state.codes[state.depth - 1] : -1; }

void replace_top(int code) {
    if (state.depth > 0) state.codes[state.depth - 1] = code;
}

int depth() { return state.depth; }

int at(int index) { return index >= 0 && index < state.depth ? state.codes[index] : -1; }

void clear() { state.depth = 0; }

void reset() { state.reset(); }

}  // namespace screen_state
